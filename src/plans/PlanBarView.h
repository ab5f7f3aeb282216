#pragma once

#include <QImage>
#include <QWidget>

// A bar of the calorie contrast: its picture stretched to any height with the corners kept
// (caps of half the picture's width and height).
class PlanBarView : public QWidget
{
    Q_OBJECT
public:
    PlanBarView(const QImage& picture, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
