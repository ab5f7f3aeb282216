#include "community/experts/AddHealthExpertsViewCell.h"

#include "community/experts/ExpertText.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/ScoreBarView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

namespace {

Button* roundedButton(const QString& title, const QColor& colour, const QRectF& frame, QWidget* parent)
{
    Button* button = CommonHelp::createButtonWithFrameAndTitle(frame, title, QString(), nullptr, nullptr, parent);
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(15));
    button->setBackgroundColor(colour);
    button->setCornerRadius(6);
    return button;
}

ImageView* roundImage(const QRectF& frame, QWidget* parent)
{
    ImageView* view = CommonHelp::createImageViewWithFrame(frame, QString(), parent);
    view->setCornerRadius(frame.height() / 2);
    view->setMasksToBounds(true);
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

} // namespace

AddHealthExpertsViewCell::AddHealthExpertsViewCell(QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectable(false);
    QWidget* content = contentView();
    m_headPortraitImageView = roundImage(QRectF(15, 10, 50, 50), content);
    m_headPortraitImageView->setObjectName(QStringLiteral("headPortraitImageView"));
    m_headIndexImageView = roundImage(QRectF(50, 45, 18, 18), content);
    m_headIndexImageView->setObjectName(QStringLiteral("headIndexImageView"));
    m_circleNameLabel = CommonHelp::createLabelWithFrame(QRectF(80, 15, 170, 20), QString(), Qt::black,
                                                         AppFont::font(15), content);
    m_circleNameLabel->setObjectName(QStringLiteral("circleNameLabel"));
    m_star = ExpertText::starBar(6, QRectF(80, 40, 63, 10), content);
    m_star->setObjectName(QStringLiteral("star"));
    m_popularNumLabel = CommonHelp::createLabelWithFrame(QRectF(80, 60, 170, 12), QString(), Qt::black,
                                                         AppFont::font(12), content);
    m_popularNumLabel->setObjectName(QStringLiteral("popularNumLabel"));
    m_addButton = roundedButton(QStringLiteral("关注"), followColour(), QRectF(230, 15, 80, 20), content);
    m_addButton->setObjectName(QStringLiteral("addButton"));
    m_detailsButton = roundedButton(QStringLiteral("详情"), QColor(178, 201, 75), QRectF(230, 40, 80, 20), content);
    m_detailsButton->setObjectName(QStringLiteral("detailsButton"));
    m_circleExplainLabel = ExpertText::spacedLabel(QRectF(20, 77, 280, 40), 12, content);
    m_circleExplainLabel->setObjectName(QStringLiteral("circleExplainLabel"));
    for (QWidget* part : {static_cast<QWidget*>(m_circleNameLabel), static_cast<QWidget*>(m_popularNumLabel)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor AddHealthExpertsViewCell::followColour()
{
    return QColor(255, 93, 105);
}

QColor AddHealthExpertsViewCell::unfollowColour()
{
    return QColor(193, 193, 193);
}

void AddHealthExpertsViewCell::showFollowing(bool following)
{
    m_addButton->setTitle(following ? QStringLiteral("取消关注") : QStringLiteral("关注"));
    m_addButton->setBackgroundColor(following ? unfollowColour() : followColour());
}

void AddHealthExpertsViewCell::fillWithExpert(const QVariantMap& entry, bool following)
{
    const QImage head = ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_55"));
    m_headPortraitImageView->setImage(head);
    if (entry.contains(QStringLiteral("avatar")))
        ExpertText::loadPicture(m_headPortraitImageView, ServerValueReader::textFrom(entry, "avatar"), head);
    m_headIndexImageView->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_addCircleHealthExperts_1")));
    m_circleNameLabel->setText(ServerValueReader::textFrom(entry, "account_name"));
    m_star->setScore(ExpertText::tenthsOf(entry, "star_rating"), true);
    m_popularNumLabel->setText(ExpertText::fromInstitution(entry));
    m_circleExplainLabel->setText(ExpertText::certificateAndExperience(entry));
    showFollowing(following);
}
