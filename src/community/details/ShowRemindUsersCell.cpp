#include "community/details/ShowRemindUsersCell.h"

#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>
#include <QVariantMap>

ShowRemindUsersCell::ShowRemindUsersCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("ShowRemindUsersCell"), parent)
{
    for (int i = 0; i < perRow; ++i) {
        auto* person = new QWidget(contentView());
        person->setObjectName(QStringLiteral("remindUser%1").arg(firstTag + i));
        person->setGeometry(20 + 55 * i, 0, 55, 60);
        auto* head = new ImageView(QImage(), person);
        head->setObjectName(QStringLiteral("head"));
        head->setGeometry(12, 5, 30, 30);
        head->setCornerRadius(15);
        head->setMasksToBounds(true);
        head->setContentMode(ImageView::ContentMode::AspectFill);
        QLabel* name = CommonHelp::createLabelWithFrame(QRectF(0, 35, 55, 20), QString(), Qt::black, AppFont::font(10), person);
        name->setObjectName(QStringLiteral("name"));
        name->setAlignment(Qt::AlignCenter);
    }
}

void ShowRemindUsersCell::setOneRowUsers(const QVariantList& people)
{
    for (int i = 0; i < perRow; ++i) {
        auto* person = contentView()->findChild<QWidget*>(QStringLiteral("remindUser%1").arg(firstTag + i));
        person->setVisible(i < people.size());
        if (i >= people.size())
            continue;
        const QVariantMap record = people.at(i).toMap();
        person->findChild<ImageView*>(QStringLiteral("head"))
            ->setImageWithURL(QUrl(record.value(QStringLiteral("avatar")).toString()),
                              ImageLibrary::imageNamed(QStringLiteral("common_load_Default.png")));
        person->findChild<QLabel*>(QStringLiteral("name"))->setText(record.value(QStringLiteral("account_name")).toString());
    }
}
