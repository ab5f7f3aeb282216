#pragma once

#include "community/rules/ExpertFollowKeeper.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QList>
#include <QVariantList>

class Button;
class ImageView;
class QLabel;
class ScoreBarView;
class ScrollView;

// A health expert's profile "详情": head picture, name, rating and institution, the numbers of
// topics and fans, certificate and experience, up to four pictures, the three index bars and
// the users' reviews, from one request; and the button to follow or unfollow the expert, which
// changes only when the server confirms.
class HealthExpertsDetailsViewController : public QuenvarBaseViewController,
                                           private TableViewDataSource,
                                           private TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString expertId READ expertId)
public:
    explicit HealthExpertsDetailsViewController(const QString& expertId = QString(), QWidget* parent = nullptr);

    const QString& expertId() const { return m_expertId; }
    void setExpertId(const QString& expertId) { m_expertId = expertId; }

    void viewDidLoad() override;
    void joinButtonClick();

    ScrollView* scrollView() const { return m_scrollView; }
    Button* joinButton() const { return m_joinButton; }
    ScoreBarView* starBar() const { return m_star; }
    QList<ScoreBarView*> indexBars() const { return m_indexBars; }
    QList<QLabel*> indexLabels() const { return m_indexLabels; }
    QList<ImageView*> pictures() const { return m_pictures; }
    TableView* reviewTable() const { return m_reviewTable; }
    bool isFollowing() const { return m_follow.isFollowing(m_expertId); }
    bool isBusy() const { return m_request.isBusy(); }

private:
    void back();
    void addHeadPortraitImageViewAndNameUI(QWidget* onView);
    void addTopicAndMemberAndDetails(QWidget* onView);
    void addTheThreeIndices(QWidget* onView);
    void addTheUserEvaluation(QWidget* onView);
    void detailsOfTheRequestData();
    void fill(const QVariantMap& record);
    void showFollowing(bool following);

    int numberOfRows(TableView*, int) override { return int(m_dataArray.size()); }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override;

    QString m_expertId;
    ExpertFollowKeeper m_follow;
    RequestGuard m_request{this};
    QVariantList m_dataArray;
    ScrollView* m_scrollView = nullptr;
    ImageView* m_headPortrait = nullptr;
    QLabel* m_nameLabel = nullptr;
    ScoreBarView* m_star = nullptr;
    QLabel* m_fromLabel = nullptr;
    Button* m_joinButton = nullptr;
    QLabel* m_topicLabel = nullptr;
    QLabel* m_fansLabel = nullptr;
    QLabel* m_detailsLabel = nullptr;
    QList<ScoreBarView*> m_indexBars;
    QList<QLabel*> m_indexLabels;
    QList<ImageView*> m_pictures;
    TableView* m_reviewTable = nullptr;
};
