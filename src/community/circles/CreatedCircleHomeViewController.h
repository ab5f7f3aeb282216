#pragma once

#include "community/circles/CircleHomeContainer.h"

#include <QPointer>

// The home of a circle made by a user: "圈子" its topic feed, "成员" its members, "玩玩" the games
// page. Its circle is the one the feed read last. What it offers follows the circle's state
// (CircleStates): the settings button, publishing and inviting show only while the user is in
// the circle the server still has, whichever page heard otherwise.
class CreatedCircleHomeViewController : public CircleHomeContainer
{
    Q_OBJECT
public:
    explicit CreatedCircleHomeViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;

    // The feed built a new circle from a first page (the kept one, or the server's) and set it here.
    void getCircleSuccess(bool kept = false);
    // The server showed no first page of the circle, for `failure`: neither its settings nor its
    // members' and games' pages offer anything to do in it, and they show why. Refused in the
    // server's own words, the circle is gone from this phone's lists too.
    void getCircleRefused(const QString& failure);
    ViewController* member() const { return m_member; }
    ViewController* entertainment() const { return m_entertainment; }

protected:
    QStringList segmentTitles() const override;
    QList<ViewController*> createChildViewControllers() override;
    void styleSegmentedControl(SegmentedControl* control) override;

private:
    // "重新加载" on the members' or games' page of a circle the server would not show: the feed
    // reads the circle again, in view.
    void readCircleAgain();
    void set();
    void offerCircleActions(bool offered, const QString& failure = QString());
    // Shows what the circle's state lets the user do in it.
    void followState();
    // A first page was shown: the settings may be offered once the state allows them.
    bool m_circleShown = false;

    QPointer<ViewController> m_member;
    QPointer<ViewController> m_entertainment;
};
