#pragma once

#include "community/rules/Circle.h"
#include "ui/QuenvarBaseViewController.h"

class Button;

// A circle's games page ("玩玩"), the third child of both circle homes. It holds the compare game
// "比一比" only and asks the server for nothing.
class CreatedCircleHomeEntertainmentViewController : public QuenvarBaseViewController
{
    Q_OBJECT
    // The home hands over the circle its feed read last; the games play with it.
    Q_PROPERTY(QVariantMap circle READ circleDic WRITE setCircleDic)
    // Whether the circle can be played in: not while the server shows no such circle.
    Q_PROPERTY(bool circleOnServer READ isPlayable WRITE setPlayable)
public:
    explicit CreatedCircleHomeEntertainmentViewController(const Circle& circle, QWidget* parent = nullptr);

    void viewDidLoad() override;
    const Circle& circle() const { return m_circle; }
    QVariantMap circleDic() const { return m_circle.toDic(); }
    void setCircleDic(const QVariantMap& circle) { m_circle = Circle(circle); }
    Button* compareButton() const { return m_compareButton; }
    bool isPlayable() const { return m_playable; }
    void setPlayable(bool playable);

    // Opens the compare game of the page's circle.
    void compare();

private:
    Circle m_circle;
    Button* m_compareButton = nullptr;
    bool m_playable = true;
};
