#include "community/circles/CircleHomeHeadCell.h"

#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/ZazAzozuvTool.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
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
    // The whole width right of the head image: the publish button rests below this line.
    m_nameLabel = CommonHelp::createLabelWithFrame(QRectF(90, 112, 220, 20), QString(), Qt::white, AppFont::font(15),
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
    // A name too long for the line gives up its end, never the code that follows it.
    const QString code = QStringLiteral("(") + circle.clubCode() + QStringLiteral(")");
    const QFontMetrics metrics = m_nameLabel->fontMetrics();
    const int room = std::max(0, m_nameLabel->width() - metrics.horizontalAdvance(code));
    m_nameLabel->setText(metrics.elidedText(circle.clubName(), Qt::ElideRight, room) + code);
    m_nameLabel->setToolTip(circle.clubName() + code);
    m_topicCountLabel->setText(ZazAzozuvTool::countStringWithCount(circle.topicCount(), QStringLiteral("0")));
    m_memberCountLabel->setText(ZazAzozuvTool::countStringWithCount(circle.memberCount(), QStringLiteral("0")));
}
