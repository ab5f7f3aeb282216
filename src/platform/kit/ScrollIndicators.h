#pragma once

#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QPropertyAnimation;
class ScrollView;

// The thin bars along the right and bottom edges of a scroll view that show which part of the
// content is in view and how much there is. They appear while the content moves and fade out
// a moment after it rests; a bar shows only along an axis the content can move on. They lie over
// the content and never take a touch.
class ScrollIndicators : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    // Where the content stands: its offset, the offsets it may rest at, and the visible area
    // (in the widget the bars lie over).
    struct Position {
        QPointF offset;
        QPointF minimum;
        QPointF maximum;
        QRect viewport;
    };

    explicit ScrollIndicators(ScrollView* view);
    // Over a scroll area of Qt's own (a text or web view): it reads the area's scroll bars, shows
    // when they move and lies over the viewport.
    explicit ScrollIndicators(QAbstractScrollArea* area);

    static constexpr int thickness = 3;
    static constexpr int edgeGap = 2;
    static constexpr int minimumLength = 36;
    // How long the bars stay once the content rests, then how long they take to fade.
    static constexpr int lingerMs = 500;
    static constexpr int fadeMs = 250;

    bool showsVertical() const { return m_showsVertical; }
    void setShowsVertical(bool shows);
    bool showsHorizontal() const { return m_showsHorizontal; }
    void setShowsHorizontal(bool shows);

    // The bars' rectangles in the view now; empty where that bar is off or has nothing to show.
    QRect verticalBar() const;
    QRect horizontalBar() const;

    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    // The content moved: the bars show at once, and fade after a while unless held.
    void contentMoved();
    // Held while a finger is on the content: the bars do not fade until it lifts and the content
    // comes to rest.
    void setHeld(bool held);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScrollIndicators(QWidget* host, std::function<Position()> position);
    void fadeOut();
    bool verticalBarShown() const;
    bool horizontalBarShown() const;

    std::function<Position()> m_position;
    bool m_showsVertical = true;
    bool m_showsHorizontal = true;
    bool m_held = false;
    qreal m_opacity = 0;
    QTimer m_linger;
    QPropertyAnimation* m_fade = nullptr;
};
