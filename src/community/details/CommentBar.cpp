#include "community/details/CommentBar.h"

#include "api/CloudUploadRoad.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ServerChange.h"
#include "community/rules/CommentText.h"
#include "community/rules/TopicChanges.h"
#include "community/rules/TopicReview.h"
#include "platform/foundation/Clock.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/RoundProgressView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TextView.h"
#include "platform/kit/ViewController.h"
#include "store/DBUser.h"
#include "ui/PersonNames.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/PhotoCropRoad.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QTextDocument>

#include <cmath>

namespace {

constexpr int kTextWidth = 190;
constexpr int kPanelAboveBar = 90;

QColor grey(int level)
{
    return QColor(level, level, level);
}

QFont barTextFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

} // namespace

CommentBar::CommentBar(ViewController* screen, CommentBarHost* host)
    : QObject(screen),
      m_screen(screen),
      m_host(host),
      m_road(new CloudUploadRoad(this)),
      m_photos(new PhotoCropRoad(screen, [this](const QImage& cropped) {
          addCommentImage(cropped);
          if (m_textView)
              m_textView->setFocus();
      }))
{
    // For the screen's whole life, so a keyboard change above it reaches it too.
    connect(SoftKeyboard::shared(), &SoftKeyboard::willChangeFrame, this, &CommentBar::keyboardWillChangeFrame);
}

CommentBar::~CommentBar() = default;

QWidget* CommentBar::screenView() const
{
    return m_screen;
}

int CommentBar::pageHeight() const
{
    return ScreenProfile::pageHeight();
}

void CommentBar::open(const CommentBarTarget& target)
{
    if (m_bar)
        close(false);
    m_target = target;
    m_barHeight = barHeight;
    if (m_keyboardHeight <= 0)
        m_keyboardHeight = SoftKeyboard::shared()->height();

    m_bar = CommonHelp::createViewWithFrame(QRectF(0, pageHeight() - barHeight, 320, barHeight), grey(250),
                                            screenView());
    m_bar->setObjectName(QStringLiteral("commentBar"));
    CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 1), grey(223), m_bar);
    Button* pictureButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(10, 9, 22, 22), QStringLiteral("zazAzozuv_common_commentBar_chooseImage.png"),
        [this] { chooseCommentImage(); }, this, m_bar);
    pictureButton->setObjectName(QStringLiteral("commentPictureButton"));

    m_textView = new TextView(m_bar);
    m_textView->setObjectName(QStringLiteral("commentContentView"));
    m_textView->setGeometry(42, 5, kTextWidth, 30);
    m_textView->setFont(barTextFont());
    m_textView->setMaximumLength(CommentText::maximumLength);
    m_textView->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; border: 1px solid rgb(223,223,223);"
                                             " border-radius: 15px; color: rgb(50,50,50); }"));
    connect(m_textView, &TextView::lengthLimitReached, this, &CommentBar::showTooLongAlert);
    connect(m_textView, &QTextEdit::textChanged, this, &CommentBar::fitToText);
    m_textView->show();

    Button* emojiButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(242, 9, 22, 22), QStringLiteral("zazAzozuv_common_chooseExpression.png"), [this] { chooseExpression(); },
        this, m_bar);
    emojiButton->setObjectName(QStringLiteral("commentEmojiButton"));
    Button* sendButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(274, 7.5, 40, 25), QStringLiteral("发送"),
                                                                   QString(), [this] { send(); }, this, m_bar);
    sendButton->setObjectName(QStringLiteral("commentSendButton"));
    sendButton->setTitleFont(AppFont::font(12));
    sendButton->setTitleColor(grey(128));
    sendButton->setStyleSheet(QStringLiteral("border: 1.5px solid rgb(223,223,223); border-radius: 5px;"));
    // A tap on the bar's buttons leaves the keyboard where it is.
    for (Button* button : {pictureButton, emojiButton, sendButton})
        button->setFocusPolicy(Qt::NoFocus);
    m_bar->show();

    if (const auto offer = m_draft.offerFor(target.draft)) {
        QPalette palette = m_textView->palette();
        palette.setColor(QPalette::Text, Qt::black);
        m_textView->setPalette(palette);
        m_textView->setText(offer->content);
        m_textView->moveCursor(QTextCursor::End);  // typing goes on after the draft
        if (offer->picture.canConvert<QImage>() && !offer->picture.value<QImage>().isNull())
            addCommentImage(offer->picture.value<QImage>());
    } else if (target.isReply()) {
        m_textView->setPlaceholder(QStringLiteral("@") + PersonNames::shownName(PersonNames::fromServerRow(*target.answered)),
                                   grey(204));
    }
    fitToText();
    placeViews(true, false);
    m_textView->setFocus();
}

