#include "chat/ChatViewController.h"

#include "chat/ChatMessageCell.h"
#include "chat/ChatProximitySensor.h"
#include "chat/ChatToolBar.h"
#include "chat/ChatVideoConverter.h"
#include "chat/ChatVideoPlayerViewController.h"
#include "chat/ChatVoicePlayer.h"
#include "chat/ChatVoiceRecorder.h"
#include "chat/LocationViewController.h"
#include "chat/rules/ChatCellIdentifier.h"
#include "chat/rules/ChatMessageMenu.h"
#include "chat/rules/ChatRowBuilder.h"
#include "chat/rules/ChatRowEdits.h"
#include "platform/foundation/SerialWorker.h"
#include "chat/rules/ChatWelcomeMessage.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/MainQueue.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/Label.h"
#include "platform/kit/ImageDownloader.h"
#include "platform/kit/PictureDecoder.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Pasteboard.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/kit/PopupMenu.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/PullRefreshControl.h"
#include "platform/kit/TableViewCell.h"
#include "platform/kit/TapGestureRecognizer.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextHint.h"
#include "platform/sdk/ChatClient.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/ConvertToCommonEmoticonsHelper.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LinkOpening.h"
#include "ui/ThemeColor.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QUuid>

namespace {

const int kTimeRowHeight = 40;
const int kThumbnailSide = 200;
const int kRecordTooShortRaise = 40;

// Shows one picture, the fetched large one, in the kit's browser.
class SinglePictureSource : public QObject, public PhotoBrowserDelegate
{
public:
    SinglePictureSource(const QImage& picture, QObject* parent) : QObject(parent), m_picture(picture) {}
    QImage placeholderImageForIndex(PhotoBrowser*, int) override { return m_picture; }
    void photoBrowserDidClose(PhotoBrowser*) override { deleteLater(); }

private:
    QImage m_picture;
};

// The picture source sheet answers a picker through the screen; the picker hands its picture
// back here.
class PickedPictureReceiver : public QObject, public ImagePickerControllerDelegate
{
public:
    PickedPictureReceiver(ChatViewController* screen) : QObject(screen), m_screen(screen) {}
    void imagePickerControllerDidFinishPickingImage(ImagePickerController* picker, const QImage& image) override
    {
        picker->dismissViewController(true);
        if (m_screen)
            m_screen->sendImageMessage(image);
    }
    void imagePickerControllerDidCancel(ImagePickerController* picker) override { picker->dismissViewController(true); }

private:
    QPointer<ChatViewController> m_screen;
};

} // namespace

ChatViewController::ChatViewController(const QString& chatter, bool isGroup, QWidget* parent)
    : QuenvarBaseViewController(parent), m_chatter(chatter), m_isGroup(isGroup)
{
    setObjectName(QStringLiteral("chatViewController"));
}

ChatViewController::~ChatViewController()
{
    // The worker first: no task of it may outlive the screen's builder.
    m_worker.reset();
    if (m_menu)
        m_menu->close();
    if (m_isPlayingAudio)
        ChatVoicePlayer::shared()->stop();
    ChatClient::sharedClient()->removeDelegate(this);
}

void ChatViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ThemeColor::gloablTextColor());
    setPalette(palette);
    setAutoFillBackground(true);

    ChatClient* client = ChatClient::sharedClient();
    client->removeDelegate(this);
    client->addDelegate(this);
    connect(ChatProximitySensor::shared(), &ChatProximitySensor::proximityChanged, this,
            &ChatViewController::proximityChanged);

    m_worker = std::make_unique<SerialWorker>(QStringLiteral("chat rows"));
    m_builder = std::make_shared<ChatRowBuilder>(client->loginUsername(), ChatTimeText::deviceClock(),
                                                 [] { return Clock::now(); });
    m_isScrollToBottom = true;
    setupBarButtonItem();

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("chatTable"));
    m_tableView->setAutoFillBackground(true);
    QPalette white = m_tableView->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    m_tableView->setPalette(white);
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setClearsSelectionAfterTap(true);
    // A tap anywhere on the list, on a message too, puts the keyboard and the emoji panel away.
    connect(new TapGestureRecognizer(m_tableView), &TapGestureRecognizer::tapped, this, &ChatViewController::keyBoardHidden);

    QPointer<ChatViewController> self(this);
    auto* header = new PullRefreshControl(PullRefreshControl::Edge::Top, nullptr);
    header->setObjectName(QStringLiteral("chatRefreshHeader"));
    m_tableView->setRefreshHeader(header);
    connect(header, &PullRefreshControl::refreshing, this, [this, header] {
        loadMoreMessages();
        header->endRefreshing();
    });

    m_toolBar = new ChatToolBar(this);
    connect(m_toolBar, &ChatToolBar::sendText, this, [this](const QString& text) {
        if (!text.isEmpty())
            sendTextMessage(text);
    });
    connect(m_toolBar, &ChatToolBar::heightChanged, this, &ChatViewController::toolBarHeightChanged);
    connect(m_toolBar, &ChatToolBar::inputBeganEditing, this, [this] {
        if (m_menu)
            m_menu->close();
    });
    connect(m_toolBar, &ChatToolBar::pictureButtonPressed, this, &ChatViewController::showPictureSources);
    connect(m_toolBar, &ChatToolBar::recordStarted, this, &ChatViewController::startRecording);
    connect(m_toolBar, &ChatToolBar::recordFinished, this, &ChatViewController::finishRecording);
    connect(m_toolBar, &ChatToolBar::recordCancelled, this, &ChatViewController::cancelRecording);
    // For the screen's whole life: a keyboard change while a screen above it shows reaches it too.
    connect(SoftKeyboard::shared(), &SoftKeyboard::willChangeFrame, this, &ChatViewController::keyboardWillChangeFrame);
    layoutBars();

    loadMoreMessages();
}

void ChatViewController::setupBarButtonItem()
{
    QPointer<ChatViewController> self(this);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [self] {
            if (self)
                self->back();
        }));
    if (m_isGroup) {
        navigationItem()->setRightBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
            QStringLiteral("group_detail.png"), this, [self] {
                if (self)
                    self->keyBoardHidden();
            }));
        return;
    }
    auto* clear = new Button;
    clear->setObjectName(QStringLiteral("clearMessagesButton"));
    clear->setFixedSize(44, 44);
    clear->setImage(ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(QStringLiteral("delete.png")), Qt::white));
    connect(clear, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->removeAllMessages();
    });
    navigationItem()->setRightBarButtonItem(new BarButtonItem(clear, this));
}

void ChatViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}

void ChatViewController::keyBoardHidden()
{
    if (!m_toolBar)
        return;
    m_toolBar->inputField()->clearFocus();
    m_toolBar->hidePanel();
}

void ChatViewController::resizeEvent(QResizeEvent* event)
{
    QuenvarBaseViewController::resizeEvent(event);
    layoutBars();
}

void ChatViewController::keyboardWillChangeFrame(const QRectF& endFrame)
{
    int covered = 0;
    if (endFrame.height() > 0) {
        const int viewBottom = mapTo(window(), QPoint(0, height())).y();
        covered = qMax(0, viewBottom - int(endFrame.top()));
    }
    if (covered == m_keyboardCovers)
        return;
    m_keyboardCovers = covered;
    toolBarHeightChanged();
}

void ChatViewController::layoutBars()
{
    if (!m_toolBar)
        return;
    // The bar stands on the keyboard, and the list ends where the bar begins. A list that showed
    // its end goes on showing it when it is laid out shorter or taller (the screen's own size
    // comes after its first rows).
    const bool showedItsEnd = listShowsItsEnd();
    const int barHeight = m_toolBar->barHeight();
    const int barTop = height() - m_keyboardCovers - barHeight;
    m_toolBar->setGeometry(0, barTop, width(), barHeight);
    m_tableView->setGeometry(0, 0, width(), barTop);
    if (showedItsEnd)
        scrollViewToBottom(false);
}

