#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantList>

class ShowRemindUserButton;

// A row of up to five reminded people on the publish screen, one ShowRemindUserButton each.
class ShowRemindUsersCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int perRow = 5;
    static constexpr int firstTag = 270;

    explicit ShowRemindUsersCell(QWidget* parent = nullptr);
    void setOneRowUsers(const QVariantList& people);
    // The person buttons left to right (tags 270 to 274).
    ShowRemindUserButton* button(int index) const;
};
