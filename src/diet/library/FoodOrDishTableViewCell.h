#pragma once

#include "platform/kit/TableViewCell.h"

class ImageView;
class LinkLabel;

// A food or dish in a library list: its health light, round picture, name and energy per
// reference amount.
class FoodOrDishTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("FoodOrDishTableViewCell"); }
    FoodOrDishTableViewCell();

    ImageView* healthTypeImageView() const { return m_healthTypeImageView; }
    ImageView* foodOrDishImageView() const { return m_foodOrDishImageView; }
    QLabel* foodOrDishNameLabel() const { return m_foodOrDishNameLabel; }
    LinkLabel* foodOrDishEnergyLabel() const { return m_foodOrDishEnergyLabel; }

private:
    ImageView* m_healthTypeImageView;
    ImageView* m_foodOrDishImageView;
    QLabel* m_foodOrDishNameLabel;
    LinkLabel* m_foodOrDishEnergyLabel;
};
