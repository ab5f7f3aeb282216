#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class ImageView;
class QLabel;

// A reading waiting for an owner in the stored-readings chooser: tick, weight and date.
class ChooseDatasCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ChooseDatasCell(QWidget* parent = nullptr);

    QVariantMap oneMeasurement() const { return m_oneMeasurement; }
    void setOneMeasurement(const QVariantMap& entry);

protected:
    // The chooser's lists have no separator lines.
    void paintEvent(QPaintEvent*) override {}

private:
    QVariantMap m_oneMeasurement;
    ImageView* m_tick;
    QLabel* m_weight;
    QLabel* m_date;
};
