#include "community/rules/PostLinkAddress.h"

#include <QRegularExpression>

namespace PostLinkAddress {

std::optional<QUrl> openableUrl(const QString& linkText)
{
    const QString text = linkText.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A scheme is letters (then letters, digits, "+", "-", ".") before "://" or a bare ":" that
    // is not followed by a port number.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    const QRegularExpressionMatch match = scheme.match(text);
    const QString address = match.hasMatch() ? text : QStringLiteral("http://") + text;
    const QUrl url(address, QUrl::StrictMode);
    const QString used = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (used != QLatin1String("http") && used != QLatin1String("https")))
        return std::nullopt;
    return url;
}

} // namespace PostLinkAddress
