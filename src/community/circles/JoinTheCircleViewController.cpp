#include "community/circles/JoinTheCircleViewController.h"

#include "community/circles/AddCircleListViewController.h"
#include "community/circles/CircleJoinExitRequest.h"
#include "community/circles/ClubEssenceAndServeViewController.h"
#include "community/circles/PopularCircleRankingViewController.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Switch.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"

#include <QLabel>

JoinTheCircleViewController::JoinTheCircleViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("JoinTheCircleViewController"));
}

void JoinTheCircleViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setTitle(QStringLiteral("加入圈子"));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));

    QLabel* name = CommonHelp::createLabelWithFrame(QRectF(15, 15, 290, 20), m_circle.clubName(), Qt::black,
                                                    AppFont::font(15), this);
    name->setObjectName(QStringLiteral("circleName"));
    QLabel* premise = CommonHelp::createLabelWithFrame(QRectF(15, 45, 290, 80), m_circle.premiseContent(),
                                                       QColor(102, 102, 102), AppFont::font(13), this);
    premise->setObjectName(QStringLiteral("premiseContent"));
    premise->setWordWrap(true);
    premise->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    int y = 135;
    if (!m_userPurviewArray.isEmpty()) {
        CommonHelp::createLabelWithFrame(QRectF(15, y, 290, 20), QStringLiteral("加入后向圈子开放："), Qt::black,
                                         AppFont::font(13), this);
        y += 30;
    }
    for (const QVariant& entry : m_userPurviewArray) {
        const QVariantMap item = entry.toMap();
        QLabel* title = CommonHelp::createLabelWithFrame(QRectF(15, y, 200, 31), ServerValueReader::textFrom(item, "name"), Qt::black,
                                                         AppFont::font(13), this);
        title->setObjectName(QStringLiteral("purviewName"));
        auto* toggle = new Switch(this);
        toggle->setObjectName(QStringLiteral("purview_") + ServerValueReader::textFrom(item, "flag"));
        toggle->move(250, y);
        toggle->setOn(ServerValueReader::textFrom(item, "value") == QLatin1String("1"));
        toggle->show();
        m_switches << toggle;
        y += 40;
    }
    Button* join = CommonHelp::createButtonWithFrameAndTitle(QRectF(20, y + 15, 280, 40), QStringLiteral("申请加入"),
                                                             QString(), [this] { joinCircle(); }, this, this);
    join->setObjectName(QStringLiteral("applyJoinButton"));
    join->setBackgroundColor(QColor(255, 102, 102));
    join->setCornerRadius(5);
    join->setTitleColor(Qt::white);
    join->setTitleFont(AppFont::font(15));
}

void JoinTheCircleViewController::joinCircle()
{
    // One field per permission, named by its flag, with the value the user chose.
    QVariantMap permissions;
    for (int i = 0; i < m_userPurviewArray.size() && i < m_switches.size(); ++i) {
        const QString flag = ServerValueReader::textFrom(m_userPurviewArray.at(i).toMap(), "flag");
        if (!flag.isEmpty() && !permissions.contains(flag))
            permissions.insert(flag, m_switches.at(i)->isOn() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    QPointer<JoinTheCircleViewController> self(this);
    CircleJoinExitRequest::send(m_request, 1, m_circle.clubId(), permissions, [self] {
        if (self)
            self->joined();
    });
}

void JoinTheCircleViewController::joined()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (m_circle.circlePurview() == 1) {
        auto* home = new ClubEssenceAndServeViewController;
        home->setCircle(m_circle);
        navigation->pushViewController(home, true);
        return;
    }
    if (m_delegate) {
        m_delegate->applyJoinCircleSuccess();
        navigation->popViewController(true);
        return;
    }
    // Opened without a list to tell: the add-circle page's tab the user came from hears of it.
    const QList<ViewController*> stack = navigation->viewControllers();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        auto* page = qobject_cast<AddCircleListViewController*>(*it);
        if (!page)
            continue;
        if (PopularCircleRankingViewController* tab = page->rankingTheUserCameFrom())
            tab->applyJoinCircleSuccess();
        navigation->popToViewController(page, true);
        return;
    }
    navigation->popViewController(true);
}
