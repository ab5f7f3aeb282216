#pragma once

#include <QString>
#include <QVariantMap>

class ImageView;

namespace LibraryPicture {

// The picture of an item or category: "local_image", else "remote_image"; none shows the
// fallback picture at once, an address loads through the image downloader (percent-escaped,
// failed addresses retried, cached copies revalidated) over the downloading picture.
void show(ImageView* view, const QVariantMap& record, const QString& fallback);

} // namespace LibraryPicture
