#include "platform/kit/WebAddressDetector.h"

#include <QRegularExpression>

QList<TextLink> WebAddressDetector::find(const QString& text)
{
    // Latin address characters only: Chinese text often runs straight on after an address.
    static const QRegularExpression pattern(
        QStringLiteral("(?<![A-Za-z0-9@.])(?:https?://|www\\.)[A-Za-z0-9\\-._~:/?#\\[\\]@!$&'()*+,;=%]+"),
        QRegularExpression::CaseInsensitiveOption);
    QList<TextLink> links;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        QString address = match.captured(0);
        // Sentence punctuation after an address belongs to the sentence.
        while (!address.isEmpty()) {
            const QChar last = address.back();
            if (QStringLiteral(".,;:!?'").contains(last)) {
                address.chop(1);
            } else if (last == QLatin1Char(')') && address.count(QLatin1Char('(')) < address.count(QLatin1Char(')'))) {
                address.chop(1);
            } else {
                break;
            }
        }
        const bool bare = address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
        const QString host = address.mid(bare ? 0 : address.indexOf(QStringLiteral("://")) + 3);
        if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.compare(QStringLiteral("www."), Qt::CaseInsensitive) == 0)
            continue;
        const QUrl url(bare ? QStringLiteral("http://") + address : address, QUrl::TolerantMode);
        if (!url.isValid() || url.host().isEmpty())
            continue;
        links.append({int(match.capturedStart(0)), int(address.size()), url, QVariant()});
    }
    return links;
}
