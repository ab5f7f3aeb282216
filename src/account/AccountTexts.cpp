#include "account/AccountTexts.h"

#include "ui/Localizable.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

const QHash<QString, QString>& ownTable()
{
    static const QHash<QString, QString> texts = [] {
        QFile file(QStringLiteral(":/strings/Account.strings"));
        if (!file.open(QIODevice::ReadOnly))
            return QHash<QString, QString>();
        return Localizable::parse(QString::fromUtf8(file.readAll()));
    }();
    return texts;
}

} // namespace

QString AccountTexts::text(const QString& key)
{
    const QString shared = Localizable::text(key, QString());
    if (!shared.isNull())
        return shared;
    return ownTable().value(key, key);
}

QString AccountTexts::secondsText(const QString& key, qint64 seconds)
{
    return fillSeconds(text(key), seconds);
}

QString AccountTexts::fillSeconds(const QString& format, qint64 seconds)
{
    // The format comes from a text table: it is filled here, never handed to printf.
    static const QRegularExpression placeholder(QStringLiteral("%(lld|ld|d|i|@)"));
    const QString number = QString::number(seconds);
    const QRegularExpressionMatch match = placeholder.match(format);
    if (!match.hasMatch())
        return number + format;
    QString filled = format;
    filled.replace(match.capturedStart(), match.capturedLength(), number);
    return filled;
}