bool ChatViewController::listShowsItsEnd() const
{
    const int end = m_tableView->contentSize().height() - m_tableView->height();
    return end <= 0 || m_tableView->contentOffset().y() >= end - 1;
}

void ChatViewController::toolBarHeightChanged()
{
    layoutBars();
    scrollViewToBottom(true);
}

void ChatViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    m_inSight = true;
    markShownMessagesRead();
    if (m_isScrollToBottom)
        scrollViewToBottom(true);
    else
        m_isScrollToBottom = true;
}

void ChatViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    m_inSight = false;
    markShownMessagesRead();
}

void ChatViewController::markShownMessagesRead()
{
    ChatClient::sharedClient()->markAllMessagesAsRead(m_chatter, m_isGroup);
}

// ---- The list -----------------------------------------------------------------------------

void ChatViewController::loadMoreMessages()
{
    ChatClient* client = ChatClient::sharedClient();
    const std::shared_ptr<ChatMessageStore> store = client->messageStore();
    const int shownRows = int(m_rows.size());
    const int shownMessages = ChatRowEdits::messageRowCount(m_rows);
    const bool admin = isAdminConversation();
    const QString own = client->loginUsername();
    const QString welcomeText = ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(ChatWelcomeMessage::text());
    const QString chatter = m_chatter;
    const bool isGroup = m_isGroup;
    const std::shared_ptr<ChatRowBuilder> builder = m_builder;
    QPointer<ChatViewController> self(this);
    m_worker->post([=] {
        QList<ChatMessage> page;
        if (store) {
            const std::optional<ChatMessage> latest = store->latestMessage(chatter, isGroup);
            const qint64 bound = latest ? latest->timestampMs() + 1 : Clock::now().toMSecsSinceEpoch() + 1;
            // Twenty more than the rows shown, time rows and the greeting counted: at least twenty
            // older messages come with each pull.
            const int wanted = shownRows + 20;
            page = store->messagesBefore(chatter, isGroup, bound, wanted);
        }
        if (admin)
            page.prepend(ChatWelcomeMessage::make(own, Clock::now(), welcomeText));
        if (page.size() <= shownMessages)
            return;
        const QList<ChatRow> rows = builder->rows(page);
        MainQueue::post([self, rows, shownRows] {
            if (!self)
                return;
            self->m_rows = rows;
            self->m_tableView->reloadData();
            const int anchor = ChatRowEdits::anchorRowAfterPage(int(rows.size()), shownRows);
            if (anchor < rows.size())
                self->m_tableView->scrollToRow({0, anchor}, TableView::ScrollPosition::Top, false);
        });
    });
}

void ChatViewController::addChatDataToMessage(const ChatMessage& message)
{
    const std::shared_ptr<ChatRowBuilder> builder = m_builder;
    QPointer<ChatViewController> self(this);
    m_worker->post([=] {
        const QList<ChatRow> rows = builder->rows(message);
        MainQueue::post([self, rows, id = message.messageId] {
            if (!self || rows.isEmpty())
                return;
            // A page loaded meanwhile may hold it already (offline messages are stored first).
            if (ChatRowEdits::indexOfMessage(self->m_rows, id))
                return;
            QList<IndexPath> added;
            for (const ChatRow& row : rows) {
                added.append({0, int(self->m_rows.size())});
                self->m_rows.append(row);
            }
            self->m_tableView->insertRows(added, false);
            self->scrollViewToBottom(true);
        });
    });
}

void ChatViewController::reloadTableViewDataWithMessage(const ChatMessage& message)
{
    if (message.conversationChatter != m_chatter)
        return;
    const std::shared_ptr<ChatRowBuilder> builder = m_builder;
    QPointer<ChatViewController> self(this);
    m_worker->post([=] {
        ChatRow row = builder->messageRow(message);
        MainQueue::post([self, row] {
            if (self)
                self->replaceRow(row);
        });
    });
}

