#include "community/PostsImageListView.h"

#include "community/rules/PostsImageGrid.h"
#include "platform/kit/ImageView.h"
#include "ui/ImageLibrary.h"

namespace {

QString pictureAddress(const QVariantList& list, int index, const char* key)
{
    return list.value(index).toMap().value(QLatin1String(key)).toString();
}

} // namespace

PostsImageListView::PostsImageListView(QWidget* parent) : TappableView(parent)
{
    setObjectName(QStringLiteral("postsImageListView"));
    for (int i = 0; i < PostsImageGrid::maximumPictures; ++i) {
        auto* thumbnail = new ImageView(this);
        thumbnail->setObjectName(QStringLiteral("thumbnail%1").arg(i));
        thumbnail->setMasksToBounds(true);
        thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
        thumbnail->hide();
        m_thumbnails[size_t(i)] = thumbnail;
    }
    connect(this, &TappableView::tapped, this, [this](const QPointF& position) {
        for (int i = 0; i < int(m_imageList.size()) && i < PostsImageGrid::maximumPictures; ++i)
            if (QRectF(m_thumbnails[size_t(i)]->geometry()).contains(position))
                tapToCheckEnlargeImage(i);
    });
}

QSizeF PostsImageListView::imageSizeWithCount(int count)
{
    return PostsImageGrid::imageSizeWithCount(count);
}

void PostsImageListView::setImageList(const QVariantList& imageList)
{
    m_imageList = imageList;
    const int count = int(imageList.size());
    for (int i = 0; i < PostsImageGrid::maximumPictures; ++i) {
        ImageView* thumbnail = m_thumbnails[size_t(i)];
        if (i >= count) {
            thumbnail->hide();
            continue;
        }
        thumbnail->setGeometry(PostsImageGrid::thumbnailFrame(i, count).toRect());
        thumbnail->setContentMode(PostsImageGrid::fitsWhole(count) ? ImageView::ContentMode::AspectFit
                                                                    : ImageView::ContentMode::AspectFill);
        thumbnail->show();
        thumbnail->setImageWithURL(QUrl(pictureAddress(imageList, i, "thumb")),
                                   ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_image_default.png")),
                                   ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    }
}

void PostsImageListView::tapToCheckEnlargeImage(int index)
{
    if (PostsImageListViewDelegate* delegate = m_delegate.get())
        if (!delegate->checkFirstResponder())
            return;
    m_currentScaleView = m_thumbnails[size_t(index)];
    auto* browser = new PhotoBrowser(this, int(m_imageList.size()), m_currentScaleView->geometry(), index);
    browser->setDelegate(this);
    m_browser = browser;
    browser->show();
}

QImage PostsImageListView::placeholderImageForIndex(PhotoBrowser*, int index)
{
    if (index < 0 || index >= PostsImageGrid::maximumPictures)
        return QImage();
    return m_thumbnails[size_t(index)]->image();
}

QUrl PostsImageListView::highQualityImageURLForIndex(PhotoBrowser*, int index)
{
    return QUrl(pictureAddress(m_imageList, index, "enlarge"));
}
