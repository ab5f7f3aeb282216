#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// A count on a coloured round badge. It is a circle for one or two digits and widens into a
// pill for longer counts, so "100" shows whole. It widens away from its fixed edge: by default
// its right edge stays where the owner put it, as badges sit at the end of a row.
class BadgeView : public QWidget
{
    Q_OBJECT
public:
    enum class FixedEdge { Right, Left };

    BadgeView(const QColor& fill, const QFont& font, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QLabel* label() const { return m_label; }
    void setFixedEdge(FixedEdge edge) { m_fixedEdge = edge; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();

    QColor m_fill;
    QLabel* m_label;
    FixedEdge m_fixedEdge = FixedEdge::Right;
};
