#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantList>

// A row of up to five reminded people on the publish screen: head image and name each.
class ShowRemindUsersCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int perRow = 5;
    static constexpr int firstTag = 270;

    explicit ShowRemindUsersCell(QWidget* parent = nullptr);
    void setOneRowUsers(const QVariantList& people);
};
