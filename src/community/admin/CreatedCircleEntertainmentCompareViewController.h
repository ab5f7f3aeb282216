#pragma once

#include "community/admin/RankingCell.h"
#include "community/rules/Circle.h"
#include "community/rules/CompareRankRecord.h"
#include "community/rules/CompareRanking.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

#include <array>
#include <optional>

class ClientError;
class OptionBar;
class QLabel;
class Switch;

// "比一比": a circle's members ranked by health score (men's and women's lists, chosen with a
// switch), by consecutive measuring days and by kicks received. Each list is asked for when it
// is first shown and on a pull; the user's places are kept per circle, so the next visit can say
// whether they rose or fell.
class CreatedCircleEntertainmentCompareViewController : public QuenvarBaseViewController,
                                                        public RankingCellDelegate,
                                                        private TableViewDataSource,
                                                        private TableViewDelegate
{
    Q_OBJECT
public:
    // The four lists.
    enum List { MenHealth = 0, WomenHealth = 1, Diligence = 2, Care = 3 };

    explicit CreatedCircleEntertainmentCompareViewController(const Circle& circle, QWidget* parent = nullptr);
    ~CreatedCircleEntertainmentCompareViewController() override;

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void clickOneOptionBarItem(int index);
    void genderSwitchOn(bool on);
    void refreshData();
    void checkUserInfoWithUser(const User& user) override;

    bool isBusy() const { return m_request.isBusy(); }
    int currentIndex() const { return m_currentIndex; }
    List shownList() const;
    const QVariantList& rows(List list) const { return m_lists[list]; }
    bool isLoaded(List list) const { return m_loaded[list]; }
    QLabel* myRankLabel() const { return m_myRankLabel; }
    Switch* genderSwitch() const { return m_genderSwitch; }
    OptionBar* optionBar() const { return m_optionBar; }
    TableView* rankTableView() const { return m_rankTableView; }

private:
    void setupShowData();
    void request(List list);
    bool isInRankings() const;
    CompareRanking::Tab tab() const { return CompareRanking::Tab(m_currentIndex); }
    CompareRankRecord::Ranking rankingOf(List list) const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;

    Circle m_circle;
    QString m_ownServerId;
    int m_currentLoginUserGender = 0;
    CompareRankRecord m_record;
    std::array<QVariantList, 4> m_lists;
    std::array<bool, 4> m_loaded{};
    std::array<int, 4> m_currentRank{};
    // The places the record held as the screen was built, by CompareRankRecord::Ranking.
    std::array<int, 4> m_lastRank{};
    int m_currentIndex = 0;
    RequestGuard m_request{this};
    OptionBar* m_optionBar = nullptr;
    Switch* m_genderSwitch = nullptr;
    QLabel* m_myRankLabel = nullptr;
    TableView* m_rankTableView = nullptr;
};
