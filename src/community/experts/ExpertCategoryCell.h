#pragma once

#include "platform/kit/TableViewCell.h"

class ImageView;
class QLabel;

// A row of the expert categories' drop-down: the category's badge and its name, the chosen one
// in the theme colour, the others white.
class ExpertCategoryCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString reuseIdentifier = QStringLiteral("addlistview");

    explicit ExpertCategoryCell(QWidget* parent = nullptr);
    void setCategory(int number, bool chosen);
    QLabel* nameLabel() const { return m_name; }

private:
    ImageView* m_badge;
    QLabel* m_name;
};
