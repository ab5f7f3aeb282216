#include "community/details/RemindUserSeeCell.h"

#include "community/rules/RemindPeopleList.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/GenderHead.h"
#include "ui/ImageLibrary.h"
#include "ui/ZazAzozuvTool.h"

#include <QLabel>

RemindUserSeeCell::RemindUserSeeCell(QWidget* parent)
    : TableViewCell(Style::Default, QStringLiteral("RemindUserSeeCell"), parent)
{
    m_avatar = new ImageView(QImage(), contentView());
    m_avatar->setGeometry(30, 5, 40, 40);
    m_avatar->setCornerRadius(20);
    m_avatar->setMasksToBounds(true);
    m_name = CommonHelp::createLabelWithFrame(QRectF(80, 0, 190, 50), QString(), QColor(128, 128, 128),
                                              AppFont::font(15), contentView());
    m_name->setObjectName(QStringLiteral("remindPersonName"));
    m_tick = new ImageView(QImage(), contentView());
    m_tick->setObjectName(QStringLiteral("remindPersonTick"));
    m_tick->setGeometry(270, 14, 22, 22);
}

void RemindUserSeeCell::setOnePserson(const QVariantMap& person)
{
    // Someone without a head picture of his own shows the default head of his gender, as he does
    // on posts and in the relation lists.
    const QString avatar = person.value(QStringLiteral("avatar")).toString();
    const QString placeholder = avatar.isEmpty() ? GenderHead::imageName(person.value(QStringLiteral("gender")).toInt())
                                                 : QStringLiteral("zazAzozuv_common_headPortrait_default_55.png");
    m_avatar->setImageWithURL(QUrl(avatar), ImageLibrary::imageNamed(placeholder),
                              ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    m_name->setText(ZazAzozuvTool::getRemarkWithUserId(person.value(QStringLiteral("user_id")),
                                                       person.value(QStringLiteral("account_name")).toString()));
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText,
                     RemindPeopleList::isMember(person) ? QColor(128, 128, 128) : QColor(191, 192, 191));
    m_name->setPalette(palette);
    m_tick->setImage(ImageLibrary::imageNamed(RemindPeopleList::isChosen(person) ? QStringLiteral("common_selected.png")
                                                                                 : QStringLiteral("common_notSelected.png")));
}
