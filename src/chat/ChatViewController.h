#pragma once

#include "chat/ChatEventResponder.h"
#include "chat/LocationViewController.h"
#include "chat/rules/ChatRow.h"
#include "platform/kit/TableView.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>

class ChatRowBuilder;
class SerialWorker;
class ChatToolBar;
#include "platform/kit/PopupMenu.h"

// The conversation with one partner: the message list with time rows, paged from the client's
// stored history (older pages by pulling down), the message bar, bubble actions, the long-press
// menu and clearing. History pages and rows are built on a serial worker of the screen's own;
// the list changes only on the main thread.
class ChatViewController : public QuenvarBaseViewController,
                           public ChatClientDelegate,
                           public ChatEventResponder,
                           public LocationViewDelegate,
                           private TableViewDataSource,
                           private TableViewDelegate
{
    Q_OBJECT
public:
    ChatViewController(const QString& chatter, bool isGroup, QWidget* parent = nullptr);
    ~ChatViewController() override;

    void setIsAdmin(const QString& isAdmin) { m_isAdmin = isAdmin; }
    QString isAdmin() const { return m_isAdmin; }
    bool isAdminConversation() const { return m_isAdmin == QLatin1String("1"); }
    QString chatter() const { return m_chatter; }
    bool isChatGroup() const { return m_isGroup; }
    bool isScrollToBottom() const { return m_isScrollToBottom; }
    bool isPlayingAudio() const { return m_isPlayingAudio; }
    const QList<ChatRow>& dataSource() const { return m_rows; }
    TableView* tableView() const { return m_tableView; }
    ChatToolBar* chatToolBar() const { return m_toolBar; }
    PopupMenu* menu() const { return m_menu; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void loadMoreMessages();
    void addChatDataToMessage(const ChatMessage& message);
    void reloadTableViewDataWithMessage(const ChatMessage& message);
    void scrollViewToBottom(bool animated);

    void sendTextMessage(const QString& text);
    void sendImageMessage(const QImage& picture);
    void sendAudioMessage(const QString& wavPath, int seconds);
    void sendVideoMessage(const QString& mp4Path, const QString& thumbnailPath, int seconds);
    void sendLocationLatitude(double latitude, double longitude, const QString& address) override;
    // The more panel's entries: the location page in its send mode, and a film from a file.
    void showLocationPicker();
    void sendMovie(const QString& moviePath);

    void removeAllMessages();
    void stopAudioPlaying();
    // The screen's own worker, for tests that wait for every page and row it was given.
    void waitForRowWork();

    // Message rows raise their taps here.
    void routerEventWithName(const QString& name, const QVariantMap& userInfo) override;

    void didReceiveMessage(const ChatMessage& message) override;
    void didFinishedReceiveOfflineMessages(const QList<ChatMessage>& offlineMessages) override;
    void didSendMessage(const ChatMessage& message, const std::optional<ChatError>& error) override;
    void didMessageAttachmentsStatusChanged(const ChatMessage& message, const std::optional<ChatError>& error) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int numberOfRows(TableView*, int) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath& indexPath) override;
    void didLongPressRow(TableView* table, const IndexPath& indexPath) override;

    void setupBarButtonItem();
    void back();
    void keyBoardHidden();
    void layoutBars();
    bool listShowsItsEnd() const;
    void keyboardWillChangeFrame(const QRectF& endFrame);
    void toolBarHeightChanged();
    void showPictureSources();
    void pickPicture(bool camera);
    void startRecording();
    void finishRecording();
    void cancelRecording();

    void chatAudioCellBubblePressed(const ChatRow& row);
    void chatImageCellBubblePressed(const ChatRow& row);
    void chatVideoCellPressed(const ChatRow& row);
    void chatLocationCellBubblePressed(const ChatRow& row);
    void resendRow(const QString& messageId);
    void playVideoWithVideoPath(const QString& path);
    void copyMenuAction();
    void deleteMenuAction();
    void proximityChanged(bool near);

    std::optional<ChatRow> rowOfMessage(const QString& messageId) const;
    void replaceRow(const ChatRow& row);
    QString outboxPath(const QString& suffix) const;
    // What the screen shows is read: marked in the client at once, so it stays read however the
    // app ends.
    void markShownMessagesRead();

    QString m_chatter;
    bool m_isGroup;
    QString m_isAdmin = QStringLiteral("0");
    bool m_isScrollToBottom = true;
    bool m_isPlayingAudio = false;
    // From appearing to disappearing: the conversation is in sight.
    bool m_inSight = false;
    QString m_playingMessageId;
    QList<ChatRow> m_rows;
    std::optional<int> m_longPressRow;
    std::unique_ptr<SerialWorker> m_worker;
    // Touched only on the worker.
    std::shared_ptr<ChatRowBuilder> m_builder;
    TableView* m_tableView = nullptr;
    ChatToolBar* m_toolBar = nullptr;
    int m_keyboardCovers = 0;  // how much of the view the keyboard lies over
    QPointer<PopupMenu> m_menu;
    QPointer<QWidget> m_recordingView;
};
