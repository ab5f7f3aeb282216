#include "community/experts/HealthExpertAndCircleJoinViewController.h"

#include "community/experts/ApplyForJoinTheCircleProcessViewController.h"
#include "community/experts/ApplyForJoinTheCircleViewController.h"
#include "community/experts/ApplyForJoinTheHealthExpertsProcessViewController.h"
#include "community/experts/ApplyForJoinTheHealthExpertsViewController.h"
#include "community/rules/PartnerApplication.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Transition.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

namespace {

constexpr int kFirstJoinTag = 250;

} // namespace

HealthExpertAndCircleJoinViewController::HealthExpertAndCircleJoinViewController(const QVariantMap& healthExpertJoinStatus,
                                                                                 const QVariantMap& circleJoinStatus,
                                                                                 QWidget* parent)
    : QuenvarBaseViewController(parent), m_healthExpertJoinStatus(healthExpertJoinStatus), m_circleJoinStatus(circleJoinStatus)
{
    setObjectName(QStringLiteral("HealthExpertAndCircleJoinViewController"));
}

void HealthExpertAndCircleJoinViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("我要加盟"));
    PageBackground::fill(this);
    navigationItem()->setLeftBarButtonItem(
        BarButtonItemFactory::barButtonItemWithImageName(QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    addOptionBar();
    createChildViewControllers();
    clickOneOptionBarItem(m_optionItems.first());
}

void HealthExpertAndCircleJoinViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void HealthExpertAndCircleJoinViewController::addOptionBar()
{
    QWidget* bar = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 40), Qt::white, this);
    bar->setObjectName(QStringLiteral("joinOptionBar"));
    m_currentOptionBarItemLine = CommonHelp::createViewWithFrame(QRectF(0, 38, 160, 2), Qt::transparent, bar);
    m_currentOptionBarItemLine->setObjectName(QStringLiteral("joinOptionLine"));
    const QStringList titles{QStringLiteral("机构"), QStringLiteral("健康专家")};
    for (int i = 0; i < 2; ++i) {
        Button* item = CommonHelp::createButtonWithFrameAndTitle(QRectF(160 * i, 0, 160, 40), titles.at(i), QString(),
                                                                 nullptr, nullptr, bar);
        item->setObjectName(QStringLiteral("joinOption_%1").arg(i));
        item->setTag(kFirstJoinTag + i);
        item->setTitleColor(Qt::black);
        item->setTitleColor(ThemeColor::gloablTextColor(), Button::State::Selected);
        item->setTitleFont(AppFont::font(14));
        connect(item, &Button::clicked, this, [this, item] { clickOneOptionBarItem(item); });
        m_optionItems << item;
    }
    bar->show();
}

ViewController* HealthExpertAndCircleJoinViewController::makeChild(int index, const QVariantMap& record)
{
    const bool applied = PartnerApplication::exists(record);
    if (index == 0) {
        if (applied) {
            auto* progress = new ApplyForJoinTheCircleProcessViewController;
            progress->setApplyInfo(record);
            return progress;
        }
        auto* form = new ApplyForJoinTheCircleViewController;
        connect(form, &PartnerApplicationPage::applicationAccepted, this,
                &HealthExpertAndCircleJoinViewController::changeParentControllerFirstChildToProcessWithApplyInfo);
        return form;
    }
    if (applied) {
        auto* progress = new ApplyForJoinTheHealthExpertsProcessViewController;
        progress->setApplyJoinInfo(record);
        return progress;
    }
    auto* form = new ApplyForJoinTheHealthExpertsViewController;
    connect(form, &PartnerApplicationPage::applicationAccepted, this,
            &HealthExpertAndCircleJoinViewController::changeParentControllerSecondChildToProcessWithApplyInfo);
    return form;
}

void HealthExpertAndCircleJoinViewController::createChildViewControllers()
{
    for (int i = 0; i < 2; ++i)
        m_pages.add(makeChild(i, i == 0 ? m_circleJoinStatus : m_healthExpertJoinStatus));
}

void HealthExpertAndCircleJoinViewController::clickOneOptionBarItem(Button* item)
{
    const QColor theme = ThemeColor::gloablTextColor();
    m_currentOptionBarItemLine->setStyleSheet(QStringLiteral("background-color: %1;").arg(theme.name()));
    QPointer<Button> previous = m_currentOptionBarItem;
    if (previous && previous != item)
        previous->setSelectedState(false);
    item->setSelectedState(true);
    m_currentOptionBarItem = item;
    Transition::animate(m_currentOptionBarItemLine, "pos", QPoint(item->x(), 38), Transition::duration(100));
    changeViewControllerWithIndex(item->tag() - kFirstJoinTag);
}

void HealthExpertAndCircleJoinViewController::changeViewControllerWithIndex(int index)
{
    m_pages.show(index);
}

void HealthExpertAndCircleJoinViewController::replaceChild(int index, const QVariantMap& record)
{
    m_pages.replace(index, makeChild(index, record.isEmpty() ? QVariantMap{{"check_status", 0}} : record));
    changeViewControllerWithIndex(index);
}

void HealthExpertAndCircleJoinViewController::changeParentControllerFirstChildToProcessWithApplyInfo(const QVariantMap& applyInfo)
{
    replaceChild(0, applyInfo);
}

void HealthExpertAndCircleJoinViewController::changeParentControllerSecondChildToProcessWithApplyInfo(const QVariantMap& applyInfo)
{
    replaceChild(1, applyInfo);
}
