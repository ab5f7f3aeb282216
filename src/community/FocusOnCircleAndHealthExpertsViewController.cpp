#include "community/FocusOnCircleAndHealthExpertsViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/CircleTiles.h"
#include "community/HealthExpertHeadPortraitButton.h"
#include "community/rules/CircleGrid.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScrollView.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

constexpr int kFollowedTagBase = 370;
constexpr qreal kExpertPitch = 56.8;

} // namespace

FocusOnCircleAndHealthExpertsViewController::FocusOnCircleAndHealthExpertsViewController(const QString& userId,
                                                                                         QWidget* parent)
    : QuenvarBaseViewController(parent), m_userId(userId)
{
    setObjectName(QStringLiteral("FocusOnCircleAndHealthExpertsViewController"));
}

void FocusOnCircleAndHealthExpertsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setTitle(QStringLiteral("关注的圈子和健康专家"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    addTheRequestData();
}

void FocusOnCircleAndHealthExpertsViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void FocusOnCircleAndHealthExpertsViewController::addTheRequestData()
{
    if (m_request.isBusy() || !RequestGuard::reachableOrSaySo())
        return;
    m_request.begin(m_allValueDic.isEmpty());
    QVariantMap parameters{{"user_id", m_userId}};
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_health_main(
        parameters, m_request.guarded([this](const QVariant& data, const std::optional<ClientError>& error) {
            if (error || data.typeId() != QMetaType::QVariantMap) {
                m_request.fail(error);
                return;
            }
            m_allValueDic = data.toMap();
            addMyCirclesView();
            addMyHealthExpertsView();
            m_request.finish();
        }));
}

void FocusOnCircleAndHealthExpertsViewController::addMyCirclesView()
{
    m_myCircles.clear();
    for (const QVariant& club : ServerValueReader::listFrom(m_allValueDic, "my_club"))
        m_myCircles << Circle(club.toMap());
    delete m_myCircleBackView;
    const int count = m_myCircles.size();
    if (count == 0)
        return;
    const int panelHeight = CircleGrid::followedPanelHeight(count);
    QWidget* panel = CommonHelp::createViewWithFrame(QRectF(0, 20, 320, panelHeight), PageBackground::grey, this);
    panel->setObjectName(QStringLiteral("followedCirclesPanel"));
    m_myCircleBackView = panel;
    CommonHelp::createLabelWithFrame(QRectF(18, 3, 80, 20), QStringLiteral("我的圈子"), Qt::black, AppFont::font(15),
                                     panel);
    auto* grid = new ScrollView(panel);
    grid->setObjectName(QStringLiteral("followedCirclesGrid"));
    grid->setGeometry(int(CircleGrid::originX), int(CircleGrid::originY), int(CircleGrid::pageWidth),
                      CircleGrid::gridHeight(panelHeight, count));
    grid->setShowsHorizontalScrollIndicator(false);
    grid->setPagingEnabled(true);
    grid->setContentSize(QSize(int(CircleGrid::pageWidth) * CircleGrid::contentPages(count), grid->height()));
    grid->show();
    // The tiles only show the circles here.
    CircleTiles::addTiles(m_myCircles, kFollowedTagBase, grid, nullptr);
    panel->show();
}

void FocusOnCircleAndHealthExpertsViewController::addMyHealthExpertsView()
{
    delete m_myHealthExpertsBackView;
    const int circlesHeight = m_myCircleBackView ? m_myCircleBackView->height() : 0;
    QWidget* panel =
        CommonHelp::createViewWithFrame(QRectF(0, circlesHeight + 30, 320, 90), PageBackground::grey, this);
    panel->setObjectName(QStringLiteral("followedExpertsPanel"));
    m_myHealthExpertsBackView = panel;
    CommonHelp::createLabelWithFrame(QRectF(18, 3, 120, 20), QStringLiteral("我的健康专家"), Qt::black,
                                     AppFont::font(15), panel);
    const QVariantList experts = ServerValueReader::listFrom(m_allValueDic, "my_expert");
    auto* strip = new ScrollView(panel);
    strip->setObjectName(QStringLiteral("followedExpertsStrip"));
    strip->setGeometry(18, 20, 284, 70);
    strip->setShowsHorizontalScrollIndicator(false);
    // To the nearest point, as the buttons' frames are placed.
    strip->setContentSize(QSize(qRound(kExpertPitch * (experts.size() + 1)), 70));
    strip->show();
    for (int i = 0; i < experts.size(); ++i) {
        auto* button = new HealthExpertHeadPortraitButton(QRectF(kExpertPitch * i, 7, kExpertPitch, kExpertPitch),
                                                          strip->contentView());
        button->setObjectName(QStringLiteral("expertButton_%1").arg(i));
        button->setHealthExpert(HealthExpert(experts.at(i).toMap()));
        // A followed expert opens his home.
        connect(button, &Button::clicked, this, [this, button] {
            if (NavigationController* navigation = navigationController())
                navigation->pushViewController(Destinations::expertHome.make(button->healthExpert().userId(),
                                                                             button->healthExpert().accountName()),
                                               true);
        });
        button->show();
    }
    if (experts.isEmpty()) {
        QLabel* none = CommonHelp::createLabelWithFrame(QRectF(18, 30, 302, 40), QStringLiteral("还没有关注任何健康专家哦！"),
                                                        ThemeColor::gloablTextColor(), AppFont::font(15), panel);
        none->setObjectName(QStringLiteral("noExpertsText"));
        none->setWordWrap(true);
    }
    panel->show();
}
