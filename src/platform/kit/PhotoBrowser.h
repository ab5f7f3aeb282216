#pragma once

#include "platform/kit/DelegatePointer.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <QWidget>

class ImageView;
class ScrollView;
class PhotoBrowser;
class QLabel;
class QPushButton;

// Gives the photo browser its pictures: per page a picture shown at once and the address of the
// large one that replaces it.
class PhotoBrowserDataSource : public KitDelegate
{
public:
    virtual ~PhotoBrowserDataSource() = default;
    virtual QImage placeholderImageForIndex(PhotoBrowser*, int) { return QImage(); }
    virtual QUrl highQualityImageURLForIndex(PhotoBrowser*, int) { return QUrl(); }
};

// Pictures shown one per page over the whole window, on black, paged by a sideways drag. It opens
// from (and closes back into) a rectangle of a source view. A page counter "n/total" shows when
// there is more than one picture; "保存" saves the shown picture into the album folder under the
// app's home and then says "保存成功" or "保存失败". A tap on the picture closes the browser.
class PhotoBrowser : public QWidget
{
    Q_OBJECT
public:
    PhotoBrowser(QWidget* sourceView, int imageCount, const QRect& sourceRect, int currentIndex);

    // Not owned; asked as the pages are built.
    void setDataSource(PhotoBrowserDataSource* dataSource) { m_dataSource = dataSource; }
    // Lays the browser over the key window and grows it from the source rectangle.
    void show();
    void close();

    int imageCount() const { return m_count; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    QImage imageAt(int index) const;

    QLabel* indexLabel() const { return m_indexLabel; }
    QPushButton* saveButton() const { return m_saveButton; }
    ScrollView* pages() const { return m_pages; }
    ImageView* pageView(int index) const { return m_pageViews.value(index); }

    // Saves the shown picture; the saved file's path, or empty when it failed.
    QString saveCurrentImage();
    // Where saved pictures go.
    static QString albumPath();

signals:
    void closed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    void loadPage(int index);
    void pageChanged();
    QRect sourceRectInWindow() const;

    QPointer<QWidget> m_sourceView;
    QRect m_sourceRect;
    int m_count;
    int m_current;
    DelegatePointer<PhotoBrowserDataSource> m_dataSource;
    ScrollView* m_pages;
    QList<ImageView*> m_pageViews;
    QList<bool> m_loaded;
    QLabel* m_indexLabel;
    QPushButton* m_saveButton;
    QPoint m_pressAt;
    bool m_closing = false;
};