void ChatViewController::replaceRow(const ChatRow& row)
{
    const std::optional<int> index = ChatRowEdits::indexOfMessage(m_rows, row.messageId());
    if (!index)
        return;
    ChatRow replaced = row;
    replaced.isPlaying = row.messageId() == m_playingMessageId;
    m_rows[*index] = replaced;
    m_tableView->reloadRows({{0, *index}});
}

void ChatViewController::scrollViewToBottom(bool animated)
{
    if (!m_tableView)
        return;
    const int contentHeight = m_tableView->contentSize().height();
    const int tableHeight = m_tableView->height();
    if (contentHeight > tableHeight)
        m_tableView->setContentOffset(QPointF(0, contentHeight - tableHeight), animated);
}

void ChatViewController::waitForRowWork()
{
    if (m_worker)
        m_worker->drain();
}

std::optional<ChatRow> ChatViewController::rowOfMessage(const QString& messageId) const
{
    const std::optional<int> index = ChatRowEdits::indexOfMessage(m_rows, messageId);
    if (!index)
        return std::nullopt;
    return m_rows.at(*index);
}

int ChatViewController::numberOfRows(TableView*, int)
{
    return int(m_rows.size());
}

TableViewCell* ChatViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    const ChatRow& row = m_rows.at(indexPath.row);
    if (row.isTime) {
        TableViewCell* cell = table->dequeueReusableCell(ChatCellIdentifier::timeRow());
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Default, ChatCellIdentifier::timeRow());
            cell->setSelectable(false);
            cell->textLabel()->setAlignment(Qt::AlignCenter);
            QFont font = cell->textLabel()->font();
            font.setPixelSize(12);
            cell->textLabel()->setFont(font);
            QPalette palette = cell->textLabel()->palette();
            palette.setColor(QPalette::WindowText, QColor(150, 150, 150));
            cell->textLabel()->setPalette(palette);
        }
        cell->setObjectName(QStringLiteral("timeRow"));
        cell->textLabel()->setText(row.timeText);
        return cell;
    }
    const QString identifier = KtChatViewBaseCell::cellIdentifierForMessageModel(row);
    auto* cell = static_cast<ChatMessageCell*>(table->dequeueReusableCell(identifier));
    if (!cell)
        cell = new ChatMessageCell(row, identifier);
    cell->setObjectName(QStringLiteral("messageRow"));
    cell->setMessageModel(row);
    return cell;
}

int ChatViewController::heightForRow(TableView*, const IndexPath& indexPath)
{
    const ChatRow& row = m_rows.at(indexPath.row);
    return row.isTime ? kTimeRowHeight : ChatMessageCell::heightForMessageModel(row);
}

// ---- IM client events ----------------------------------------------------------------------

void ChatViewController::didReceiveMessage(const ChatMessage& message)
{
    if (message.conversationChatter != m_chatter || message.isGroup != m_isGroup)
        return;
    addChatDataToMessage(message);
    if (m_inSight)
        markShownMessagesRead();
}

// Messages that waited in the service while the account was signed out, taken at its sign-in:
// those of this conversation join the list as received ones do.
void ChatViewController::didFinishedReceiveOfflineMessages(const QList<ChatMessage>& offlineMessages)
{
    for (const ChatMessage& message : offlineMessages)
        didReceiveMessage(message);
}

void ChatViewController::didSendMessage(const ChatMessage& message, const std::optional<ChatError>&)
{
    // A resend of a message the client no longer holds comes back as its id and outcome alone.
    if (message.messageBodies.isEmpty()) {
        if (std::optional<ChatRow> row = rowOfMessage(message.messageId)) {
            row->message.deliveryState = message.deliveryState;
            replaceRow(*row);
        }
        return;
    }
    reloadTableViewDataWithMessage(message);
}

