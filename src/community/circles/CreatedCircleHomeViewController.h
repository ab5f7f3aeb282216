#pragma once

#include "community/circles/CircleHomeContainer.h"

#include <QPointer>

// The home of a circle made by a user: "圈子" its topic feed, "成员" its members, "玩玩" the games
// page. Its circle is the one the feed read last; once the feed has a first page the settings
// button opens the circle's settings with it, and while the server refuses one it is gone.
class CreatedCircleHomeViewController : public CircleHomeContainer
{
    Q_OBJECT
public:
    explicit CreatedCircleHomeViewController(QWidget* parent = nullptr);

    // The feed built a new circle from a first page and set it here.
    void getCircleSuccess();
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

    QPointer<ViewController> m_member;
    QPointer<ViewController> m_entertainment;
};
