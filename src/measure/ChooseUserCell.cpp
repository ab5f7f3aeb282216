#include "measure/ChooseUserCell.h"

#include "people/rules/CommonHelpProfile.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

ChooseUserCell::ChooseUserCell(QWidget* parent) : TableViewCell(Style::Default, QStringLiteral("ChooseUserCell"), parent)
{
    setObjectName(QStringLiteral("ChooseUserCell"));
    setStyleSheet(QStringLiteral("ChooseUserCell { background: transparent; }"));
    QWidget* content = contentView();
    m_head = CommonHelp::createImageViewWithFrame(QRectF(32.5, 10, 35, 35), QString(), content);
    m_head->setObjectName(QStringLiteral("headImageView"));
    m_head->setCornerRadius(35 / 2.0);
    m_head->setMasksToBounds(true);
    m_head->setContentMode(ImageView::ContentMode::AspectFit);
    m_name = CommonHelp::createLabelWithFrame(QRectF(0, 50, 100, 15), QString(), Qt::black, AppFont::font(12), content);
    m_name->setObjectName(QStringLiteral("nameLabel"));
    m_name->setAlignment(Qt::AlignCenter);
}

void ChooseUserCell::showHeadImage(ImageView* view, const QVariantMap& user)
{
    const QString avatar = user.value(QStringLiteral("avatar")).toString();
    if (avatar.endsWith(QLatin1String("png")) || avatar.endsWith(QLatin1String("jpg"))) {
        view->setImageWithURL(QUrl(avatar), ImageLibrary::imageNamed(QStringLiteral("common_load_Default.png")),
                              ImageDownloader::Options(ImageDownloader::RetryFailed | ImageDownloader::RefreshCached));
        return;
    }
    const bool male = NumberText::intValue(user.value(QStringLiteral("gender"))) == 1;
    view->setImage(ImageLibrary::imageNamed(male ? QStringLiteral("common_headPortrait_male.png")
                                                 : QStringLiteral("common_headPortrait_female.png")));
}

void ChooseUserCell::setOneUser(const QVariantMap& user)
{
    m_oneUser = user;
    showHeadImage(m_head, user);
    m_name->setText(CommonHelp::getNickName(user));
}
