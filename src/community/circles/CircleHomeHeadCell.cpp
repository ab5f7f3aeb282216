#include "community/circles/CircleHomeHeadCell.h"

#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/ZazAzozuvTool.h"

#include <QLabel>
#include <QUrl>

namespace {

QLabel* headCountLabel(const QRectF& frame, QWidget* parent, const QString& name)
{
    QLabel* label = CommonHelp::createLabelWithFrame(frame, QString(), Qt::white, AppFont::font(12), parent);
    label->setObjectName(name);
    return label;
}

} // namespace

CircleHomeHeadCell::CircleHomeHeadCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    QWidget* content = contentView();
    m_backImageView = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 320, rowHeight), QString(), content);
    m_backImageView->setObjectName(QStringLiteral("circleBackImage"));
    m_backImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_backImageView->setMasksToBounds(true);
    // A dark band keeps the white texts readable on any picture; the texts stay left of where the
    // publish button rests.
    QWidget* band = CommonHelp::createViewWithFrame(QRectF(0, 95, 320, 85), QColor(0, 0, 0, 90), content);
    band->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_headImageView = CommonHelp::createImageViewWithFrame(QRectF(15, 105, 65, 65), QString(), content);
    m_headImageView->setObjectName(QStringLiteral("circleHeadImage"));
    m_headImageView->setCornerRadius(32.5);
    m_headImageView->setMasksToBounds(true);
    m_headImageView->setBorderWidth(2);
    m_headImageView->setBorderColor(Qt::white);
    m_headImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_nameLabel = CommonHelp::createLabelWithFrame(QRectF(90, 112, 130, 20), QString(), Qt::white, AppFont::font(15),
                                                   content);
    m_nameLabel->setObjectName(QStringLiteral("circleHeadName"));
    CommonHelp::createLabelWithFrame(QRectF(90, 142, 26, 18), QStringLiteral("话题"), Qt::white, AppFont::font(12),
                                     content);
    m_topicCountLabel = headCountLabel(QRectF(116, 142, 38, 18), content, QStringLiteral("circleTopicCount"));
    CommonHelp::createLabelWithFrame(QRectF(156, 142, 26, 18), QStringLiteral("成员"), Qt::white, AppFont::font(12),
                                     content);
    m_memberCountLabel = headCountLabel(QRectF(182, 142, 40, 18), content, QStringLiteral("circleMemberCount"));
    for (QWidget* part : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CircleHomeHeadCell::setCircle(const Circle& circle)
{
    if (circle.backImages().isEmpty())
        m_backImageView->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_circleDefaultBackImage.png")));
    else
        m_backImageView->setImageWithURL(QUrl(circle.backImages()),
                                         ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_image_default.png")));
    if (circle.avatar().isEmpty())
        m_headImageView->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_circleDefaultHead.png")));
    else
        m_headImageView->setImageWithURL(
            QUrl(circle.avatar()), ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_65.png")));
    const QString name = circle.clubName() + QStringLiteral("(") + circle.clubCode() + QStringLiteral(")");
    m_nameLabel->setText(m_nameLabel->fontMetrics().elidedText(name, Qt::ElideMiddle, m_nameLabel->width()));
    m_nameLabel->setToolTip(name);
    m_topicCountLabel->setText(ZazAzozuvTool::countStringWithCount(circle.topicCount(), QStringLiteral("0")));
    m_memberCountLabel->setText(ZazAzozuvTool::countStringWithCount(circle.memberCount(), QStringLiteral("0")));
}