void CommentBar::close(bool forgetDraft)
{
    // A comment sent from a bar closed meanwhile is no draft any more.
    if (forgetDraft)
        m_draft.clearFor(m_target.draft);
    if (!m_bar)
        return;
    if (!forgetDraft)
        m_draft.keep(m_target.draft, m_textView->text(), m_hasPicture ? QVariant(m_chosenPicture) : QVariant());

    const double coveredHeight = m_keyboardHeight + m_barHeight;
    delete m_emojiPanel;
    delete m_picturePanel;
    m_hasPicture = false;
    m_chosenPicture = QImage();
    if (m_textView && m_textView->hasFocus())
        m_textView->clearFocus();
    m_bar->hide();
    m_bar->deleteLater();
    m_bar = nullptr;

    // The offset the bar pushed on a list that ends here goes back.
    if (ScrollView* list = m_host->commentBarScrollView()) {
        setListRoomBelow(list, 0);
        const QPointF offset = list->contentOffset();
        if (list->maximumContentOffset().y() < offset.y())
            list->setContentOffset(QPointF(offset.x(), qMax(0.0, offset.y() - coveredHeight)), true);
    }
}

void CommentBar::screenWillAppear()
{
    if (m_textView && m_bar && !m_emojiPanel)
        m_textView->setFocus();
}

void CommentBar::keyboardWillChangeFrame(const QRectF& endFrame)
{
    if (!m_bar)
        return;
    // The keyboard going down under the emoji panel leaves the panel's height.
    if (endFrame.height() <= 0 && m_emojiPanel)
        return;
    if (endFrame.height() > 0) {
        delete m_emojiPanel;
        m_keyboardHeight = endFrame.height();
    }
    placeViews(true, true);
}

void CommentBar::placeViews(bool keepRowInView, bool clampAtTop)
{
    if (!m_bar)
        return;
    const double covered = (SoftKeyboard::shared()->isShown() || m_emojiPanel) ? m_keyboardHeight : 0;
    const int barTop = int(pageHeight() - covered - m_barHeight);
    m_bar->setGeometry(0, barTop, 320, m_barHeight);
    m_bar->raise();
    if (m_picturePanel) {
        m_picturePanel->move(10, barTop - kPanelAboveBar);
        m_picturePanel->raise();
    }
    if (!keepRowInView)
        return;
    if (ScrollView* list = m_host->commentBarScrollView()) {
        // Room below the last row, so even a row near the end can rise above the bar.
        setListRoomBelow(list, int(covered) + m_barHeight);
        double y = m_host->commentBarKeptRowBottom(m_target) - (pageHeight() - covered - m_barHeight);
        if (clampAtTop)
            y = qMax(0.0, y);
        list->setContentOffset(QPointF(0, y), true);
    }
}

void CommentBar::setListRoomBelow(ScrollView* list, int room)
{
    // Only the bar's own share changes: a load-more footer that is loading keeps the room it
    // added, and takes back just that when its page arrives.
    const QMargins inset = list->contentInset();
    list->setContentInset(QMargins(inset.left(), inset.top(), inset.right(), inset.bottom() - m_listRoomBelow + room));
    m_listRoomBelow = room;
}