void ChatViewController::didMessageAttachmentsStatusChanged(const ChatMessage& message,
                                                            const std::optional<ChatError>& error)
{
    if (error || message.messageBodies.isEmpty())
        return;
    const ChatMessageBody& body = message.messageBodies.first();
    const bool thumbnailArrived = (body.kind == ChatMessageBody::Kind::Image || body.kind == ChatMessageBody::Kind::Video)
                                  && body.thumbnailDownloadStatus == ChatMessageBody::DownloadStatus::Succeeded;
    const bool voiceArrived = body.kind == ChatMessageBody::Kind::Voice
                              && body.downloadStatus == ChatMessageBody::DownloadStatus::Succeeded;
    if (thumbnailArrived || voiceArrived)
        reloadTableViewDataWithMessage(message);
}

// ---- Sending -------------------------------------------------------------------------------

void ChatViewController::sendTextMessage(const QString& text)
{
    const QString content = ConvertToCommonEmoticonsHelper::convertToCommonEmoticons(text);
    addChatDataToMessage(ChatClient::sharedClient()->sendMessage(m_chatter, m_isGroup, ChatMessageBody::textBody(content)));
}

QString ChatViewController::outboxPath(const QString& suffix) const
{
    const QString folder = AppHome::filePath(QStringLiteral("chat/outbox"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QUuid::createUuid().toString(QUuid::Id128) + suffix);
}

void ChatViewController::sendImageMessage(const QImage& picture)
{
    if (picture.isNull())
        return;
    const QString path = outboxPath(QStringLiteral(".jpg"));
    if (!picture.save(path, "JPG", 60))
        return;
    ChatMessageBody body = ChatMessageBody::imageBody(path);
    const QString thumbnail = outboxPath(QStringLiteral(".thumb.jpg"));
    if (picture.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(thumbnail, "JPG", 70))
        body.thumbnailLocalPath = thumbnail;
    addChatDataToMessage(ChatClient::sharedClient()->sendMessage(m_chatter, m_isGroup, body));
}

void ChatViewController::sendAudioMessage(const QString& wavPath, int seconds)
{
    addChatDataToMessage(
        ChatClient::sharedClient()->sendMessage(m_chatter, m_isGroup, ChatMessageBody::voiceBody(wavPath, seconds)));
}

void ChatViewController::sendVideoMessage(const QString& mp4Path, const QString& thumbnailPath, int seconds)
{
    addChatDataToMessage(ChatClient::sharedClient()->sendMessage(
        m_chatter, m_isGroup, ChatMessageBody::videoBody(mp4Path, thumbnailPath, seconds)));
}

void ChatViewController::sendLocationLatitude(double latitude, double longitude, const QString& address)
{
    addChatDataToMessage(ChatClient::sharedClient()->sendMessage(
        m_chatter, m_isGroup, ChatMessageBody::locationBody(latitude, longitude, address)));
}

void ChatViewController::showLocationPicker()
{
    keyBoardHidden();
    auto* page = new LocationViewController;
    page->setDelegate(this);
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
}

void ChatViewController::sendMovie(const QString& moviePath)
{
    QPointer<ChatViewController> self(this);
    ChatVideoConverter::convert(moviePath, outboxPath(QStringLiteral(".mp4")), this,
                                [self, moviePath](const ChatVideoConverter::Result& result) {
                                    if (!self)
                                        return;
                                    if (!result.ok) {
                                        TextHint::show(QStringLiteral("视频转换失败"));
                                        return;
                                    }
                                    // The camera's own file goes only once its copy is ready.
                                    QFile::remove(moviePath);
                                    self->sendVideoMessage(result.mp4Path, result.thumbnailPath, result.seconds);
                                });
}

void ChatViewController::showPictureSources()
{
    QPointer<ChatViewController> self(this);
    auto* sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(),
                                         {QStringLiteral("拍照"), QStringLiteral("从相册中选取")}, [self](int index) {
                                             if (!self || index > 1)
                                                 return;
                                             self->pickPicture(index == 0);
                                         });
    sheet->show();
}

void ChatViewController::pickPicture(bool camera)
{
    keyBoardHidden();
    auto* picker = new ImagePickerController;
    picker->setObjectName(QStringLiteral("chatImagePicker"));
    picker->setSourceType(camera ? ImagePickerController::SourceType::Camera
                                 : ImagePickerController::SourceType::PhotoLibrary);
    picker->setMediaTypes({ImagePickerController::mediaTypeImage()});
    picker->setDelegate(new PickedPictureReceiver(this));
    presentViewController(picker, true);
}

