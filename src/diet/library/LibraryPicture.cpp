#include "diet/library/LibraryPicture.h"

#include "platform/kit/ImageView.h"
#include "ui/ImageLibrary.h"

#include <QUrl>

namespace LibraryPicture {

void show(ImageView* view, const QVariantMap& record, const QString& fallback)
{
    QString address = record.value(QStringLiteral("local_image")).toString();
    if (address.isEmpty())
        address = record.value(QStringLiteral("remote_image")).toString();
    if (address.isEmpty()) {
        view->setImageWithURL(QUrl(), ImageLibrary::imageNamed(fallback));
        return;
    }
    const QUrl url = QUrl::fromEncoded(QUrl::toPercentEncoding(address, "!#$&'()*+,/:;=?@[]~%"));
    view->setImageWithURL(url, ImageLibrary::imageNamed(QStringLiteral("dietAndSport_common_download_default.png")),
                          ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
}

} // namespace LibraryPicture
