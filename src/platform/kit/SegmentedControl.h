#pragma once

#include "platform/kit/TouchCancellable.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

// A row of equally wide segments with one selected, drawn in the tint colour. A tap that lands
// and lifts on another segment selects it and reports valueChanged; setting the selection from
// code reports nothing. Fits on a navigation bar as a title view.
class SegmentedControl : public QWidget, public TouchCancellable
{
    Q_OBJECT
public:
    explicit SegmentedControl(const QStringList& items = {}, QWidget* parent = nullptr);

    int numberOfSegments() const { return int(m_titles.size()); }
    QString titleForSegment(int index) const { return m_titles.value(index); }
    void setTitleForSegment(const QString& title, int index);
    void insertSegment(const QString& title, int index);
    void removeAllSegments();

    // -1 when none is selected.
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);

    // Unless a tint was set, the control takes the theme's tint and follows it; on a navigation
    // bar it takes the bar's title colour as its tint and the bar's colour for the chosen title.
    QColor tintColor() const;
    void setTintColor(const QColor& color);
    bool isSegmentEnabled(int index) const { return !m_disabled.contains(index); }
    void setEnabledForSegment(bool enabled, int index);

    QRect segmentRect(int index) const;
    int segmentAt(const QPoint& point) const;

    QSize sizeHint() const override;

signals:
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchCancelled() override;

private:
    QStringList m_titles;
    QList<int> m_disabled;
    int m_selected = -1;
    int m_pressed = -1;
    QColor m_tint;
    bool m_tintSet = false;
    bool isOnNavigationBar() const;
};
