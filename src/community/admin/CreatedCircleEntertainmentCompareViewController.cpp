#include "community/admin/CreatedCircleEntertainmentCompareViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/rules/ServerValueReader.h"
#include "community/rules/User.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/OptionBar.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Switch.h"
#include "store/DBUser.h"
#include "ui/PersonNames.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ZazAzozuvTool.h"

#include <QLabel>
#include <QUrl>

namespace {

constexpr int kCompareBarHeight = 40;
constexpr int kRankLineTop = 43;
constexpr int kTableTop = 83;

} // namespace

CreatedCircleEntertainmentCompareViewController::CreatedCircleEntertainmentCompareViewController(const Circle& circle,
                                                                                                 QWidget* parent)
    : QuenvarBaseViewController(parent),
      m_circle(circle),
      m_ownServerId(DBUser().getUserServerID()),
      m_record(circle.clubId(), m_ownServerId)
{
    setObjectName(QStringLiteral("CreatedCircleEntertainmentCompareViewController"));
}

CreatedCircleEntertainmentCompareViewController::~CreatedCircleEntertainmentCompareViewController() = default;

void CreatedCircleEntertainmentCompareViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    setTitle(QStringLiteral("比一比"));
    m_currentLoginUserGender =
        ServerValueReader::intFrom(DBUser().findWithUid(QStringLiteral("1")), "gender");
    m_record.load();
    for (int ranking = 0; ranking < int(m_lastRank.size()); ++ranking)
        m_lastRank[ranking] = m_record.lastPlace(CompareRankRecord::Ranking(ranking));
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));

    QStringList titles;
    for (int i = CompareRanking::Health; i <= CompareRanking::Care; ++i)
        titles << CompareRanking::title(CompareRanking::Tab(i));
    m_optionBar = new OptionBar(titles, this);
    m_optionBar->setObjectName(QStringLiteral("optionBar"));
    m_optionBar->setGeometry(0, 0, ScreenProfile::width, kCompareBarHeight);
    m_optionBar->setTextColor(Qt::black);
    CommonHelp::createViewWithFrame(QRectF(0, 39, ScreenProfile::width, 1), QColor(223, 223, 223), m_optionBar);
    connect(m_optionBar, &OptionBar::selectedIndexChanged, this, [this](int index) { clickOneOptionBarItem(index); });
    m_optionBar->show();

    m_genderSwitch = new Switch(this);
    m_genderSwitch->setObjectName(QStringLiteral("genderSwitch"));
    m_genderSwitch->setGeometry(240, 50, 70, 26);
    m_genderSwitch->setKnobImage(ImageLibrary::imageNamed(QStringLiteral("zazazozuv_genderSwtichMale")), false);
    m_genderSwitch->setKnobImage(ImageLibrary::imageNamed(QStringLiteral("zazazozuv_genderSwtichFemale")), true);
    connect(m_genderSwitch, &Switch::valueChanged, this, [this](bool on) { genderSwitchOn(on); });
    m_genderSwitch->show();

    m_myRankLabel = CommonHelp::createLabelWithFrame(QRectF(16, kRankLineTop, 220, 40), QString(), Qt::black,
                                                     AppFont::font(14), this);
    m_myRankLabel->setObjectName(QStringLiteral("myRankLabel"));

    m_rankTableView = new TableView(TableView::Style::Plain, this);
    m_rankTableView->setObjectName(QStringLiteral("rankTableView"));
    m_rankTableView->setGeometry(0, kTableTop, ScreenProfile::width, ScreenProfile::height() - kTableTop - 64);
    m_rankTableView->setBackgroundColor(Qt::transparent);
    m_rankTableView->setSeparatorsHidden(true);
    m_rankTableView->setDataSource(this);
    m_rankTableView->setDelegate(this);
    QPointer<CreatedCircleEntertainmentCompareViewController> self(this);
    auto* header = new PullRefreshControl(PullRefreshControl::Edge::Top, [self] {
        if (self)
            self->refreshData();
    });
    header->setObjectName(QStringLiteral("refreshHeader"));
    m_rankTableView->setRefreshHeader(header);
    m_rankTableView->show();

    setupShowData();
}

void CreatedCircleEntertainmentCompareViewController::viewDidDisappear(bool animated)
{
    QuenvarBaseViewController::viewDidDisappear(animated);
    // Rankings not loaded this visit keep the place the record held.
    const auto placeOf = [this](List list) -> std::optional<int> {
        return m_loaded[list] ? std::optional(m_currentRank[list]) : std::nullopt;
    };
    const List ownHealth = m_currentLoginUserGender != 0 ? MenHealth : WomenHealth;
    m_record.setPlace(CompareRankRecord::healthOf(m_currentLoginUserGender), placeOf(ownHealth));
    m_record.setPlace(CompareRankRecord::Ranking::Measure, placeOf(Diligence));
    m_record.setPlace(CompareRankRecord::Ranking::Shake, placeOf(Care));
    m_record.save();
}

CreatedCircleEntertainmentCompareViewController::List CreatedCircleEntertainmentCompareViewController::shownList() const
{
    switch (m_currentIndex) {
    case CompareRanking::Health: return m_genderSwitch && m_genderSwitch->isOn() ? WomenHealth : MenHealth;
    case CompareRanking::Diligence: return Diligence;
    default: return Care;
    }
}

