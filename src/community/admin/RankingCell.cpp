#include "community/admin/RankingCell.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

namespace {

constexpr int kAvatarSide = 40;
constexpr int kMedalPlaces = 3;

} // namespace

RankingCell::RankingCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    textLabel()->hide();
    setSelectable(false);
    m_rankLabel = CommonHelp::createLabelWithFrame(QRectF(), QString(), QColor(128, 128, 128), AppFont::font(15),
                                                   contentView());
    m_rankLabel->setObjectName(QStringLiteral("rankLabel"));
    m_rankLabel->setAlignment(Qt::AlignCenter);
    m_medal = CommonHelp::createImageViewWithFrame(QRectF(), QString(), contentView());
    m_medal->setObjectName(QStringLiteral("rankMedal"));
    m_medal->setContentMode(ImageView::ContentMode::AspectFit);
    m_avatarImageView = CommonHelp::createImageViewWithFrame(QRectF(), QString(), contentView());
    m_avatarImageView->setObjectName(QStringLiteral("avatarImageView"));
    m_avatarImageView->setCornerRadius(kAvatarSide / 2.0);
    m_avatarImageView->setMasksToBounds(true);
    m_avatarImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_avatarButton = new Button(contentView());
    m_avatarButton->setObjectName(QStringLiteral("avatarButton"));
    connect(m_avatarButton, &Button::clicked, this, [this] {
        if (!m_delegate)
            return;
        User user;
        user.setUserId(m_userId);
        m_delegate->checkUserInfoWithUser(user);
    });
    m_nameLabel = CommonHelp::createLabelWithFrame(QRectF(), QString(), Qt::black, AppFont::font(14), contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_rankContentLabel = CommonHelp::createLabelWithFrame(QRectF(), QString(), QColor(128, 128, 128), AppFont::font(12),
                                                          contentView());
    m_rankContentLabel->setObjectName(QStringLiteral("rankContentLabel"));
    m_rankContentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QWidget* part : {static_cast<QWidget*>(m_rankLabel), static_cast<QWidget*>(m_medal),
                          static_cast<QWidget*>(m_avatarImageView), static_cast<QWidget*>(m_nameLabel),
                          static_cast<QWidget*>(m_rankContentLabel)})
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RankingCell::setRank(int rank)
{
    const bool medal = rank >= 1 && rank <= kMedalPlaces;
    m_medal->setVisible(medal);
    m_rankLabel->setVisible(!medal);
    if (medal)
        m_medal->setImage(ImageLibrary::imageNamed(QStringLiteral("zazazozuv_rank_medal_%1").arg(rank)));
    else
        m_rankLabel->setText(QString::number(rank));
}

void RankingCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    contentView()->setGeometry(rect());
    const int centreY = height() / 2;
    m_rankLabel->setGeometry(5, 0, 40, height());
    m_medal->setGeometry(12, centreY - 13, 26, 26);
    m_avatarImageView->setGeometry(50, centreY - kAvatarSide / 2, kAvatarSide, kAvatarSide);
    m_avatarButton->setGeometry(m_avatarImageView->geometry());
    m_nameLabel->setGeometry(100, 0, 110, height());
    m_rankContentLabel->setGeometry(210, 0, width() - 220, height());
}
