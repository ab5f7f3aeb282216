#pragma once

#include "community/circles/CircleHomeContainer.h"

#include <QPointer>

// The home of a circle made by a user: "圈子" its topic feed, "成员" its members, "玩玩" the games
// page. Its circle is the one the feed read last; once the feed has a first page the settings
// button opens the circle's settings with it.
class CreatedCircleHomeViewController : public CircleHomeContainer
{
    Q_OBJECT
public:
    explicit CreatedCircleHomeViewController(QWidget* parent = nullptr);

    // The feed built a new circle from a first page and set it here.
    void getCircleSuccess();
    // The server showed no first page of the circle: its games are not offered.
    void getCircleRefused();
    ViewController* member() const { return m_member; }
    ViewController* entertainment() const { return m_entertainment; }

protected:
    QStringList segmentTitles() const override;
    QList<ViewController*> createChildViewControllers() override;
    void styleSegmentedControl(SegmentedControl* control) override;

private:
    void set();

    QPointer<ViewController> m_member;
    QPointer<ViewController> m_entertainment;
};
