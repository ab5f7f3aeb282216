#pragma once

#include "platform/kit/ScrollView.h"
#include "platform/kit/TextView.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

class Button;
class LoadAnimationView;
class QLabel;

// The feedback page: a text of 20 to 500 characters sent to the API server, one send at a time.
// While it is open it also turns chat messages that arrive while the app is not in front into
// local notifications (each message once, whoever else announces it).
class FeedBackViewController : public QuenvarBaseViewController, public TextViewDelegate, public ChatClientDelegate, private ScrollViewDelegate
{
    Q_OBJECT
public:
    explicit FeedBackViewController(QWidget* parent = nullptr);
    ~FeedBackViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    TextView* opinionTextView() const { return m_opinionTextView; }
    QLabel* textCountLabel() const { return m_textCountLabel; }
    ScrollView* scrollView() const { return m_scrollView; }
    Button* sendButton() const { return m_sendButton; }
    quint64 textCount() const { return m_textCount; }
    bool isSending() const { return m_sending; }
    static QString placeholderText();

    void textViewDidBeginEditing(TextView*) override;
    void textViewDidChange(TextView*) override;
    void tapView();
    void send();

    void didReceiveMessage(const ChatMessage& message) override;
    void didFinishedReceiveOfflineMessages(const QList<ChatMessage>& offlineMessages) override;
    void showNotificationWithMessage(const ChatMessage& message);

private:
    void addBackScrollView();
    void addOptionTextView();
    void addTextCountLabel();
    void addSendButton();
    void setCount(int count);
    // The text reached the most the box takes: the keyboard closes and an alert says so.
    void tooLong();
    void closeKeyboard();
    int screenHeight() const;

    TextView* m_opinionTextView = nullptr;
    QLabel* m_textCountLabel = nullptr;
    ScrollView* m_scrollView = nullptr;
    Button* m_sendButton = nullptr;
    quint64 m_textCount = 0;
    QPointer<LoadAnimationView> m_loadAni;
    bool m_sending = false;

private:
    // The form's scroll view.
    void scrollViewTapped(ScrollView*) override;
};
