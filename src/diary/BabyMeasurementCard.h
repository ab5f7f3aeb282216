#pragma once

#include <QVariantMap>
#include <QWidget>

// A baby's measurement in place of the report: a small card with the baby's picture and name,
// its month age, height and weight, over a clear backdrop that covers the whole screen; a tap
// anywhere closes it.
class BabyMeasurementCard : public QWidget
{
    Q_OBJECT
public:
    BabyMeasurementCard(const QVariantMap& measurement, const QVariantMap& currentUser, QWidget* cover);

    // "年龄：N个月", "不足1个月" for a baby not a month old yet.
    static QString ageText(const QString& birthday, const QString& today);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
