#include "platform/kit/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString Pasteboard::string()
{
    return QGuiApplication::clipboard()->text();
}

void Pasteboard::setString(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QImage Pasteboard::image()
{
    return QGuiApplication::clipboard()->image();
}

void Pasteboard::setImage(const QImage& image)
{
    QGuiApplication::clipboard()->setImage(image);
}

bool Pasteboard::hasString()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}