void CommentBar::fitToText()
{
    if (!m_textView)
        return;
    // The lines as the text view itself wraps them, long words broken anywhere.
    const int height = int(std::ceil(m_textView->document()->size().height() - 2 * m_textView->document()->documentMargin()));
    if (height <= 30 || height > 85)
        return;
    m_textView->resize(kTextWidth, qMin(height + 15, 70));
    const int grown = qMin(height + 25, 80);
    if (grown <= m_barHeight)
        return;
    m_barHeight = grown;
    placeViews(true, false);
}

void CommentBar::showTooLongAlert()
{
    if (m_tooLongShown)
        return;
    m_tooLongShown = true;
    (new AlertView(QStringLiteral("温馨提示"), QStringLiteral("评论不能过长！"), QStringLiteral("确定"), {}))->show();
}

void CommentBar::chooseExpression()
{
    if (!m_bar)
        return;
    if (!m_emojiPanel) {
        m_emojiPanel = CommonHelp::createViewWithFrame(QRectF(0, pageHeight() - emojiPanelHeight, 320, emojiPanelHeight),
                                                       grey(250), screenView());
        m_emojiPanel->setObjectName(QStringLiteral("commentEmojiPanel"));
    }
    delete m_facialView;
    m_facialView = new FacialView(QRectF(0, 0, 320, emojiPanelHeight), m_emojiPanel);
    m_facialView->setObjectName(QStringLiteral("commentFacialView"));
    m_facialView->loadFacialView(0, QSizeF(), false);
    m_facialView->setDelegate(this);
    m_facialView->show();
    m_emojiPanel->show();
    m_emojiPanel->raise();
    if (m_textView->hasFocus()) {
        m_textView->clearFocus();
        m_screen->setFocus();
    }
    m_keyboardHeight = emojiPanelHeight;
    placeViews(true, true);
}

void CommentBar::selectedFacialView(const QString& face)
{
    if (!m_textView)
        return;
    const auto text = CommentText::appendEmoji(m_textView->text(), face);
    if (!text) {
        showTooLongAlert();
        return;
    }
    m_textView->setText(*text);
    fitToText();
}

void CommentBar::deleteSelected(const QString&)
{
    if (m_textView && m_facialView)
        m_textView->setText(CommentText::deleteLast(m_textView->text(), m_facialView->faces()));
}

void CommentBar::chooseCommentImage()
{
    QPointer<CommentBar> self(this);
    AlertView* sheet = AlertView::actionSheet(
        QString(), QStringLiteral("取消"), QString(), {QStringLiteral("拍照"), QStringLiteral("从相册中选取")},
        [self](int index) {
            if (!self)
                return;
            if (index > 1) {
                if (self->m_textView)
                    self->m_textView->setFocus();
                return;
            }
            // The camera and the album fill the screen: the keyboard would lie over their buttons.
            if (self->m_textView)
                self->m_textView->clearFocus();
            self->m_photos->takePhoto(index);
        });
    sheet->show();
}

void CommentBar::addCommentImage(const QImage& picture)
{
    if (!m_bar)
        return;
    delete m_picturePanel;
    m_chosenPicture = picture;
    m_picturePanel = new ImageView(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_commentBar_showImage.png")),
                                   screenView());
    m_picturePanel->setObjectName(QStringLiteral("commentImageBackView"));
    m_picturePanel->setGeometry(10, m_bar->y() - kPanelAboveBar, 80, 85);
    static_cast<ImageView*>(m_picturePanel.data())->setUserInteractionEnabled(true);
    m_picture = new ImageView(picture, m_picturePanel);
    m_picture->setObjectName(QStringLiteral("commentImageView"));
    m_picture->setGeometry(5, 5, 70, 70);
    m_progress = CommonHelp::createRoundProgressViewWithFrame(QRectF(25, 25, 30, 30), m_picture);
    m_progress->setObjectName(QStringLiteral("commentUploadProgress"));
    m_progress->setProgress(0);
    m_progress->hide();
    // The remove button reaches over the panel's corner, so it is a sibling above it.
    Button* remove = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(60, 0, 20, 20), QStringLiteral("zazAzozuv_common_removeImage.png"), [this] { removeCommentImage(); },
        this, m_picturePanel);
    remove->setObjectName(QStringLiteral("commentRemoveImageButton"));
    m_picturePanel->show();
    m_picturePanel->raise();
    m_hasPicture = true;
}

