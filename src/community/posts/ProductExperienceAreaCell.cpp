#include "community/posts/ProductExperienceAreaCell.h"

#include "community/ReviewButton.h"
#include "community/rules/CountText.h"
#include "community/rules/ProductExperienceRows.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "ui/PersonNames.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"

#include <QLabel>

namespace {

const QColor kBoardSecondGrey(153, 153, 153);
const QColor kBoardLine(242, 242, 242);

ImageView* boardSign(const QString& name, const QString& image, QWidget* parent)
{
    ImageView* sign = CommonHelp::createImageViewWithFrame(QRectF(), image, parent);
    sign->setObjectName(name);
    sign->setContentMode(ImageView::ContentMode::AspectFit);
    sign->setAttribute(Qt::WA_TransparentForMouseEvents);
    return sign;
}

} // namespace

ProductExperienceAreaCell::ProductExperienceAreaCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    // Selectable: a tap on the row opens the post.
    textLabel()->hide();
    QWidget* content = contentView();
    m_content = new LinkLabel(content);
    m_content->setObjectName(QStringLiteral("boardTitle"));
    m_content->setFont(AppFont::font(12));
    m_content->setLineSpacing(5);
    m_content->setNumberOfLines(1);
    m_content->setLineBreakMode(LinkLabel::LineBreakMode::TailTruncation);
    QPalette titlePalette = m_content->palette();
    titlePalette.setColor(QPalette::WindowText, QColor(51, 51, 51));
    m_content->setPalette(titlePalette);
    // No links: a tap goes to the row.
    m_content->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_topSign = boardSign(QStringLiteral("topSign"), QStringLiteral("zazAzozuv_common_top"), content);
    m_picSign = boardSign(QStringLiteral("picSign"), QStringLiteral("zazAzozuv_common_image.png"), content);
    m_essenceSign = boardSign(QStringLiteral("essenceSign"), QStringLiteral("zazAzozuv_common_essence.png"), content);
    m_hotSign = boardSign(QStringLiteral("hotSign"), QStringLiteral("zazAzozuv_common_hot.png"), content);

    m_userName = new Button(content);
    m_userName->setObjectName(QStringLiteral("boardUserName"));
    m_userName->setTitleColor(QColor(128, 128, 128));
    m_userName->setTitleFont(AppFont::font(11));
    m_userName->setTitleAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_userName->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(QStringLiteral("common_user_sign")),
                                                          kBoardSecondGrey));
    m_userName->setImageContentMode(ImageView::ContentMode::AspectFit);
    m_userName->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_reviewButton = new ReviewButton(content);
    m_reviewButton->setObjectName(QStringLiteral("boardReviewCount"));
    m_reviewButton->setTitleFont(AppFont::font(10));
    m_reviewButton->setTitleColor(kBoardSecondGrey);
    m_reviewButton->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_time = CommonHelp::createLabelWithFrame(QRectF(), QString(), kBoardSecondGrey, AppFont::font(10), content);
    m_time->setObjectName(QStringLiteral("boardTime"));
    m_line = CommonHelp::createViewWithFrame(QRectF(), kBoardLine, content);
    m_line->setObjectName(QStringLiteral("boardLine"));
}

void ProductExperienceAreaCell::setPosts(const Posts& posts)
{
    m_posts = posts;
    m_content->setText(posts.content());
    const User author = posts.user().value_or(User());
    m_userName->setTitle(PersonNames::shownName(author.userId().isEmpty() ? QVariant() : QVariant(author.userId()),
                                                author.accountName()));
    m_reviewButton->setTitle(CountText::countStringWithCount(posts.reviewCount(), QStringLiteral("0")));
    m_time->setText(posts.updatedAt());
    layoutSubviews();
}

void ProductExperienceAreaCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    const ProductExperienceRows::SignLine signs = ProductExperienceRows::signLine(m_posts);
    const auto show = [](ImageView* sign, const QRectF& frame, bool shown) {
        sign->setGeometry(frame.toRect());
        sign->setVisible(shown);
    };
    show(m_topSign, signs.top, signs.showsTop);
    show(m_picSign, signs.picture, signs.showsPicture);
    show(m_essenceSign, signs.essence, signs.showsEssence);
    show(m_hotSign, signs.hot, signs.showsHot);
    const int titleWidth = int(w - 10 - signs.titleLeft);
    const int titleHeight = m_content->sizeThatFits(titleWidth).height();
    m_content->setGeometry(int(signs.titleLeft), int(signs.centreY - titleHeight / 2.0), titleWidth, titleHeight);

    const int band = m_isLastTopPosts ? 8 : 1;
    m_line->setGeometry(0, h - band, w, band);
    const bool pinned = m_posts.top() != 0;
    for (QWidget* part : {static_cast<QWidget*>(m_reviewButton), static_cast<QWidget*>(m_userName),
                          static_cast<QWidget*>(m_time)})
        part->setVisible(!pinned);
    if (pinned)
        return;
    const QRect review(w - 10 - 30, h - band - 5 - 15, 30, 15);
    m_reviewButton->setGeometry(review);
    m_userName->setGeometry(0, review.top(), review.left() - 10, 15);
    m_time->setGeometry(10, review.top(), 200, 15);
}
