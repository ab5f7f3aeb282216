#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class QLabel;
class TextField;

// A row of the nutrient page: the nutrient's name, its value field and its unit. The field takes
// a decimal number; a leading point or a second point is taken off again by the next key.
class FillInComponentCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit FillInComponentCell(const QString& reuseIdentifier);

    void setOneNutrientComponent(const QVariantMap& record, int row);
    int row() const { return m_row; }
    TextField* valueTextField() const { return m_valueField; }

signals:
    void valueEdited(int row, const QString& value);
    void beganEditing(int row);

private:
    bool admitsKey(const QString& typed);

    QLabel* m_nameLabel;
    TextField* m_valueField;
    QLabel* m_unitLabel;
    int m_row = -1;
};
