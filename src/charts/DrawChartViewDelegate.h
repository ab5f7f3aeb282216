#pragma once

#include <QVariantMap>

class Button;

// The screen hears of a selected point of a page: the point, its button and its index in the
// page's window. One call per indicator, so a page never needs to know which panel it is on.
class DrawChartViewDelegate
{
public:
    virtual ~DrawChartViewDelegate() = default;
    virtual void changeWeightDateAndValueLabel(const QVariantMap& point, Button* button, int index) {}
    virtual void changeBMIDateAndValueLabel(const QVariantMap& point, Button* button, int index) {}
    virtual void changeFatRateDateAndValueLabel(const QVariantMap& point, Button* button, int index) {}
};
