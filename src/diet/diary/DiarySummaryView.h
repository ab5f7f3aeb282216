#pragma once

#include <QVariantMap>
#include <QWidget>

class FillBarView;
class ImageView;
class Label;
class QLabel;

// The head of the diary day: the verdict badge, the bar from red through yellow to green with
// the marker carrying what may still be eaten, the food it equals, and basic burn - intake +
// exercise with the three numbers in the user's energy unit.
class DiarySummaryView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int height = 225;

    explicit DiarySummaryView(QWidget* parent = nullptr);
    void showDay(const QVariantMap& day);

private:
    Label* m_badge;
    FillBarView* m_fill;
    ImageView* m_marker;
    QLabel* m_markerNumber;
    QLabel* m_foodLine;
    ImageView* m_foodPicture;
    QLabel* m_daily;
    QLabel* m_intake;
    QLabel* m_consume;
};