void ChatViewController::startRecording()
{
    if (!m_recordingView) {
        auto* view = new Label(QStringLiteral("手指松开，发送语音\n移出按钮，取消发送"), this);
        view->setObjectName(QStringLiteral("recordingView"));
        view->setAlignment(Qt::AlignCenter);
        view->setStyleSheet(QStringLiteral("QLabel { background: rgba(0, 0, 0, 170); color: white; border-radius: 8px;"
                                           " font-size: 13px; }"));
        view->resize(160, 100);
        m_recordingView = view;
    }
    m_recordingView->move((width() - m_recordingView->width()) / 2, (height() - m_recordingView->height()) / 2);
    m_recordingView->show();
    m_recordingView->raise();
    // An error at the start is not shown: the finish reports what went wrong.
    ChatVoiceRecorder::shared()->start(outboxPath(QStringLiteral(".wav")));
}

void ChatViewController::cancelRecording()
{
    if (m_recordingView)
        m_recordingView->hide();
    ChatVoiceRecorder::shared()->cancel();
}

void ChatViewController::finishRecording()
{
    if (m_recordingView)
        m_recordingView->hide();
    QPointer<ChatViewController> self(this);
    ChatVoiceRecorder::shared()->stop([self](const QString& path, int seconds, const std::optional<ChatError>& error) {
        if (!self)
            return;
        if (error) {
            TextHint::show(error->description, error->code == ChatError::RecordTooShort ? kRecordTooShortRaise : 0);
            return;
        }
        self->sendAudioMessage(path, seconds);
    });
}

// ---- Bubble actions -------------------------------------------------------------------------

void ChatViewController::routerEventWithName(const QString& name, const QVariantMap& userInfo)
{
    const QString id = userInfo.value(QStringLiteral("message")).toString();
    if (name == ChatRouterEvents::textUrlTap()) {
        const QUrl url(userInfo.value(QStringLiteral("url")).toString());
        if (url.isValid() && !url.isEmpty())
            LinkOpening::open(url);
        return;
    }
    if (name == ChatRouterEvents::resendTap()) {
        resendRow(id);
        return;
    }
    const std::optional<ChatRow> row = rowOfMessage(id);
    if (!row)
        return;
    if (name == ChatRouterEvents::voiceBubbleTap())
        chatAudioCellBubblePressed(*row);
    else if (name == ChatRouterEvents::imageBubbleTap())
        chatImageCellBubblePressed(*row);
    else if (name == ChatRouterEvents::videoBubbleTap())
        chatVideoCellPressed(*row);
    else if (name == ChatRouterEvents::locationBubbleTap())
        chatLocationCellBubblePressed(*row);
}

void ChatViewController::chatAudioCellBubblePressed(const ChatRow& row)
{
    const ChatMessageBody& body = row.message.messageBodies.first();
    if (body.downloadStatus == ChatMessageBody::DownloadStatus::Downloading) {
        TextHint::show(QStringLiteral("正在下载语音，稍后点击"));
        return;
    }
    if (body.downloadStatus == ChatMessageBody::DownloadStatus::Failed
        || body.downloadStatus == ChatMessageBody::DownloadStatus::Pending) {
        TextHint::show(QStringLiteral("正在下载语音，稍后点击"));
        ChatClient::sharedClient()->asyncFetchAttachment(row.messageId());
        return;
    }
    const QString before = m_playingMessageId;
    ChatVoicePlayer::shared()->stop();
    const bool start = before != row.messageId();
    m_playingMessageId = start ? row.messageId() : QString();
    if (start && !row.isSender && !row.message.isPlayed)
        ChatClient::sharedClient()->markMessagePlayed(row.messageId());
    for (const QString& id : {before, m_playingMessageId}) {
        if (std::optional<ChatRow> changed = rowOfMessage(id)) {
            changed->isPlaying = id == m_playingMessageId;
            if (id == row.messageId() && start)
                changed->message.isPlayed = true;
            replaceRow(*changed);
        }
    }
    if (!start) {
        m_isPlayingAudio = false;
        return;
    }
    m_isPlayingAudio = true;
    ChatProximitySensor::shared()->setMonitoringEnabled(true);
    QPointer<ChatViewController> self(this);
    const QString playing = row.messageId();
    ChatVoicePlayer::shared()->play(body.localPath, [self, playing] {
        if (!self)
            return;
        MainQueue::post([self, playing] {
            if (!self || self->m_playingMessageId != playing)
                return;
            self->m_playingMessageId.clear();
            if (std::optional<ChatRow> ended = self->rowOfMessage(playing)) {
                ended->isPlaying = false;
                self->replaceRow(*ended);
            }
            self->m_isPlayingAudio = false;
        });
    });
}

