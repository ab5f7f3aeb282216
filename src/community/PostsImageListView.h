#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/PhotoBrowser.h"

#include "community/TappableView.h"

#include <QPointer>
#include <QVariantList>
#include <QWidget>

#include <array>

#include "platform/kit/ImageView.h"

// Asked before a tapped picture opens; false keeps the browser closed.
class PostsImageListViewDelegate : public KitDelegate
{
public:
    virtual bool checkFirstResponder() = 0;
};

// A post's pictures as a grid of up to nine thumbnails; a tap opens the photo browser on the
// large pictures at the tapped one. The nine views are made once and reused for every post.
class PostsImageListView : public TappableView, private PhotoBrowserDelegate
{
    Q_OBJECT
public:
    explicit PostsImageListView(QWidget* parent = nullptr);

    static QSizeF imageSizeWithCount(int count);

    const QVariantList& imageList() const { return m_imageList; }
    void setImageList(const QVariantList& imageList);
    void setPostsImageListViewDelegate(PostsImageListViewDelegate* delegate) { m_delegate = delegate; }

    ImageView* thumbnail(int index) const { return m_thumbnails.at(size_t(index)); }
    ImageView* currentScaleView() const { return m_currentScaleView; }
    // The browser of the last tap while it is open.
    PhotoBrowser* photoBrowser() const { return m_browser; }

    void tapToCheckEnlargeImage(int index);

private:
    QImage placeholderImageForIndex(PhotoBrowser*, int index) override;
    QUrl highQualityImageURLForIndex(PhotoBrowser*, int index) override;

    QVariantList m_imageList;
    std::array<ImageView*, 9> m_thumbnails{};
    QPointer<ImageView> m_currentScaleView;
    QPointer<PhotoBrowser> m_browser;
    DelegatePointer<PostsImageListViewDelegate> m_delegate;
};
