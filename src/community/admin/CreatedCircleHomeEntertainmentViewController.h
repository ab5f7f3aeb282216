#pragma once

#include "community/rules/Circle.h"
#include "ui/QuenvarBaseViewController.h"

class Button;

// A circle's games page ("玩玩"), the third child of both circle homes. It holds the compare game
// "比一比" only and asks the server for nothing.
class CreatedCircleHomeEntertainmentViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit CreatedCircleHomeEntertainmentViewController(const Circle& circle, QWidget* parent = nullptr);

    void viewDidLoad() override;
    const Circle& circle() const { return m_circle; }
    Button* compareButton() const { return m_compareButton; }

    // Opens the compare game of the page's circle.
    void compare();

private:
    Circle m_circle;
    Button* m_compareButton = nullptr;
};
