#pragma once

#include "community/circles/JoinTheCircleViewControllerDelegate.h"
#include "community/rules/Circle.h"
#include "platform/kit/DelegatePointer.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

class Switch;

// Joining an institution circle: the circle's premise and the permissions it asks the joiner to
// open, each with a switch, then "申请加入". A free circle opens its home at once; for any other
// the list the user came from is told that a request was sent.
class JoinTheCircleViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit JoinTheCircleViewController(QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }
    // The permission entries ("flag", "name", "value") of the joining premise.
    void setUserPurviewArray(const QVariantList& entries) { m_userPurviewArray = entries; }
    void setJoinTheCircleViewControllerDelegate(JoinTheCircleViewControllerDelegate* delegate) { m_delegate = delegate; }

    void viewDidLoad() override;

private:
    void joinCircle();
    void joined();

    Circle m_circle;
    QVariantList m_userPurviewArray;
    DelegatePointer<JoinTheCircleViewControllerDelegate> m_delegate;
    QList<Switch*> m_switches;
    RequestGuard m_request{this};
};
