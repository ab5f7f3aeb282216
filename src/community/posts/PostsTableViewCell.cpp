#include "community/posts/PostsTableViewCell.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/BelongCircleButton.h"
#include "community/CollectButton.h"
#include "community/LikeButton.h"
#include "community/ReviewButton.h"
#include "community/TappableView.h"
#include "community/posts/PostsLabelText.h"
#include "community/posts/PostsLikeCell.h"
#include "community/rules/CountText.h"
#include "community/rules/PostLinkAddress.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/Pasteboard.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/HeadPortraitView.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LinkOpening.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QSet>

namespace {

const QColor kPostGrey(128, 128, 128);
const QColor kPostPressedGrey(230, 230, 230, 204);
const QColor kPostGap(250, 250, 250);

// Posts whose like or collect is on its way: a row refilled or made anew for the same post
// still waits for it.
QSet<const Posts*>& marksInFlight()
{
    static QSet<const Posts*> posts;
    return posts;
}

QImage tinted(const QString& name, const QColor& color)
{
    return ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(name), color);
}

} // namespace

PostsTableViewCell::PostsTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Subtitle, reuseIdentifier, parent)
{
    // Selectable: a tap on the row opens the post.
    textLabel()->hide();
    detailTextLabel()->hide();
    addPostsSubviews();
}

bool PostsTableViewCell::acceptsActions(const Posts& posts)
{
    return posts.topicFlag() == 0 || posts.topicFlag() == -1;
}

void PostsTableViewCell::addPostsSubviews()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 2), kPostGap, this)->setObjectName(QStringLiteral("postGap"));
    QWidget* content = contentView();
    const QColor theme = ThemeColor::gloablTextColor();

    m_headTarget = new TappableView(content);
    m_headTarget->setObjectName(QStringLiteral("headPortraitTarget"));
    m_headPortrait = new HeadPortraitView(QRectF(0, 0, 49, 49), m_headTarget);
    m_headPortrait->setHeadPortraitType(0);
    m_headPortrait->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_headTarget, &TappableView::tapped, this, [this] { tapToCheckUser(); });

    m_accountName = new Button(content);
    m_accountName->setObjectName(QStringLiteral("accountName"));
    m_accountName->setTitleFont(AppFont::font(12));
    m_accountName->setTitleColor(theme);
    m_accountName->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_accountName->setDeferredBackgroundImage(
        [] { return ImageLibrary::imageNamed(QStringLiteral("common_shareBackView.png")); }, Button::State::Highlighted);
    connect(m_accountName, &QAbstractButton::clicked, this, [this] { tapToCheckUser(); });

    m_deleteBtn = new Button(content);
    m_deleteBtn->setObjectName(QStringLiteral("deleteButton"));
    ImageView* deleteIcon = CommonHelp::createImageViewWithFrame(QRectF(0, 2, 45, 16), QString(), m_deleteBtn);
    // Only the user's own posts can be deleted: the others never show the icon.
    deleteIcon->setDeferredImage([] { return tinted(QStringLiteral("dietAndSports_main_quickAddDelete"), kPostGrey); });
    deleteIcon->setContentMode(ImageView::ContentMode::AspectFit);
    deleteIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(m_deleteBtn, &QAbstractButton::clicked, this, [this] {
        PostsTableViewCellDelegate* delegate = m_delegate.get();
        if (delegate && delegate->answersDel() && m_frame)
            delegate->del(m_frame);
    });

    m_clubName = new BelongCircleButton(content);
    m_clubName->setObjectName(QStringLiteral("clubName"));
    m_clubName->setTitleFont(AppFont::font(12));
    m_clubName->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_content = new LinkLabel(content);
    m_content->setObjectName(QStringLiteral("postContent"));
    PostsLabelText::applyStyle(m_content, PostsCellFrame::contentStyle());
    m_content->setDetectsWebAddresses(true);
    m_content->setLinkColor(theme);
    connect(m_content, &LinkLabel::tapped, this, [this] {
        if (PostsTableViewCellDelegate* delegate = m_delegate.get(); delegate && m_frame)
            delegate->openDetails(m_frame);
    });
    connect(m_content, &LinkLabel::linkTapped, this,
            [this](const TextLink& link) { linkTapped(m_content->text().mid(link.location, link.length)); });
    connect(m_content, &LinkLabel::longPressed, this, [this](int) { longPressToDo(); });

    m_essenceSign = CommonHelp::createImageViewWithFrame(QRectF(), QString(), content);
    m_essenceSign->setObjectName(QStringLiteral("essenceSign"));
    m_essenceSign->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hotSign = CommonHelp::createImageViewWithFrame(QRectF(), QString(), content);
    m_hotSign->setObjectName(QStringLiteral("hotSign"));
    m_hotSign->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_imageView = new PostsImageListView(content);
    m_imageView->setPostsImageListViewDelegate(this);

    m_measurement = new Button(content);
    m_measurement->setObjectName(QStringLiteral("measurementLink"));
    m_measurement->setTitleFont(AppFont::font(12));
    m_measurement->setTitle(QStringLiteral("查看详细报告 >>"));
    m_measurement->setTitleColor(theme);
    m_measurement->setTitleColor(kPostGrey, Button::State::Highlighted);
    m_measurement->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_measurement, &QAbstractButton::clicked, this, [this] {
        if (PostsTableViewCellDelegate* delegate = m_delegate.get(); delegate && m_frame)
            delegate->toMeasurement(m_frame);
    });

    m_time = CommonHelp::createLabelWithFrame(QRectF(), QString(), kPostGrey, AppFont::font(10), content);
    m_time->setObjectName(QStringLiteral("postTime"));

    m_likeButton = new LikeButton(content);
    m_likeButton->setObjectName(QStringLiteral("likeButton"));
    m_likeButton->setTitleFont(AppFont::font(10));
    connect(m_likeButton, &QAbstractButton::clicked, this, [this] { like(); });
    m_collectButton = new CollectButton(content);
    m_collectButton->setObjectName(QStringLiteral("collectButton"));
    m_collectButton->setTitleFont(AppFont::font(10));
    connect(m_collectButton, &QAbstractButton::clicked, this, [this] { collect(); });
    m_reviewButton = new ReviewButton(content);
    m_reviewButton->setObjectName(QStringLiteral("reviewButton"));
    m_reviewButton->setTitleFont(AppFont::font(10));
    connect(m_reviewButton, &QAbstractButton::clicked, this, [this] { commentTapped(); });

    // The inner table: the likers line and at most four review lines, reused for every post.
    m_reviewLines = new QWidget(content);
    m_reviewLines->setObjectName(QStringLiteral("reviewTableView"));
    m_likeCell = new PostsLikeCell(m_reviewLines);
    m_likeCell->setObjectName(QStringLiteral("likersLine"));
    for (int i = 0; i <= PostsCellFrame::shownReviewLines; ++i) {
        auto* line = new ReviewCell(m_reviewLines);
        line->setObjectName(QStringLiteral("reviewLine%1").arg(i));
        line->setReviewCellDelegate(this);
        connect(line, &TappableView::tapped, this, [this, i] { selectReviewRow(i + 1); });
        line->hide();
        m_reviewCells << line;
    }
}

