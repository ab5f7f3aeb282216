#pragma once

#include "api/ClientError.h"
#include "community/circles/CircleDetailsViewControllerDelegate.h"
#include "community/circles/CirclePostListSource.h"
#include "community/circles/FirstPageOverlay.h"
#include "community/rules/Circle.h"
#include "community/rules/PostList.h"
#include "community/rules/ReleaseButtonPlacement.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestFailView.h"

#include <QPointer>
#include <QVariantMap>

#include <memory>
#include <optional>

class Button;

// A circle's topic feed under a head row that shows the circle itself, with a floating publish
// button that rides up with the head row. The first page comes from the cache at once, then from
// the server; a pull down loads it again, a pull up the topics after the last row. The head row
// opens the circle's details. One request at a time: a first page asked for meanwhile follows it.
class CircleTopicFeed : public QuenvarBaseViewController,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public CircleDetailsViewControllerDelegate,
                        public RequestFailViewDelegate,
                        public PostList::Observer
{
    Q_OBJECT
public:
    explicit CircleTopicFeed(QWidget* parent = nullptr);
    ~CircleTopicFeed() override;

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The circle of the head row: built from the last first page handled.
    const std::optional<Circle>& headCircle() const { return m_headCircle; }
    const PostList* list() const { return m_list.get(); }
    TableView* tableView() const { return m_tableView; }
    Button* releaseTopicButton() const { return m_releaseTopicButton; }
    RequestFailView* requestFailView() const { return m_requestFailView; }
    bool isBusy() const { return m_requestFromServerCount > 0 || (m_list && m_list->isBusy()); }
    // The dimmed loading overlay of a first page is on the window.
    bool isShowingOverlay() const { return m_overlay.isShowing(); }

    // Runs at once, or when the request that is out has been answered.
    void getFirstPageCircleHome();
    // The publish screen published a topic into this circle.
    void releaseTopicSuccess();
    // The keyboard's frame is changing; its height over the screen's bottom (0: going down).
    void keyBoardWillChangeFrame(double keyboardHeight);

    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath& indexPath) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;
    void scrollViewDidScroll(ScrollView*) override;
    void scrollViewDidEndDragging(ScrollView*, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView*) override;

    void exitCircleSuccess() override {}
    bool closesWithTheCircle() const override { return true; }
    void requestAgain() override;

    void rowsChanged() override;
    void requestStarted(PostList::Load load) override;
    void requestEnded(PostList::Load load) override;
    void offline(PostList::Load load) override;
    void failed(PostList::Load load, const QString& failure) override;
    void sessionKicked() override;

protected:
    // The cache entry of this feed's first page.
    virtual QString cacheKey() const = 0;
    // A first page, cached or fresh, was handled; its head circle is `head`.
    virtual void firstPageHandled(const Circle& head) { Q_UNUSED(head); }
    // The head row was tapped and the server sent the circle's details.
    virtual void openCircleDetails(const Circle& details);

    void headPageSeen(const QVariantMap& dic);
    bool isCommentBarOpen() const { return false; }

private:
    void addTableView();
    void addRefreshView();
    void addReleaseTopicButton();
    void addRequestFailView();
    void releaseTopic();
    void openHeadRow();
    void placeReleaseButton(bool animated, int milliseconds);
    // The request that was out has been handled; a first page asked for meanwhile goes now.
    void finishRequest();

    Circle m_circle;
    std::optional<Circle> m_headCircle;
    CirclePostListSource m_source{CirclePostListSource::Path::CircleIndex};
    std::unique_ptr<PostList> m_list;
    int m_requestFromServerCount = 0;
    bool m_firstPageWaiting = false;
    TableView* m_tableView = nullptr;
    Button* m_releaseTopicButton = nullptr;
    RequestFailView* m_requestFailView = nullptr;
    FirstPageOverlay m_overlay;
    ReleaseButtonPlacement m_releasePlacement;
};
