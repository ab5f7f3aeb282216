#include "support/Ui.h"

#include "platform/kit/AlertView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#ifndef QUENVAR_SCREENSHOT_DIR
#define QUENVAR_SCREENSHOT_DIR "screenshots"
#endif

namespace TestUi {

QWidget* findWidget(QWidget* root, const QString& objectName)
{
    if (root) {
        if (root->objectName() == objectName)
            return root;
        return root->findChild<QWidget*>(objectName);
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (QWidget* w = findWidget(top, objectName))
            return w;
    }
    return nullptr;
}

void tap(QWidget* widget)
{
    if (!widget)
        return;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    QCoreApplication::processEvents();
}

void type(QWidget* widget, const QString& text)
{
    if (!widget)
        return;
    widget->setFocus();
    // QTest only knows ASCII keys; other characters arrive as text-only key events, as from an
    // input method.
    for (const QChar c : text) {
        if (c.unicode() < 128 && c.isPrint()) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
}

QString text(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* edit = qobject_cast<QTextEdit*>(widget))
        return edit->toPlainText();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        return edit->toPlainText();
    return QString();
}

AlertView* shownAlert()
{
    return AlertView::topAlert();
}

bool answerAlert(int buttonIndex)
{
    AlertView* alert = AlertView::topAlert();
    if (!alert)
        return false;
    alert->pressButton(buttonIndex);
    return true;
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QString saveScreenshot(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(QUENVAR_SCREENSHOT_DIR));
    const QString path = QStringLiteral(QUENVAR_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    if (widget)
        widget->grab().save(path);
    return path;
}

} // namespace TestUi
