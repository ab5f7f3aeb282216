#include "community/details/PostsDetailsCell.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/CollectButton.h"
#include "community/details/PostsDetailsCellDelegate.h"
#include "community/LikeButton.h"
#include "community/PostsImageListView.h"
#include "community/ReviewButton.h"
#include "community/rules/CountText.h"
#include "community/rules/PostLinkAddress.h"
#include "community/TappableView.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/Pasteboard.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/HeadPortraitView.h"
#include "ui/ImageLibrary.h"
#include "ui/LinkOpening.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"
#include "ui/ZazAzozuvTool.h"

#include <QLabel>
#include <QPointer>

namespace {

QString postCount(int count)
{
    return CountText::countStringWithCount(count, QStringLiteral("0"));
}

} // namespace

PostsDetailsCell::PostsDetailsCell(QWidget* parent) : TableViewCell(Style::Default, QStringLiteral("PostsDetailsCell"), parent)
{
    setObjectName(QStringLiteral("PostsDetailsCell"));
    QWidget* content = contentView();
    m_avatar = new HeadPortraitView(QRectF(20, 10, 64, 64), content);
    m_avatar->setHeadPortraitType(1);
    auto* avatarTap = new TappableView(content);
    avatarTap->setObjectName(QStringLiteral("postAuthorAvatar"));
    avatarTap->setGeometry(20, 10, 64, 64);
    connect(avatarTap, &TappableView::tapped, this, [this] { checkUser(); });

    auto* nameTap = new TappableView(content);
    nameTap->setObjectName(QStringLiteral("postAuthorName"));
    m_name = new Label(nameTap);
    m_name->setFont(AppFont::font(14));
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText, ThemeColor::gloablTextColor());
    m_name->setPalette(palette);
    connect(nameTap, &TappableView::tapped, this, [this] { checkUser(); });

    m_content = new LinkLabel(content);
    m_content->setObjectName(QStringLiteral("postContent"));
    m_content->setFont(AppFont::font(13));
    m_content->setLineSpacing(5);
    m_content->setNumberOfLines(0);
    m_content->setDetectsWebAddresses(true);
    m_content->setLinkColor(ThemeColor::gloablTextColor());
    connect(m_content, &LinkLabel::linkTapped, this, &PostsDetailsCell::linkTapped);
    connect(m_content, &LinkLabel::longPressed, this, [this](int) { contentLongPressed(); });

    m_hotSign = new ImageView(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_hot.png")), content);
    m_hotSign->setObjectName(QStringLiteral("postHotSign"));
    m_essenceSign = new ImageView(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_essence.png")), content);
    m_essenceSign->setObjectName(QStringLiteral("postEssenceSign"));
    m_pictures = new PostsImageListView(content);
    m_pictures->setObjectName(QStringLiteral("postPictures"));

    m_time = CommonHelp::createLabelWithFrame(QRectF(), QString(), QColor(128, 128, 128), AppFont::font(11), content);
    m_time->setObjectName(QStringLiteral("postTime"));
    m_likeButton = new LikeButton(content);
    m_likeButton->setObjectName(QStringLiteral("postLikeButton"));
    m_reviewButton = new ReviewButton(content);
    m_reviewButton->setObjectName(QStringLiteral("postCommentButton"));
    m_collectButton = new CollectButton(content);
    m_collectButton->setObjectName(QStringLiteral("postCollectButton"));
    for (Button* button : {static_cast<Button*>(m_likeButton), static_cast<Button*>(m_reviewButton),
                           static_cast<Button*>(m_collectButton)})
        button->setTitleFont(AppFont::font(11));
    connect(m_likeButton, &Button::clicked, this, &PostsDetailsCell::like);
    connect(m_collectButton, &Button::clicked, this, &PostsDetailsCell::collect);
    connect(m_reviewButton, &Button::clicked, this, [this] {
        if (m_delegate && m_frame)
            m_delegate->postsDetailsComment(m_frame.get());
    });
    m_separator = CommonHelp::createViewWithFrame(QRectF(), QColor(245, 245, 245), content);
}

PostsDetailsCell::~PostsDetailsCell() = default;

void PostsDetailsCell::setPostsDetailsCellFrame(const std::shared_ptr<PostsDetailsCellFrame>& frame)
{
    m_frame = frame;
    fill();
}

void PostsDetailsCell::fill()
{
    if (!m_frame || !m_frame->posts())
        return;
    const Posts& post = *m_frame->posts();
    const User user = post.user().value_or(User());
    // A reload keeps the picture it already shows.
    if (!m_avatar->user())
        m_avatar->setUser(user);

    m_name->parentWidget()->setGeometry(m_frame->accountNameFrame().toRect());
    m_name->setGeometry(0, 0, int(m_frame->accountNameFrame().width()), int(m_frame->accountNameFrame().height()));
    m_name->setText(ZazAzozuvTool::getRemarkWithUserId(user.userId(), user.accountName()));

    m_essenceSign->setVisible(post.essence() != 0);
    m_essenceSign->setGeometry(m_frame->essenceSignFrame().toRect());
    m_hotSign->setVisible(post.hot() != 0);
    m_hotSign->setGeometry((post.essence() != 0 ? m_frame->hotSignFrame() : m_frame->essenceSignFrame()).toRect());

    m_content->setGeometry(m_frame->contentFrame().toRect());
    m_content->setText(PostsDetailsCellFrame::contentText(post));
    m_content->lower();

    const QVariantList pictures = post.imageList().value_or(QVariantList());
    m_pictures->setVisible(!pictures.isEmpty());
    m_pictures->setGeometry(m_frame->imageViewFrame().toRect());
    m_pictures->setImageList(pictures);

    m_time->setGeometry(m_frame->timeFrame().toRect());
    m_time->setText(post.createdAt());
    m_likeButton->setGeometry(m_frame->likeFrame().toRect());
    m_likeButton->setTitle(postCount(post.likeCount()));
    m_likeButton->setSelectedState(post.likeFlag() != 0);
    m_reviewButton->setGeometry(m_frame->reviewFrame().toRect());
    m_reviewButton->setTitle(postCount(post.reviewCount()));
    m_collectButton->setGeometry(m_frame->collectFrame().toRect());
    m_collectButton->setTitle(postCount(post.collectCount()));
    m_collectButton->setSelectedState(post.collectFlag() != 0);
    m_separator->setGeometry(0, int(m_frame->cellHeight()) - 5, 320, 5);
}

void PostsDetailsCell::checkUser()
{
    if (m_delegate && m_frame && m_frame->posts())
        m_delegate->checkUserInfoWithUser(m_frame->posts()->user().value_or(User()));
}

void PostsDetailsCell::toggleLike()
{
    Posts& post = *m_frame->posts();
    DBUser users;
    const QString ownerId = users.getUserServerID();
    QVariantList likes = post.likeList().value_or(QVariantList());
    if (post.likeFlag() == 0) {
        post.setLikeFlag(1);
        likes.append(QVariantMap{{QStringLiteral("user_id"), ownerId},
                                 {QStringLiteral("account_name"),
                                  users.findWithUid(QStringLiteral("1")).value(QStringLiteral("account_name"))}});
    } else {
        post.setLikeFlag(0);
        for (int i = 0; i < likes.size(); ++i) {
            if (NumberText::integerValue(likes.at(i).toMap().value(QStringLiteral("user_id")))
                == NumberText::integerValue(ownerId)) {
                likes.removeAt(i);
                break;
            }
        }
    }
    post.setLikeList(likes);
    if (m_delegate)
        m_delegate->postsDetailsLike(m_frame.get());
}

void PostsDetailsCell::toggleCollect()
{
    Posts& post = *m_frame->posts();
    post.setCollectFlag(post.collectFlag() == 0 ? 1 : 0);
    if (m_delegate)
        m_delegate->postsDetailsCollect(m_frame.get());
}

void PostsDetailsCell::like()
{
    sendToggle(true);
}

void PostsDetailsCell::collect()
{
    sendToggle(false);
}

void PostsDetailsCell::sendToggle(bool isLike)
{
    if (m_requestCount > 0 || !m_frame || !m_frame->posts())
        return;
    const std::shared_ptr<PostsDetailsCellFrame> frame = m_frame;
    Posts& post = *frame->posts();
    const bool wasOn = (isLike ? post.likeFlag() : post.collectFlag()) != 0;
    const int old = isLike ? post.likeCount() : post.collectCount();
    auto setCount = [isLike](Posts& p, int count) { isLike ? p.setLikeCount(count) : p.setCollectCount(count); };
    setCount(post, wasOn ? old - 1 : old + 1);
    isLike ? toggleLike() : toggleCollect();

    QVariantMap params{{QStringLiteral("request_flag"), wasOn ? QStringLiteral("0") : QStringLiteral("1")},
                       {QStringLiteral("topic_id"), post.topicId()},
                       {QStringLiteral("user_id"), DBUser().getUserServerID()}};
    QPointer<PostsDetailsCell> self(this);
    auto takeBack = [self, frame, isLike, old, setCount] {
        if (!self || !self->m_frame || self->m_frame->posts() != frame->posts())
            return;
        setCount(*frame->posts(), old);
        isLike ? self->toggleLike() : self->toggleCollect();
    };
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        takeBack();
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    m_requestCount = 1;
    auto done = [self, takeBack](const QVariant&, const std::optional<ClientError>& error) {
        if (!self)
            return;
        self->m_requestCount = 0;
        if (!error)
            return;
        takeBack();
        RequestFailure::handle(self->window(), error);
    };
    if (isLike)
        QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_like(params, done);
    else
        QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_collect(params, done);
}

void PostsDetailsCell::linkTapped(const TextLink& link)
{
    const QString text = m_content->text().mid(link.location, link.length);
    m_content->setStyleSheet(QStringLiteral("background: rgba(230,230,230,0.8);"));
    QPointer<PostsDetailsCell> self(this);
    AlertView* sheet = AlertView::actionSheet(
        QString(), QStringLiteral("取消"), text, {QStringLiteral("复制"), QStringLiteral("浏览器直接打开")},
        [self, text](int index) {
            if (!self)
                return;
            self->m_content->setStyleSheet(QString());
            if (index == 1)
                Pasteboard::setString(text);
            else if (index == 2) {
                if (const auto url = PostLinkAddress::openableUrl(text))
                    LinkOpening::open(*url);
            }
        });
    sheet->show();
}

void PostsDetailsCell::contentLongPressed()
{
    if (!m_frame || !m_frame->posts())
        return;
    const QString text = m_frame->posts()->content();
    m_content->setStyleSheet(QStringLiteral("background: rgba(230,230,230,0.8);"));
    QPointer<PostsDetailsCell> self(this);
    AlertView* sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("复制")},
                                              [self, text](int index) {
                                                  if (!self)
                                                      return;
                                                  self->m_content->setStyleSheet(QString());
                                                  if (index == 0)
                                                      Pasteboard::setString(text);
                                              });
    sheet->show();
}