void ChatViewController::proximityChanged(bool near)
{
    ChatVoicePlayer::shared()->setUsesReceiver(near);
    if (!near && !m_isPlayingAudio)
        ChatProximitySensor::shared()->setMonitoringEnabled(false);
}

void ChatViewController::stopAudioPlaying()
{
    ChatVoicePlayer::shared()->stop();
    const QString played = m_playingMessageId;
    m_playingMessageId.clear();
    m_isPlayingAudio = false;
    if (std::optional<ChatRow> row = rowOfMessage(played)) {
        row->isPlaying = false;
        replaceRow(*row);
    }
}

void ChatViewController::chatImageCellBubblePressed(const ChatRow& row)
{
    const ChatMessageBody& body = row.message.messageBodies.first();
    QPointer<ChatViewController> self(this);
    if (body.kind == ChatMessageBody::Kind::Image && body.thumbnailDownloadStatus == ChatMessageBody::DownloadStatus::Succeeded) {
        ProgressHUD::showHUDAddedTo(this, true, QStringLiteral("正在获取大图..."));
        const QString fallback = body.localPath;
        ChatClient::sharedClient()->fetchMessage(row.messageId(), [self, fallback](const ChatMessage& fetched,
                                                                                  const std::optional<ChatError>& error) {
            if (!self)
                return;
            ProgressHUD::hideHUDForView(self, true);
            const QString path = fetched.messageBodies.isEmpty() ? fallback : fetched.messageBodies.first().localPath;
            // Shown whole on the screen: read no larger than the screen.
            const QImage picture = error || path.isEmpty() ? QImage() : PictureDecoder::readFile(path, ImageDownloader::screenPixels());
            if (picture.isNull()) {
                TextHint::show(QStringLiteral("大图获取失败!"));
                return;
            }
            self->m_isScrollToBottom = false;
            auto* browser = new PhotoBrowser(self, 1, QRect(self->rect().center(), QSize(1, 1)), 0);
            browser->setObjectName(QStringLiteral("chatPhotoBrowser"));
            browser->setDelegate(new SinglePictureSource(picture, browser));
            browser->show();
        });
        return;
    }
    const bool needsThumbnail = (body.kind == ChatMessageBody::Kind::Image || body.kind == ChatMessageBody::Kind::Video)
                                && body.thumbnailDownloadStatus != ChatMessageBody::DownloadStatus::Succeeded;
    if (!needsThumbnail)
        return;
    ChatClient::sharedClient()->fetchMessageThumbnail(row.messageId(), [self](const ChatMessage& fetched,
                                                                              const std::optional<ChatError>& error) {
        if (!self)
            return;
        if (error) {
            TextHint::show(QStringLiteral("缩略图获取失败!"));
            return;
        }
        self->reloadTableViewDataWithMessage(fetched);
    });
}