CompareRankRecord::Ranking CreatedCircleEntertainmentCompareViewController::rankingOf(List list) const
{
    switch (list) {
    case MenHealth:
    case WomenHealth: return CompareRankRecord::healthOf(m_currentLoginUserGender);
    case Diligence: return CompareRankRecord::Ranking::Measure;
    case Care: break;
    }
    return CompareRankRecord::Ranking::Shake;
}

bool CreatedCircleEntertainmentCompareViewController::isInRankings() const
{
    return CompareRanking::isInRankings(tab(), m_currentLoginUserGender, m_genderSwitch->isOn());
}

void CreatedCircleEntertainmentCompareViewController::setupShowData()
{
    const List list = shownList();
    const bool switchShown = m_currentIndex == CompareRanking::Health;
    m_genderSwitch->setVisible(switchShown);
    m_myRankLabel->resize(switchShown ? 220 : 290, 40);
    if (!m_loaded[list]) {
        request(list);
    } else {
        const QString text = CompareRanking::rankText(tab(), m_currentRank[list], m_lastRank[int(rankingOf(list))],
                                                      isInRankings());
        m_myRankLabel->setText(m_myRankLabel->fontMetrics().elidedText(text, Qt::ElideRight, m_myRankLabel->width()));
    }
    m_rankTableView->reloadData();
}

void CreatedCircleEntertainmentCompareViewController::request(List list)
{
    if (m_request.isBusy())
        return;
    QVariantMap parameters{{QStringLiteral("user_id"), m_ownServerId},
                           {QStringLiteral("club_id"), m_circle.clubId()},
                           {QStringLiteral("request_flag"), CompareRanking::requestFlag(tab())}};
    if (tab() == CompareRanking::Health)
        parameters.insert(QStringLiteral("gender"), list == WomenHealth ? QStringLiteral("0") : QStringLiteral("1"));
    if (!m_request.beginIfReachable()) {
        m_rankTableView->refreshHeader()->endRefreshing();
        return;
    }
    m_myRankLabel->setText(QStringLiteral("加载中..."));
    const bool inRankings = isInRankings();
    const CompareRanking::Tab requestedTab = tab();
    QPointer<CreatedCircleEntertainmentCompareViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_race(
        parameters, [self, list, inRankings, requestedTab](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error || data.typeId() != QMetaType::QVariantMap) {
                if (self->m_request.fail(error))
                    self->m_rankTableView->refreshHeader()->endRefreshing();
                return;
            }
            const QVariantMap reply = data.toMap();
            self->m_lists[list] = CompareRanking::rowsFromReply(requestedTab, reply);
            self->m_currentRank[list] = CompareRanking::placeFromReply(reply, self->m_currentRank[list], inRankings);
            self->m_loaded[list] = true;
            self->m_request.end();
            self->setupShowData();
            self->m_rankTableView->refreshHeader()->endRefreshing();
        });
}

void CreatedCircleEntertainmentCompareViewController::refreshData()
{
    if (m_request.isBusy())
        return;  // the running request's reply ends the pull
    request(shownList());
}

void CreatedCircleEntertainmentCompareViewController::genderSwitchOn(bool on)
{
    if (m_request.isBusy()) {
        m_genderSwitch->setOn(!on);
        return;
    }
    if (on && m_lists[WomenHealth].isEmpty()) {
        m_rankTableView->reloadData();
        request(WomenHealth);
        return;
    }
    setupShowData();
}

void CreatedCircleEntertainmentCompareViewController::clickOneOptionBarItem(int index)
{
    if (m_request.isBusy() || index == m_currentIndex) {
        m_optionBar->setSelectedIndex(m_currentIndex, false);
        return;
    }
    m_currentIndex = index;
    setupShowData();
}

void CreatedCircleEntertainmentCompareViewController::checkUserInfoWithUser(const User& user)
{
    ZazAzozuvTool::checkUserInfoWithUser(user, this, QString());
}

int CreatedCircleEntertainmentCompareViewController::numberOfRows(TableView*, int)
{
    return int(m_lists[shownList()].size());
}

int CreatedCircleEntertainmentCompareViewController::heightForRow(TableView*, const IndexPath&)
{
    return RankingCell::rowHeight;
}

TableViewCell* CreatedCircleEntertainmentCompareViewController::cellForRow(TableView* tableView,
                                                                           const IndexPath& indexPath)
{
    auto* cell = qobject_cast<RankingCell*>(tableView->dequeueReusableCell(QStringLiteral("cell")));
    if (!cell)
        cell = new RankingCell(QStringLiteral("cell"));
    const QVariantMap row = m_lists[shownList()].value(indexPath.row).toMap();
    cell->setObjectName(QStringLiteral("rankRow_%1").arg(indexPath.row));
    cell->setRankingCellDelegate(this);
    cell->nameLabel()->setText(PersonNames::shownName(PersonNames::fromServerRow(row)));
    cell->setRank(ServerValueReader::intFrom(row, "ranking"));
    cell->rankContentLabel()->setText(row.value(QStringLiteral("content")).toString());
    cell->setUserId(ServerValueReader::textFrom(row, "user_id"));
    const QString avatar = ServerValueReader::textFrom(row, "avatar");
    if (CompareRanking::avatarIsPicture(avatar))
        cell->avatarImageView()->setImageWithURL(QUrl(avatar), ImageLibrary::imageNamed(QStringLiteral("common_load_Default.png")),
                                                 ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    else
        cell->avatarImageView()->setImage(ImageLibrary::imageNamed(CompareRanking::defaultHead(row)));
    return cell;
}