void PostsTableViewCell::setPostsCellFrame(const Row& frame)
{
    m_frame = frame;
    if (!frame || !frame->posts())
        return;
    const Posts& posts = *frame->posts();
    const User author = posts.user().value_or(User());

    m_headTarget->setGeometry(frame->headPortraitFrame().toRect());
    m_headPortrait->setUser(author);
    m_accountName->setGeometry(frame->accountNameFrame().toRect());
    m_accountName->setTitle(frame->accountName());

    m_deleteBtn->setVisible(posts.delFlag() != 0);
    m_deleteBtn->setGeometry(frame->delbtnFrame().toRect());
    const bool showsCircle = posts.clubNameFlag() != 0 && !posts.clubName().isEmpty();
    m_clubName->setVisible(showsCircle);
    if (showsCircle) {
        m_clubName->setGeometry(frame->clubNameFrame().toRect());
        m_clubName->setTitle(posts.clubName());
    }

    // A lone hot sign takes the first place.
    m_essenceSign->setVisible(posts.essence() != 0);
    if (posts.essence()) {
        m_essenceSign->setGeometry(frame->essenceSignFrame().toRect());
        m_essenceSign->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_essence.png")));
    }
    m_hotSign->setVisible(posts.hot() != 0);
    if (posts.hot()) {
        m_hotSign->setGeometry((posts.essence() ? frame->hotSignFrame() : frame->essenceSignFrame()).toRect());
        m_hotSign->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_hot.png")));
    }
    m_content->setText(frame->contentText());
    m_content->setGeometry(frame->contentFrame().toRect());
    m_content->setLineBreakMode(LinkLabel::LineBreakMode::TailTruncation);

    const bool pictures = posts.imageList() && !posts.imageList()->isEmpty();
    m_imageView->setVisible(pictures);
    if (pictures) {
        m_imageView->setGeometry(frame->imageViewFrame().toRect());
        m_imageView->setImageList(*posts.imageList());
    }
    m_measurement->setGeometry(frame->measurementFrame().toRect());
    m_measurement->setVisible(!frame->measurementFrame().isNull());

    m_time->setGeometry(frame->timeFrame().toRect());
    m_time->setText(posts.updatedAt());
    m_likeButton->setGeometry(frame->likeFrame().toRect());
    m_likeButton->setTitle(CountText::countStringWithCount(posts.likeCount(), QStringLiteral("0")));
    m_likeButton->setSelectedState(posts.likeFlag() != 0);
    m_collectButton->setGeometry(frame->collectFrame().toRect());
    m_collectButton->setTitle(CountText::countStringWithCount(posts.collectCount(), QStringLiteral("0")));
    m_collectButton->setSelectedState(posts.collectFlag() != 0);
    m_reviewButton->setGeometry(frame->reviewFrame().toRect());
    m_reviewButton->setTitle(CountText::countStringWithCount(posts.reviewCount(), QStringLiteral("0")));

    m_reviewLines->setGeometry(frame->reviewTableViewFrame().toRect());
    fillReviewLines();
}

