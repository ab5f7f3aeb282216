#include "community/experts/ClubExpertIndexTableViewCell.h"

#include "community/experts/ExpertText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

namespace {

const char* const kExpertBackPicture = "zazAzozuv_main_0";
const char* const kExpertDefaultHead = "zazAzozuv_common_headPortrait_default_55.png";

} // namespace

ClubExpertIndexTableViewCell::ClubExpertIndexTableViewCell(QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectable(true);
    QWidget* content = contentView();
    m_backImageView = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 320, 120), QString(), content);
    m_backImageView->setObjectName(QStringLiteral("backImageView"));
    m_headPortraitImageView = CommonHelp::createImageViewWithFrame(QRectF(15, 90, 50, 50), QString(), content);
    m_headPortraitImageView->setObjectName(QStringLiteral("headPortraitImageView"));
    m_headPortraitImageView->setCornerRadius(25);
    m_headPortraitImageView->setMasksToBounds(true);
    m_clubExpertNameLabel = CommonHelp::createLabelWithFrame(QRectF(80, 90, 180, 30), QString(), Qt::white, AppFont::font(15), content);
    m_clubExpertNameLabel->setObjectName(QStringLiteral("clubExpertNameLabel"));
    CommonHelp::createImageViewWithFrame(QRectF(80, 125, 20, 20), QStringLiteral("zazAzozuv_common_reviewSignGray.png"), content);
    m_topicIconLabel = CommonHelp::createLabelWithFrame(QRectF(105, 125, 40, 20), QString(), Qt::black, AppFont::font(12), content);
    m_topicIconLabel->setObjectName(QStringLiteral("topicIconLabel"));
    CommonHelp::createImageViewWithFrame(QRectF(150, 126, 18, 18), QStringLiteral("zazAzozuv_common_sentiment.png"), content);
    m_memberIconLabel = CommonHelp::createLabelWithFrame(QRectF(175, 125, 40, 20), QString(), Qt::black, AppFont::font(12), content);
    m_memberIconLabel->setObjectName(QStringLiteral("memberIconLabel"));
    m_contactButton = CommonHelp::createButtonWithFrameAndImageName(QRectF(220, 125, 100, 24),
                                                                    QStringLiteral("zazAzozuv_common_contactWithMe.png"),
                                                                    nullptr, nullptr, content);
    m_contactButton->setObjectName(QStringLiteral("contactButton"));
    for (QWidget* part : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part != m_contactButton)
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ClubExpertIndexTableViewCell::setHeader(const ExpertTopicHeader& header)
{
    const QImage back = ImageLibrary::imageNamed(QString::fromLatin1(kExpertBackPicture));
    const QImage head = ImageLibrary::imageNamed(QString::fromLatin1(kExpertDefaultHead));
    m_backImageView->setImage(back);
    m_headPortraitImageView->setImage(head);
    m_clubExpertNameLabel->setText(header.shownName());
    m_topicIconLabel->setText(header.shownTopicCount());
    m_memberIconLabel->setText(header.shownFansCount());
    if (!header.filled)
        return;
    if (!header.backImage.isEmpty())
        ExpertText::loadPicture(m_backImageView, header.backImage, back);
    if (!header.avatar.isEmpty())
        ExpertText::loadPicture(m_headPortraitImageView, header.avatar, head);
}
