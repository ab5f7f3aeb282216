#pragma once

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/rules/Circle.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestFailView.h"
#include "ui/RequestGuard.h"

#include <QVariantList>

#include <functional>

class Button;

// "成员" of a user circle's home: the circle's members, its maker first, read from the server
// each time the page comes into view. The maker removes a member (after a question); every
// member invites the people he may invite. A list the server would not give, and a circle it no
// longer shows, cover the page with the failure panel and its words.
class CreatedCircleHomeMemberViewController : public QuenvarBaseViewController,
                                              private TableViewDataSource,
                                              private TableViewDelegate,
                                              private RequestFailViewDelegate
{
    Q_OBJECT
    // The home hands over the circle its feed read last.
    Q_PROPERTY(QVariantMap circle READ circleDic WRITE setCircleDic)
    // Why the server no longer shows the circle (its words, or the network's), handed over
    // before circleOnServer turns false.
    Q_PROPERTY(QString circleRefusal READ circleRefusal WRITE setCircleRefusal)
    // Whether the server still has the circle: no one is invited into one it no longer shows.
    Q_PROPERTY(bool circleOnServer READ isInvitingOffered WRITE setInvitingOffered)
public:
    explicit CreatedCircleHomeMemberViewController(QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }
    QVariantMap circleDic() const { return m_circle.toDic(); }
    void setCircleDic(const QVariantMap& circle) { m_circle = Circle(circle); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    TableView* tableView() const { return m_tableView; }
    Button* inviteButton() const { return m_inviteButton; }
    RequestFailView* requestFailView() const { return m_requestFailView; }
    const QVariantList& members() const { return m_members; }
    bool isMaker() const { return m_isMaker; }
    bool isBusy() const { return m_request.isBusy(); }
    bool isInvitingOffered() const { return m_invitingOffered; }
    void setInvitingOffered(bool offered);
    const QString& circleRefusal() const { return m_circleRefusal; }
    void setCircleRefusal(const QString& failure) { m_circleRefusal = failure; }

signals:
    // The panel's "重新加载" over a circle the server would not show: the home reads it again.
    void circleReadAgainAsked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int numberOfRows(TableView*, int) override { return int(m_members.size()); }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override;

    // One request about the circle ("club_id", "user_id" and `extra`) with the page's overlay;
    // `answered` runs with the reply once the server agreed and the page still exists, `failed`
    // (when given) with the failure once it was shown and did not sign the phone out.
    using Endpoint = void (QuenvarClientForZazAzozuv::*)(QVariantMap&, ClientCompletionBlock);
    void ask(Endpoint endpoint, const QVariantMap& extra, std::function<void(const QVariantMap&)> answered,
             std::function<void(const QString&)> failed = nullptr);
    void requestAgain() override;
    void layoutPage();
    void showFailure(const QString& failure);
    void loadMembers();
    void askToRemove(const QVariantMap& member);
    void removeMember(const QString& memberId);
    void invite();

    Circle m_circle;
    QVariantList m_members;
    bool m_isMaker = false;
    RequestGuard m_request{this};
    TableView* m_tableView = nullptr;
    Button* m_inviteButton = nullptr;
    RequestFailView* m_requestFailView = nullptr;
    bool m_invitingOffered = true;
    QString m_circleRefusal;
};
