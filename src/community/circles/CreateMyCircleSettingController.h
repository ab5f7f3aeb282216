#pragma once

#include "community/rules/Circle.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QList>
#include <QVariantList>

class Button;
class QLabel;
class Switch;

// The settings of a circle a user made: its details (where its maker edits it), what the user
// opens to the circle, and the way in or out: a newcomer joins with the permissions he chose, a
// member leaves, the maker deletes the circle. A member's page follows the circle's state
// (CircleStates): once he is out of it, or it is gone, nothing on it changes or leaves the circle.
class CreateMyCircleSettingController : public QuenvarBaseViewController
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap circle READ circleDic)
public:
    explicit CreateMyCircleSettingController(QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }
    QVariantMap circleDic() const { return m_circle.toDic(); }

    void viewDidLoad() override;

    Button* actionButton() const { return m_actionButton; }
    // Why nothing on the page acts on the circle any more; hidden while something does.
    QLabel* stateLabel() const { return m_stateLabel; }
    QList<Switch*> purviewSwitches() const { return m_switches; }
    bool isBusy() const { return m_request.isBusy(); }

private:
    bool isMaker() const { return m_circle.manageFlag() == 1; }
    bool isMember() const { return m_circle.circleStatus() == 4; }
    void loadPurviews();
    void showPurviews(const QVariantList& entries, const QVariantList& values);
    void changePurview();
    QVariantMap chosenPurviews() const;
    // Puts the switches back to what the server last took.
    void showAcceptedPurviews();
    void followState();
    void openDetails();
    void showTitle();
    void takeInEdit();
    void join();
    void joined();
    void askToExit();
    void askToDelete();
    void deleteCircle();

    Circle m_circle;
    QLabel* m_title = nullptr;
    RequestGuard m_request{this};
    QVariantList m_entries;
    QList<Switch*> m_switches;
    // What the server last took of the switches, by flag: a refused change shows as not made.
    QVariantMap m_acceptedPurviews;
    // Opened by one in the circle (its maker or a member), as against one who may join it.
    bool m_openedInside = false;
    QWidget* m_purviewBox = nullptr;
    Button* m_actionButton = nullptr;
    QLabel* m_stateLabel = nullptr;
};
