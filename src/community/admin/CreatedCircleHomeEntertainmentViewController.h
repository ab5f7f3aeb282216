#pragma once

#include "community/rules/Circle.h"
#include "ui/QuenvarBaseViewController.h"

class Button;
class RequestFailView;

// A circle's games page ("玩玩"), the third child of both circle homes. It holds the compare game
// "比一比" only and asks the server for nothing. A circle the server no longer shows is covered
// with the failure panel and the server's words.
class CreatedCircleHomeEntertainmentViewController : public QuenvarBaseViewController
{
    Q_OBJECT
    // The home hands over the circle its feed read last; the games play with it.
    Q_PROPERTY(QVariantMap circle READ circleDic WRITE setCircleDic)
    // Why the server no longer shows the circle, handed over before circleOnServer turns false.
    Q_PROPERTY(QString circleRefusal READ circleRefusal WRITE setCircleRefusal)
    // Whether the circle can be played in: not while the server shows no such circle.
    Q_PROPERTY(bool circleOnServer READ isPlayable WRITE setPlayable)
public:
    explicit CreatedCircleHomeEntertainmentViewController(const Circle& circle, QWidget* parent = nullptr);

    void viewDidLoad() override;
    const Circle& circle() const { return m_circle; }
    QVariantMap circleDic() const { return m_circle.toDic(); }
    void setCircleDic(const QVariantMap& circle) { m_circle = Circle(circle); }
    Button* compareButton() const { return m_compareButton; }
    RequestFailView* requestFailView() const { return m_requestFailView; }
    bool isPlayable() const { return m_playable; }
    void setPlayable(bool playable);
    const QString& circleRefusal() const { return m_circleRefusal; }
    void setCircleRefusal(const QString& failure) { m_circleRefusal = failure; }

    // Opens the compare game of the page's circle.
    void compare();

signals:
    // The panel's "重新加载" over a circle the server would not show: the home reads it again.
    void circleReadAgainAsked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPlayable();

    Circle m_circle;
    Button* m_compareButton = nullptr;
    RequestFailView* m_requestFailView = nullptr;
    bool m_playable = true;
    QString m_circleRefusal;
};