void ChatViewController::chatVideoCellPressed(const ChatRow& row)
{
    ProgressHUD::showHUDAddedTo(this, true, QStringLiteral("正在获取视频..."));
    QPointer<ChatViewController> self(this);
    const QString fallback = row.message.messageBodies.first().localPath;
    ChatClient::sharedClient()->fetchMessage(row.messageId(), [self, fallback](const ChatMessage& fetched,
                                                                              const std::optional<ChatError>& error) {
        if (!self)
            return;
        ProgressHUD::hideHUDForView(self, true);
        if (error) {
            TextHint::show(QStringLiteral("视频获取失败!"));
            return;
        }
        const QString path = fetched.messageBodies.isEmpty() ? fallback : fetched.messageBodies.first().localPath;
        if (!path.isEmpty())
            self->playVideoWithVideoPath(path);
    });
}

void ChatViewController::playVideoWithVideoPath(const QString& path)
{
    m_isScrollToBottom = false;
    presentViewController(new ChatVideoPlayerViewController(path), true);
}

void ChatViewController::chatLocationCellBubblePressed(const ChatRow& row)
{
    const ChatMessageBody& body = row.message.messageBodies.first();
    m_isScrollToBottom = false;
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(new LocationViewController(GeoCoordinate(body.latitude, body.longitude)), true);
}

void ChatViewController::resendRow(const QString& messageId)
{
    std::optional<ChatRow> row = rowOfMessage(messageId);
    if (!row)
        return;
    row->message.deliveryState = ChatMessage::DeliveryState::Delivering;
    replaceRow(*row);
    ChatClient::sharedClient()->resendMessage(messageId);
}

// ---- The long-press menu and clearing --------------------------------------------------------

void ChatViewController::didLongPressRow(TableView* table, const IndexPath& indexPath)
{
    if (m_rows.isEmpty() || indexPath.row >= m_rows.size() || m_rows.at(indexPath.row).isTime)
        return;
    m_longPressRow = indexPath.row;
    const ChatRow& row = m_rows.at(indexPath.row);
    auto* cell = qobject_cast<ChatMessageCell*>(table->cellForRow(indexPath));
    QWidget* anchor = cell ? static_cast<QWidget*>(cell->bubbleView()) : table;
    const QRect rect(anchor->mapTo(anchor->window(), QPoint(0, 0)), anchor->size());
    QPointer<ChatViewController> self(this);
    const QStringList titles = ChatMessageMenu::titles(row.kind());
    m_menu = new PopupMenu(titles, [self, titles](int index) {
        if (!self)
            return;
        if (index < 0 || index >= titles.size()) {
            self->m_longPressRow.reset();
            return;
        }
        if (titles.at(index) == ChatMessageMenu::copyTitle())
            self->copyMenuAction();
        else
            self->deleteMenuAction();
    });
    m_menu->showFromRect(rect);
}

void ChatViewController::copyMenuAction()
{
    if (m_longPressRow && *m_longPressRow < m_rows.size())
        Pasteboard::setString(m_rows.at(*m_longPressRow).textContent());
    m_longPressRow.reset();
}

void ChatViewController::deleteMenuAction()
{
    const std::optional<int> pressed = m_longPressRow;
    m_longPressRow.reset();
    if (!pressed)
        return;
    const QList<int> doomed = ChatRowEdits::rowsToDelete(m_rows, *pressed);
    if (doomed.isEmpty())
        return;
    ChatClient::sharedClient()->removeMessage(m_rows.at(*pressed).messageId());
    QList<IndexPath> paths;
    for (auto it = doomed.crbegin(); it != doomed.crend(); ++it) {
        m_rows.removeAt(*it);
        paths.prepend({0, *it});
    }
    m_tableView->deleteRows(paths, true);
}

void ChatViewController::removeAllMessages()
{
    if (m_rows.isEmpty()) {
        TextHint::show(QStringLiteral("消息已经清空"));
        return;
    }
    QPointer<ChatViewController> self(this);
    auto* alert = new AlertView(QStringLiteral("提示"), QStringLiteral("请确认删除"), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int index) {
                                    if (!self || index != 1)
                                        return;
                                    ChatClient::sharedClient()->removeAllMessages(self->m_chatter, self->m_isGroup);
                                    self->m_rows.clear();
                                    self->m_tableView->reloadData();
                                });
    alert->show();
}
