#include "platform/kit/PhotoBrowser.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextHint.h"
#include "platform/kit/TopLayer.h"
#include "platform/kit/Transition.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kTapSlop = 10;

class PagesDelegate : public ScrollViewDelegate
{
public:
    explicit PagesDelegate(std::function<void()> onRest) : m_onRest(std::move(onRest)) {}
    void scrollViewDidEndDecelerating(ScrollView*) override { m_onRest(); }

private:
    std::function<void()> m_onRest;
};
} // namespace

PhotoBrowser::PhotoBrowser(QWidget* sourceView, int imageCount, const QRect& sourceRect, int currentIndex)
    : m_sourceView(sourceView), m_sourceRect(sourceRect), m_count(qMax(0, imageCount)),
      m_current(qBound(0, currentIndex, qMax(0, imageCount - 1))), m_pages(new ScrollView(this)),
      m_indexLabel(new QLabel(this)), m_saveButton(new QPushButton(QStringLiteral("保存"), this))
{
    setObjectName(QStringLiteral("photoBrowser"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#photoBrowser { background: black; }"
                                 "#photoBrowserSave { color: white; background: rgba(0, 0, 0, 120);"
                                 " border: 1px solid rgba(255, 255, 255, 160); border-radius: 4px; }"
                                 "#photoBrowserIndex { color: white; }"));
    m_pages->setPagingEnabled(true);
    m_pages->installEventFilter(this);
    m_pages->setShowsHorizontalScrollIndicator(false);
    auto* delegate = new PagesDelegate([this] { pageChanged(); });
    m_pages->setScrollDelegate(delegate);
    connect(this, &QObject::destroyed, [delegate] { delete delegate; });
    m_indexLabel->setObjectName(QStringLiteral("photoBrowserIndex"));
    m_indexLabel->setAlignment(Qt::AlignCenter);
    m_indexLabel->setVisible(m_count > 1);
    m_saveButton->setObjectName(QStringLiteral("photoBrowserSave"));
    connect(m_saveButton, &QPushButton::clicked, this, [this] {
        TextHint::show(saveCurrentImage().isEmpty() ? QStringLiteral("保存失败") : QStringLiteral("保存成功"));
    });
    buildPages();
}

void PhotoBrowser::buildPages()
{
    for (int i = 0; i < m_count; ++i) {
        auto* view = new ImageView(m_pages->contentView());
        view->setObjectName(QStringLiteral("photoBrowserPage%1").arg(i));
        view->setContentMode(ImageView::ContentMode::AspectFit);
        m_pageViews.append(view);
        m_loaded.append(false);
    }
}

QString PhotoBrowser::albumPath()
{
    return AppHome::filePath(QStringLiteral("Album"));
}

void PhotoBrowser::loadPage(int index)
{
    if (index < 0 || index >= m_count || m_loaded.at(index))
        return;
    m_loaded[index] = true;
    ImageView* view = m_pageViews.at(index);
    const QImage placeholder = m_dataSource ? m_dataSource->placeholderImageForIndex(this, index) : QImage();
    const QUrl url = m_dataSource ? m_dataSource->highQualityImageURLForIndex(this, index) : QUrl();
    if (url.isValid() && !url.isEmpty())
        view->setImageWithURL(url, placeholder);
    else
        view->setImage(placeholder);
}

QImage PhotoBrowser::imageAt(int index) const
{
    ImageView* view = m_pageViews.value(index);
    return view ? view->image() : QImage();
}

void PhotoBrowser::setCurrentIndex(int index)
{
    if (m_count == 0)
        return;
    m_current = qBound(0, index, m_count - 1);
    m_pages->setContentOffset(QPointF(m_current * width(), 0));
    pageChanged();
}

void PhotoBrowser::pageChanged()
{
    if (width() > 0)
        m_current = qBound(0, qRound(m_pages->contentOffset().x() / width()), qMax(0, m_count - 1));
    m_indexLabel->setText(QStringLiteral("%1/%2").arg(m_current + 1).arg(m_count));
    // The pages beside the shown one are loaded too, so a drag never uncovers an empty page.
    loadPage(m_current);
    loadPage(m_current - 1);
    loadPage(m_current + 1);
}

QString PhotoBrowser::saveCurrentImage()
{
    const QImage image = imageAt(m_current);
    if (image.isNull())
        return QString();
    const QString folder = albumPath();
    if (!QDir().mkpath(folder))
        return QString();
    const QString stem = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".png"));
    for (int n = 2; QFile::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(stem).arg(n));
    return image.save(path, "PNG") ? path : QString();
}

QRect PhotoBrowser::sourceRectInWindow() const
{
    if (!m_sourceView || !parentWidget())
        return QRect(rect().center(), QSize(1, 1));
    return QRect(m_sourceView->mapTo(parentWidget(), m_sourceRect.topLeft()), m_sourceRect.size());
}

void PhotoBrowser::show()
{
    TopLayer::place(this);
    const QRect full = geometry();
    QWidget::show();
    raise();
    setCurrentIndex(m_current);
    setGeometry(sourceRectInWindow());
    Transition::animate(this, "geometry", full, Transition::shortDuration);
}

void PhotoBrowser::close()
{
    if (m_closing)
        return;
    m_closing = true;
    QPointer<PhotoBrowser> self(this);
    Transition::animate(this, "geometry", sourceRectInWindow(), Transition::shortDuration, [self] {
        if (!self)
            return;
        self->hide();
        emit self->closed();
        self->deleteLater();
    });
}

void PhotoBrowser::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    m_pages->setGeometry(rect());
    m_pages->setContentSize(QSize(w * m_count, h));
    for (int i = 0; i < m_pageViews.size(); ++i)
        m_pageViews.at(i)->setGeometry(i * w, 0, w, h);
    m_pages->setContentOffset(QPointF(m_current * w, 0));
    m_indexLabel->setGeometry(0, 30, w, 24);
    m_saveButton->setGeometry(w - 70, h - 50, 56, 30);
}

bool PhotoBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pages)
        return QWidget::eventFilter(watched, event);
    // A press and release in one place on a picture is a tap; anything longer is a page drag.
    if (event->type() == QEvent::MouseButtonPress)
        m_pressAt = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    else if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if ((at - m_pressAt).manhattanLength() <= kTapSlop)
            close();
    }
    return QWidget::eventFilter(watched, event);
}
