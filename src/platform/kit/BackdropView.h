#pragma once

#include "platform/kit/TouchCancellable.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

// A dim cover over the whole window, bars included, holding one card. It takes every tap off
// the screens beneath; a tap on the dim part (outside the card) reports tappedOutside and, when
// asked, dismisses the backdrop. The card rises from the bottom edge (bottom cards) or fades in
// (centred cards) in 0.25 s. A centred card rises above the on-screen keyboard its fields bring up.
class BackdropView : public QWidget, public TouchCancellable
{
    Q_OBJECT
public:
    enum class CardPosition {
        Centre,  // centred in the window
        Bottom,  // on the bottom edge, full width or as wide as the card
        AsPlaced // where the card's own geometry puts it
    };

    // Takes ownership of the card.
    explicit BackdropView(QWidget* card, CardPosition position = CardPosition::Centre);

    QWidget* card() const { return m_card; }
    CardPosition cardPosition() const { return m_position; }
    QColor dimColor() const { return m_dim; }
    void setDimColor(const QColor& color);
    bool dismissesOnTapOutside() const { return m_dismissOnTap; }
    void setDismissesOnTapOutside(bool dismisses) { m_dismissOnTap = dismisses; }

    // Lays the backdrop over the key window's top layer and lifts the card in.
    void show();
    // Lowers the card away, then removes and deletes the backdrop; `completion` runs at the end.
    void dismiss(bool animated = true, std::function<void()> completion = nullptr);
    bool isDismissing() const { return m_dismissing; }

    // The card's frame at rest.
    QRect cardRestingFrame() const;

    static QList<BackdropView*> shownBackdrops();

    static constexpr int liftDuration = 250;  // milliseconds

signals:
    void tappedOutside();
    void dismissed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void touchCancelled() override { m_pressedOutside = false; }
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_card;
    QPointer<QObject> m_keyboardClearance;
    CardPosition m_position;
    QColor m_dim;
    bool m_dismissOnTap = false;
    bool m_dismissing = false;
    bool m_pressedOutside = false;
    // From show() to the first press on the backdrop: the opening tap's remains are dropped.
    bool m_awaitingPress = false;
    void stopAwaitingPress();
};