void PostsTableViewCell::fillReviewLines()
{
    const Posts& posts = *m_frame->posts();
    const int likersHeight = int(m_frame->likersRowHeight());
    m_likeCell->setGeometry(0, 0, 300, likersHeight);
    m_likeCell->setLikeCount(posts.likeCount());
    m_likeCell->setLikeList(posts.likeList().value_or(QVariantList()));
    m_likeCell->setVisible(likersHeight > 0);
    const QList<ReviewCellFrame> lines = m_frame->reviewListFramesArray().value_or(QList<ReviewCellFrame>());
    qreal top = likersHeight;
    for (int i = 0; i < m_reviewCells.size(); ++i) {
        ReviewCell* cell = m_reviewCells.at(i);
        if (i >= lines.size()) {
            cell->hide();
            continue;
        }
        cell->setGeometry(0, int(top), 300, int(lines.at(i).cellHeight()));
        cell->setReviewCellFrame(lines.at(i));
        // Only the first line may carry the review sign.
        if (i > 0)
            cell->reviewSign()->hide();
        cell->show();
        top += lines.at(i).cellHeight();
    }
}

int PostsTableViewCell::shownReviewLines() const
{
    int shown = 0;
    for (ReviewCell* cell : m_reviewCells)
        shown += cell->isVisibleTo(m_reviewLines) ? 1 : 0;
    return shown;
}

void PostsTableViewCell::tapToCheckUser()
{
    PostsTableViewCellDelegate* delegate = m_delegate.get();
    if (delegate && m_frame)
        delegate->checkUserInfoWithUser(m_frame->posts()->user().value_or(User()));
}

void PostsTableViewCell::commentTapped()
{
    PostsTableViewCellDelegate* delegate = m_delegate.get();
    if (delegate && m_frame && acceptsActions(*m_frame->posts()))
        delegate->comment(m_frame);
}

void PostsTableViewCell::like()
{
    sendMark(true);
}

void PostsTableViewCell::collect()
{
    sendMark(false);
}

void PostsTableViewCell::sendMark(bool likeMark)
{
    if (!m_frame || !acceptsActions(*m_frame->posts()) || m_requsetCount > 0
        || marksInFlight().contains(m_frame->posts().get()))
        return;
    const Row frame = m_frame;
    const std::shared_ptr<Posts> posts = frame->posts();
    const QVariantMap owner = DBUser().findWithUid(QStringLiteral("1"));
    const QString ownerId = owner.value(QStringLiteral("serverID")).toString();
    const QString ownerName = owner.value(QStringLiteral("account_name")).toString();
    const DelegatePointer<PostsTableViewCellDelegate> delegate = m_delegate;

    // Flips the mark (and for a like the owner among the likers) and tells the list.
    const auto flip = [posts, frame, delegate, likeMark, ownerId, ownerName] {
        if (likeMark) {
            QVariantList likers = posts->likeList().value_or(QVariantList());
            if (posts->likeFlag()) {
                posts->setLikeFlag(0);
                for (int i = 0; i < likers.size(); ++i) {
                    if (likers.at(i).toMap().value(QStringLiteral("user_id")).toString().toLongLong()
                        == ownerId.toLongLong()) {
                        likers.removeAt(i);
                        break;
                    }
                }
            } else {
                posts->setLikeFlag(1);
                likers << QVariantMap{{QStringLiteral("user_id"), ownerId}, {QStringLiteral("account_name"), ownerName}};
            }
            posts->setLikeList(likers);
            if (PostsTableViewCellDelegate* d = delegate.get())
                d->like(frame);
        } else {
            posts->setCollectFlag(posts->collectFlag() ? 0 : 1);
            if (PostsTableViewCellDelegate* d = delegate.get())
                d->collect(frame);
        }
    };
    const int oldCount = likeMark ? posts->likeCount() : posts->collectCount();
    const bool marked = likeMark ? posts->likeFlag() != 0 : posts->collectFlag() != 0;
    const auto setCount = [posts, likeMark](int count) {
        likeMark ? posts->setLikeCount(count) : posts->setCollectCount(count);
    };
    setCount(marked ? oldCount - 1 : oldCount + 1);
    flip();

    if (!Reachability::isReachable()) {
        setCount(oldCount);
        flip();
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    m_requsetCount = 1;
    marksInFlight().insert(posts.get());
    QVariantMap parameters{{QStringLiteral("request_flag"), marked ? QStringLiteral("0") : QStringLiteral("1")},
                           {QStringLiteral("topic_id"), posts->topicId()},
                           {QStringLiteral("user_id"), ownerId}};
    QPointer<PostsTableViewCell> self(this);
    auto done = [self, posts, flip, setCount, oldCount](const QVariant&, const std::optional<ClientError>& error) {
        marksInFlight().remove(posts.get());
        if (self)
            self->m_requsetCount = 0;
        if (!error)
            return;
        setCount(oldCount);
        flip();
        // A session taken over elsewhere signs out here as everywhere.
        RequestFailure::handle(self ? static_cast<QWidget*>(self->window()) : nullptr, error);
    };
    if (likeMark)
        QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_like(parameters, done);
    else
        QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_collect(parameters, done);
}

void PostsTableViewCell::setContentPressedLook(bool pressed)
{
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, pressed ? kPostPressedGrey : QColor(Qt::transparent));
    m_content->setPalette(palette);
    m_content->setAutoFillBackground(pressed);
}

