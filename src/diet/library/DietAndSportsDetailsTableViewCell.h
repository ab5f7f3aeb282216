#pragma once

#include "platform/kit/TableViewCell.h"

#include <QPointer>

class ImageView;
class TableView;

// A row of the record page's nutrition table: the element's name and its value.
class DietAndSportsDetailsTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("DietAndSportsDetails"); }

    explicit DietAndSportsDetailsTableViewCell(TableView* table);

    ImageView* gradeImageView() const { return m_gradeImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* foodEnergyLabel() const { return m_foodEnergyLabel; }
    TableView* tableView() const { return m_tableView; }

private:
    ImageView* m_gradeImageView;
    QLabel* m_nameLabel;
    QLabel* m_foodEnergyLabel;
    QPointer<TableView> m_tableView;
};
