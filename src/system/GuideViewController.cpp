#include "system/GuideViewController.h"

#include "ui/PageChrome.h"
#include "platform/foundation/PropertyList.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kFirstTag = 1000;
constexpr int kRowHeight = 60;

} // namespace

GuideView::GuideView(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("GuideView { background: white; }"));
    QFont font;
    font.setPixelSize(16);
    m_titleLabel = CommonHelp::createLabelWithFrame(QRectF(10, 0, 270, 60), QString(), Qt::black, font, this);
    m_titleLabel->setWordWrap(true);
    m_expandImageView = CommonHelp::createImageViewWithFrame(QRectF(285, 21, 18, 18), QStringLiteral("guide_packup.png"), this);
}

void GuideView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void GuideView::mouseReleaseEvent(QMouseEvent* event)
{
    if (guideViewDelagate && rect().contains(event->position().toPoint()))
        guideViewDelagate(m_tag);
}

GuideViewController::GuideViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("guideViewController"));
    setTitle(Localizable::text(QStringLiteral("GuideViewController_title")));
}

std::optional<GuideViewController::Answer> GuideViewController::answerFor(int tag)
{
    static const int heights[] = {50, 120, 60, 60, 70, 250, 100, 50, 170, 90, 200, 100, 100, 70, 110, 60, 100, 100, 60, 50};
    const int index = tag - kFirstTag;
    if (index < 0 || index >= int(std::size(heights)))
        return std::nullopt;
    return Answer{QStringLiteral("GuideViewController_tag%1").arg(tag), heights[index]};
}

void GuideViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);
    getDataSource();
    addBackScrollView();
    addEveryRowGuideView();
}

void GuideViewController::getDataSource()
{
    const QVariantMap guide = PropertyList::read(QStringLiteral(":/plists/guide.plist")).toMap();
    m_dataSource = guide.value(QStringLiteral("guidetitle")).toStringList();
    // Answers exist for twenty rows only.
    m_dataSource = m_dataSource.mid(0, 20);
}

void GuideViewController::addBackScrollView()
{
    m_backScrollView = new ScrollView(this);
    m_backScrollView->setObjectName(QStringLiteral("backScrollView"));
    m_backScrollView->setGeometry(0, 0, 320, ScreenProfile::pageHeight());
    m_backScrollView->setBackgroundColor(QColor(230, 230, 230));
    m_backScrollView->setShowsVerticalScrollIndicator(false);
    m_backScrollView->setContentSize(QSize(320, 20 * kRowHeight));
}

void GuideViewController::addEveryRowGuideView()
{
    for (int i = 0; i < m_dataSource.size(); ++i) {
        auto* row = new GuideView(QRect(0, i * kRowHeight, 320, kRowHeight), m_backScrollView->contentView());
        row->setTag(kFirstTag + i);
        row->setObjectName(QStringLiteral("guideView%1").arg(kFirstTag + i));
        row->titleLabel()->setText(m_dataSource.at(i));
        row->guideViewDelagate = [this](int tag) { expand(tag); };
        row->show();
        m_items.append(row);
    }
}

QList<QWidget*> GuideViewController::items() const
{
    QList<QWidget*> list;
    for (const QPointer<QWidget>& item : m_items)
        if (item)
            list.append(item);
    return list;
}

GuideView* GuideViewController::row(int tag) const
{
    for (const QPointer<QWidget>& item : m_items)
        if (auto* view = qobject_cast<GuideView*>(item.data()); view && view->tag() == tag)
            return view;
    return nullptr;
}

void GuideViewController::moveItemsFrom(int index, int dy)
{
    for (int i = index; i < m_items.size(); ++i)
        if (m_items.at(i))
            m_items.at(i)->move(m_items.at(i)->x(), m_items.at(i)->y() + dy);
}

void GuideViewController::expand(int tag)
{
    GuideView* view = row(tag);
    const std::optional<Answer> answer = answerFor(tag);
    if (!view || !answer)
        return;
    if (!view->haveTaped()) {
        view->expandImageView()->setImage(ImageLibrary::imageNamed(QStringLiteral("guide_expand.png")));
        view->setHaveTaped(true);
        addExplainView(Localizable::text(answer->key), answer->height, view);
        return;
    }
    view->expandImageView()->setImage(ImageLibrary::imageNamed(QStringLiteral("guide_packup.png")));
    view->setHaveTaped(false);
    const int index = int(m_items.indexOf(view));
    if (index + 1 >= m_items.size())
        return;
    QPointer<QWidget> explain = m_items.takeAt(index + 1);
    const int height = explain ? explain->height() : 0;
    moveItemsFrom(index + 1, -height);
    const QSize content = m_backScrollView->contentSize();
    m_backScrollView->setContentSize(QSize(320, content.height() - height));
    delete explain;
}

void GuideViewController::addExplainView(const QString& text, int height, GuideView* row)
{
    QFont font;
    font.setPixelSize(14);
    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(10, row->geometry().bottom() + 1, 300, height), text,
                                                     Qt::black, font, m_backScrollView->contentView());
    label->setObjectName(QStringLiteral("explain%1").arg(row->tag()));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int next = int(m_items.indexOf(row)) + 1;
    moveItemsFrom(next, height);
    m_items.insert(next, label);
    label->show();
    const QSize content = m_backScrollView->contentSize();
    m_backScrollView->setContentSize(QSize(320, content.height() + height));
}
