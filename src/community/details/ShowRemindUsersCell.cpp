#include "community/details/ShowRemindUsersCell.h"

#include "community/ShowRemindUserButton.h"
#include "ui/ZazAzozuvTool.h"

#include <QVariantMap>

ShowRemindUsersCell::ShowRemindUsersCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("ShowRemindUsersCell"), parent)
{
    for (int i = 0; i < perRow; ++i) {
        auto* person = new ShowRemindUserButton(contentView());
        person->setObjectName(QStringLiteral("remindUser%1").arg(firstTag + i));
        person->setTag(firstTag + i);
        person->setGeometry(20 + 55 * i, 0, 55, 60);
    }
}

ShowRemindUserButton* ShowRemindUsersCell::button(int index) const
{
    return contentView()->findChild<ShowRemindUserButton*>(QStringLiteral("remindUser%1").arg(firstTag + index));
}

void ShowRemindUsersCell::setOneRowUsers(const QVariantList& people)
{
    for (int i = 0; i < perRow; ++i) {
        ShowRemindUserButton* person = button(i);
        person->setVisible(i < people.size());
        if (i >= people.size())
            continue;
        const QVariantMap record = people.at(i).toMap();
        person->setImageWithUrl(record.value(QStringLiteral("avatar")).toString());
        person->setTitle(ZazAzozuvTool::getRemarkWithUserId(record.value(QStringLiteral("user_id")),
                                                            record.value(QStringLiteral("account_name")).toString()));
    }
}
