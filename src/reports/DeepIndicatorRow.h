#pragma once

#include <QStringList>
#include <QWidget>

class ImageView;

// One scale of the deep assessment's fat section: a title, a coloured scale with a caption per
// level, and a pointer over the scale at the level's end: left and purple for low, centred and
// green for standard, right and orange for high. The pointer stands untinted in the middle until
// a level is set.
class DeepIndicatorRow : public QWidget
{
    Q_OBJECT
public:
    // The row's frame is the 30-point line of the title; pointer and captions reach outside it.
    DeepIndicatorRow(const QString& title, const QStringList& captions, const QRect& frame, QWidget* parent);

    void setType(int type);

    ImageView* scale() const { return m_scale; }
    ImageView* pointer() const { return m_pointer; }

private:
    ImageView* m_scale = nullptr;
    ImageView* m_pointer = nullptr;
};