void PostsTableViewCell::longPressToDo()
{
    if (!m_frame || m_copySheet)
        return;
    m_pasteboardContent = m_frame->posts()->content();
    setContentPressedLook(true);
    QPointer<PostsTableViewCell> self(this);
    const QString copied = m_pasteboardContent;
    AlertView* sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("复制")},
                                              [self, copied](int index) {
                                                  if (index == 0)
                                                      Pasteboard::setString(copied);
                                                  if (self)
                                                      self->setContentPressedLook(false);
                                              });
    sheet->setObjectName(QStringLiteral("postCopySheet"));
    m_copySheet = sheet;
    sheet->show();
}

void PostsTableViewCell::linkTapped(const QString& linkText)
{
    m_pasteboardContent = linkText;
    setContentPressedLook(false);
    QPointer<PostsTableViewCell> self(this);
    AlertView* sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), linkText, {QStringLiteral("复制")},
                                              [self, linkText](int index) {
                                                  if (index == 0) {
                                                      if (const std::optional<QUrl> url = PostLinkAddress::openableUrl(linkText))
                                                          LinkOpening::open(*url);
                                                  } else if (index == 1) {
                                                      Pasteboard::setString(linkText);
                                                  }
                                                  if (self)
                                                      self->setContentPressedLook(false);
                                              });
    sheet->setObjectName(QStringLiteral("postLinkSheet"));
    sheet->show();
}

void PostsTableViewCell::selectReviewRow(int row)
{
    PostsTableViewCellDelegate* delegate = m_delegate.get();
    if (!delegate || !m_frame || row < 1 || row > PostsCellFrame::shownReviewLines)
        return;
    const QList<ReviewCellFrame> lines = m_frame->reviewListFramesArray().value_or(QList<ReviewCellFrame>());
    if (row > lines.size() || lines.at(row - 1).isMoreLine())
        return;
    const QVariantList threads = m_frame->posts()->reviewList().value_or(QVariantList());
    int counted = 0;
    for (int thread = 0; thread < threads.size(); ++thread) {
        for (const QVariant& review : threads.at(thread).toList()) {
            if (++counted == row) {
                delegate->reviewWithIndex(thread, review.toMap(), m_frame);
                return;
            }
        }
    }
}

void PostsTableViewCell::checkUserInfoWithTapId(int userId, int roleType)
{
    PostsTableViewCellDelegate* delegate = m_delegate.get();
    if (!delegate)
        return;
    User user;
    user.setUserId(QString::number(userId));
    user.setRoleType(roleType);
    delegate->checkUserInfoWithUser(user);
}

void PostsTableViewCell::clickReviewCell(const ReviewCellFrame& frame)
{
    if (!m_frame || !m_frame->reviewListFramesArray())
        return;
    const QList<ReviewCellFrame>& lines = *m_frame->reviewListFramesArray();
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).oneReview() == frame.oneReview() && lines.at(i).text() == frame.text())
            return selectReviewRow(i + 1);
}

bool PostsTableViewCell::checkFirstResponder()
{
    PostsTableViewCellDelegate* delegate = m_delegate.get();
    return delegate ? delegate->checkFirstResponerFromCommentBar() : true;
}
