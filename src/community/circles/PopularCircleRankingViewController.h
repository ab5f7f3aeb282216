#pragma once

#include "community/circles/AddCirclePopularViewCellDelegate.h"
#include "community/circles/CircleDetailsViewControllerDelegate.h"
#include "community/circles/CreatedCircleDetailsViewControllerDelegate.h"
#include "community/circles/JoinTheCircleViewControllerDelegate.h"
#include "api/ClientError.h"
#include "community/rules/CircleRankingList.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

#include <optional>


// A ranking of popular circles ("week": the week's, "top": of all time), one tab of the
// add-circle page. Pulled up it asks for the next page; from a row the user joins at once, asks
// to join, quits, or opens the circle's details, joining page or home. Only the rows in memory
// change, from the replies and from what the pages opened report.
class PopularCircleRankingViewController : public QuenvarBaseViewController,
                                           public TableViewDataSource,
                                           public TableViewDelegate,
                                           public AddCirclePopularViewCellDelegate,
                                           public JoinTheCircleViewControllerDelegate,
                                           public CircleDetailsViewControllerDelegate,
                                           public CreatedCircleDetailsViewControllerDelegate
{
    Q_OBJECT
public:
    explicit PopularCircleRankingViewController(const QString& requestFlag, QWidget* parent = nullptr);

    void viewDidLoad() override;

    const CircleRankingList& list() const { return m_list; }
    // The add-circle page clears it on the tab it hides; the pages opened from a tab read it to
    // tell which tab the user came from (negative: none).
    int selectedRow() const { return m_list.selectedRow(); }
    void clearSelection() { m_list.clearSelection(); }
    bool isBusy() const { return m_request.isBusy(); }
    TableView* tableView() const { return m_tableView; }

    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override;

    void joinCircle(const IndexPath& indexPath, const Circle& circle) override;
    void exitCircle(const IndexPath& indexPath, const Circle& circle) override;
    void checkCircleDetails(const IndexPath& indexPath, const Circle& circle) override;

    void applyJoinCircleSuccess() override;
    void applyJoinCreatedCircleSuccess() override;
    void exitCircleSuccess() override;
    void exitCreatedCircleSuccess() override;

private:
    void getFirstPageCircleList();
    void loadMoreData();
    void requestPage(QVariantMap parameters, bool more);
    void joinOrExitCircle(CircleStanding::Flag flag, int row);
    void askJoiningPremise(int row);
    // Takes the one request; false (and nothing shown) while another runs or offline.
    // Ends the request; false when the failure signed the user out and the screen is going.
    bool endRequest(const std::optional<ClientError>& error, bool succeeded);
    void readAgainAfterRefusal(const std::optional<ClientError>& error);
    void pushScreen(ViewController* screen);

    CircleRankingList m_list;
    RequestGuard m_request{this};
    TableView* m_tableView = nullptr;
};
