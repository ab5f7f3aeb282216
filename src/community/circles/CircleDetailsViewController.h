#pragma once

#include "community/circles/CircleDetailsViewControllerDelegate.h"
#include "community/rules/Circle.h"
#include "platform/kit/DelegatePointer.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QPointer>

class Button;

// An institution circle's details: its head, name and code, members, slogan and contact, the chat
// with whoever answers for the circle, and for a member the way out of the circle. A quit is
// told to the screen that opened the page.
class CircleDetailsViewController : public QuenvarBaseViewController
{
    Q_OBJECT
    // The circle as the pages opened with it read it.
    Q_PROPERTY(QVariantMap circle READ circleDic)
public:
    explicit CircleDetailsViewController(QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }
    QVariantMap circleDic() const { return m_circle.toDic(); }
    void setCircleDetailsViewControllerDelegate(CircleDetailsViewControllerDelegate* delegate) { m_delegate = delegate; }

    void viewDidLoad() override;

private:
    void askToExit();
    void exitCircle();
    void exitSucceeded();

    Circle m_circle;
    DelegatePointer<CircleDetailsViewControllerDelegate> m_delegate;
    RequestGuard m_request{this};
};