void CommentBar::removeCommentImage()
{
    delete m_picturePanel;
    m_hasPicture = false;
    m_chosenPicture = QImage();
    if (m_textView)
        m_textView->setFocus();
}

void CommentBar::send()
{
    if (!m_bar)
        return;
    if (m_textView->text().isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请输入评论内容！"));
        return;
    }
    if (m_sending || m_host->commentBarHostIsBusy())
        return;
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    if (!m_host->commentBarHold())
        return;
    m_sending = true;
    m_overlay = LoadAnimationView::startOnPage(screenView(), m_overlay);

    if (!m_hasPicture) {
        sendReview(QString(), false);
        return;
    }
    QPointer<CommentBar> self(this);
    if (m_progress)
        m_progress->show();
    m_road->uploadCommunityPicture(
        m_chosenPicture,
        [self](double fraction) {
            if (!self || !self->m_progress)
                return;
            self->m_progress->setProgress(fraction);
            self->m_progress->setVisible(fraction < 1);
        },
        [self](const QString& key, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error) {
                // A picture that did not arrive stops the send; text and picture stay.
                self->finishSending();
                if (self->m_progress)
                    self->m_progress->hide();
                RequestFailure::handle(self->m_screen, error);
                return;
            }
            if (!QuenvarClientForZazAzozuv::isReachable()) {
                self->finishSending();
                CommonHelp::alertWithMessage(RequestFailure::offlineText());
                return;
            }
            self->sendReview(key, true);
        });
}

void CommentBar::sendReview(const QString& imageKey, bool withPicture)
{
    DBUser users;
    const QVariantMap ownerRecord = users.findWithUid(QStringLiteral("1"));
    const TopicReview::Author owner{users.getUserServerID(), ownerRecord.value(QStringLiteral("role_type")),
                                    ownerRecord.value(QStringLiteral("account_name")).toString()};
    const QString content = m_textView->text();
    const CommentBarTarget target = m_target;

    QVariantMap params{{QStringLiteral("topic_id"), target.topicId},
                       {QStringLiteral("user_id"), owner.serverId},
                       {QStringLiteral("content"), content}};
    if (target.isReply())
        params.insert(TopicReview::replyTargetParameters(*target.answered));
    if (withPicture)
        params.insert(QStringLiteral("img_list"), imageKey);

    // The accepted review reaches every list of posts, the screen that sent it or not.
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_re_topic_save(
        params, ServerChange<QVariantMap>::completion(
                    this,
                    [owner, content, target](const QVariant& result) {
                        const QVariantMap reply = result.toMap();
                        const QVariantMap review = target.isReply()
                                                       ? TopicReview::sentReply(reply, owner, content, Clock::now(), *target.answered)
                                                       : TopicReview::sentComment(reply, owner, content, Clock::now());
                        TopicChanges::reviewed(target.topicId, review);
                        return review;
                    },
                    [this, target](const std::optional<QVariantMap>& review, const std::optional<ClientError>& error) {
                        if (error) {
                            if (RequestFailure::handle(m_screen, error))
                                return;
                            finishSending();
                            return;
                        }
                        finishSending();
                        // The bar may have been closed, or opened for another post, meanwhile.
                        m_draft.clearFor(target.draft);
                        if (isOpen() && m_target.draft == target.draft)
                            close(true);
                        m_host->commentBarDidSend(target, *review);
                    }));
}

void CommentBar::finishSending()
{
    m_sending = false;
    m_host->commentBarRelease();
    if (m_overlay)
        m_overlay->stopAnimating();
}
