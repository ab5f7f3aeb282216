#pragma once

#include "community/circles/CircleDetailsViewControllerDelegate.h"
#include "community/circles/CirclePostListSource.h"
#include "community/details/ReleaseTopicViewController.h"
#include "community/posts/PostListScreen.h"
#include "community/rules/Circle.h"
#include "community/rules/ReleaseButtonPlacement.h"
#include "ui/RequestGuard.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QSet>

#include <optional>

class Button;

// A circle's topic feed under a head row that shows the circle itself (row 0), with a floating
// publish button that rides up with the head row. The first page comes from the cache at once,
// then from the server, when the feed is built; a pull down loads it again, a pull up the topics
// after the last one. The head row opens the circle's details. One request at a time: a first
// page asked for meanwhile (a publish, the reload button) follows the one out.
class CircleTopicFeed : public PostListScreen,
                        public CircleDetailsViewControllerDelegate,
                        public ReleaseTopicViewControllerDelegate
{
    Q_OBJECT
public:
    explicit CircleTopicFeed(QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The circle of the head row: built from the last first page handled.
    const std::optional<Circle>& headCircle() const { return m_headCircle; }
    // The head row's circle as shown: its topic count leaves out the posts it counted that the
    // server has since said are gone (deleted by their author, here or elsewhere).
    Circle shownHeadCircle() const;
    Button* releaseTopicButton() const { return m_releaseTopicButton; }
    bool isBusy() const { return m_headRequest.isBusy() || (list() && list()->isBusy()); }
    bool isShowingOverlay() const;
    bool isCommentBarOpen() const;

    // `showKept` false: straight from the server, as a read again of a circle that may be gone
    // (the kept page would show it as it was for a moment).
    void getFirstPageCircleHome(bool showKept = true);
    void requestAgain() override;
    // The publish screen published a topic into this circle.
    void releaseTopicSuccess() override;
    // The keyboard's frame is changing (on this screen or one pushed over it); its height over
    // the screen's bottom (0: going down).
    void keyBoardWillChangeFrame(double keyboardHeight);
    void checkUserInfoWithUser(const User& user) override;
    // Shows the publish button while the circle's state lets the user publish (CircleStates).
    void followState();

    // The table's scrolling moves the publish button.
    void scrollViewDidScroll(ScrollView*) override;
    void scrollViewDidEndDragging(ScrollView*, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView*) override;

    void exitCircleSuccess() override {}
    bool closesWithTheCircle() const override { return true; }

protected:
    // The cache entry of this feed's first page.
    virtual QString cacheKey() const = 0;
    // A first page, cached or fresh, was handled; its head circle is `head`.
    // `kept`: the page kept from an earlier answer, shown until the server's comes.
    virtual void firstPageHandled(const Circle& head, bool kept) { Q_UNUSED(head); Q_UNUSED(kept); }
    // The server gave no first page (the circle is gone, or not to be seen), for `failure` (its
    // words, or the network's): nothing may be done in it until one comes.
    virtual void firstPageRefused(const QString& failure) { Q_UNUSED(failure); }
    // The head row was tapped and the server sent the circle's details.
    virtual void openCircleDetails(const Circle& details);

    PostListKind listKind() const override;
    PostListSource& listSource() override { return m_source; }
    void setNavigationbarItem() override {}
    void showEmptyPage(PostList::Load) override {}
    int tableRowOfListRow(int listRow) const override { return listRow + (m_headCircle ? 1 : 0); }
    void firstPageArrived(const QVariantMap& page, bool kept) override;
    void rowsChanged() override;
    void requestEnded(PostList::Load load) override;
    void failed(PostList::Load load, const QString& failure) override;

    int numberOfRows(TableView* table, int section) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView* table, const IndexPath& indexPath) override;
    int estimatedHeightForRow(TableView* table, const IndexPath& indexPath) override;
    void didSelectRow(TableView* table, const IndexPath& indexPath) override;

private:
    void addReleaseTopicButton();
    void releaseTopic();
    void openHeadRow();
    void placeReleaseButton(bool animated, int milliseconds);
    // The row of the list a table row below the head shows.
    IndexPath topicRow(const IndexPath& tableRow) const;
    // The request that was out has been handled; a first page asked for meanwhile goes now.
    void finishRequest();

    Circle m_circle;
    std::optional<Circle> m_headCircle;
    // A first page is shown (the failure panel is not).
    bool m_pageShown = false;
    // Every post the head's count counted that this feed has seen: those on the head's page and
    // on the pages loaded after it.
    QSet<QString> m_countedTopics;
    CirclePostListSource m_source;
    // The head row's request for the circle's details.
    RequestGuard m_headRequest{this};
    bool m_firstPageWaiting = false;
    bool m_waitingShowsKept = true;
    Button* m_releaseTopicButton = nullptr;
    ReleaseButtonPlacement m_releasePlacement;
    // The button's slide under way, which a later placement replaces.
    QPointer<QPropertyAnimation> m_releaseSlide;
};
