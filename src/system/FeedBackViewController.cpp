#include "system/FeedBackViewController.h"

#include "api/QuenvarClient.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/sdk/ChatClient.h"
#include "store/DBUser.h"
#include "system/FeedbackText.h"
#include "ui/ApplicationState.h"
#include "ui/ChatMessageNotification.h"
#include "ui/CommonHelp.h"
#include "ui/LoadAnimationView.h"
#include "ui/Localizable.h"
#include "ui/PageBackground.h"
#include "ui/PageChrome.h"
#include "ui/ServerErrorText.h"
#include "ui/SignInScreenRoute.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

const QColor kPlaceholderColour(186, 184, 236);

QString text(const char* key)
{
    return Localizable::text(QString::fromLatin1(key));
}

} // namespace

FeedBackViewController::FeedBackViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("feedBackViewController"));
    setTitle(text("FeedBackViewController_title"));
}

FeedBackViewController::~FeedBackViewController()
{
    ChatClient::sharedClient()->removeDelegate(this);
}

QString FeedBackViewController::placeholderText()
{
    return text("FeedBackViewController_Placeholder");
}

int FeedBackViewController::screenHeight() const
{
    return ScreenProfile::isFourInch() ? 568 : 480;
}

void FeedBackViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this);
    addBackScrollView();
    addOptionTextView();
    addTextCountLabel();
    addSendButton();
    ChatClient::sharedClient()->addDelegate(this);
}

void FeedBackViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    CommonHelp::alertWithMessage(QStringLiteral("网络君肚子疼。。。留言给我们吧!"));
}

void FeedBackViewController::viewWillDisappear(bool animated)
{
    QuenvarBaseViewController::viewWillDisappear(animated);
    ChatClient::sharedClient()->removeDelegate(this);
}

void FeedBackViewController::addBackScrollView()
{
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(0, 0, 320, screenHeight());
    m_scrollView->setBackgroundColor(PageBackground::grey);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setScrollDelegate(this);
}

void FeedBackViewController::addOptionTextView()
{
    m_opinionTextView = new TextView(m_scrollView->contentView());
    m_opinionTextView->setObjectName(QStringLiteral("opinionTextView"));
    m_opinionTextView->setGeometry(QRectF(26, 0.04 * screenHeight(), 268, 200).toRect());
    m_opinionTextView->setDelegate(this);
    m_opinionTextView->setMaximumLength(FeedbackText::maximumLength);
    m_opinionTextView->setStyleSheet(QStringLiteral("TextView { background: transparent; border: 1.5px solid %1; "
                                                    "border-radius: 5px; color: black; }")
                                         .arg(ThemeColor::gloablTextColor().name()));
    QFont font = m_opinionTextView->font();
    font.setPixelSize(16);
    m_opinionTextView->setFont(font);
    font.setPixelSize(12);
    m_opinionTextView->setPlaceholder(placeholderText(), kPlaceholderColour);
    m_opinionTextView->setPlaceholderFont(font);
    m_opinionTextView->setHidesPlaceholderWhileEditing(true);
    connect(m_opinionTextView, &TextView::lengthLimitReached, this, [this] { tooLong(); });
}

void FeedBackViewController::addTextCountLabel()
{
    QFont font;
    font.setPixelSize(11);
    m_textCountLabel = CommonHelp::createLabelWithFrame(QRectF(224, 0.04 * screenHeight() + 195, 60, 30), QString(),
                                                        Qt::black, font, m_scrollView->contentView());
    m_textCountLabel->setObjectName(QStringLiteral("textCountLabel"));
    m_textCountLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCount(0);
}

void FeedBackViewController::addSendButton()
{
    m_sendButton = CommonHelp::createButtonWithFrameAndImageName(QRectF(64, 0.52 * screenHeight(), 192, 38),
                                                                 QStringLiteral("system_feedback_send"), [this] { send(); },
                                                                 this, m_scrollView->contentView());
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
}

void FeedBackViewController::setCount(int count)
{
    m_textCount = quint64(count);
    m_textCountLabel->setText(FeedbackText::counterText(count));
}

void FeedBackViewController::textViewDidBeginEditing(TextView*)
{
    m_scrollView->setContentSize(QSize(320, screenHeight() + 120));
}

void FeedBackViewController::textViewDidChange(TextView* textView)
{
    const int length = textView->length();
    setCount(length);
    // The box holds at most the maximum; reaching it ends the typing. A paste that was cut has
    // already said so.
    if (length >= FeedbackText::maximumLength && textView->hasFocus())
        tooLong();
}

void FeedBackViewController::tooLong()
{
    closeKeyboard();
    CommonHelp::alertWithMessage(text("FeedBackViewController_soMuchWord"));
}

// The keyboard goes with the text box's focus; the page keeps it so it does not come back.
void FeedBackViewController::closeKeyboard()
{
    m_opinionTextView->clearFocus();
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

void FeedBackViewController::tapView()
{
    closeKeyboard();
    m_scrollView->setContentSize(QSize(320, 0));
    m_scrollView->setContentOffset(QPointF(0, 0), true);
}

void FeedBackViewController::send()
{
    // One request at a time: a second tap while it runs would send the text twice.
    if (m_sending)
        return;
    const QString content = m_opinionTextView->text();
    if (content.isEmpty() || content == placeholderText()) {
        CommonHelp::alertWithMessage(text("FeedBackViewController_invisableInfo"));
        return;
    }
    if (content.size() < FeedbackText::minimumLength) {
        CommonHelp::alertWithMessage(text("FeedBackViewController_infoMust20Plus"));
        return;
    }
    m_sending = true;
    m_loadAni = LoadAnimationView::startOnPage(this, m_loadAni, QRectF(120, 150, 60, 60));

    QVariantMap params{{QStringLiteral("content"), content}};
    const QString session = DBUser().getUserSession();
    if (!session.isNull())
        params.insert(QStringLiteral("terminal_user_session_key"), session);
    QPointer<FeedBackViewController> self(this);
    QuenvarClient::sharedClient()->Feedback(params, [self](const QVariant& result, const std::optional<ClientError>& error) {
        if (!self)
            return;
        self->m_sending = false;
        if (self->m_loadAni)
            self->m_loadAni->stopAnimating();
        if (!error && result.isValid()) {
            // The placeholder is back, so the box is no longer being edited.
            self->closeKeyboard();
            self->m_opinionTextView->setText(QString());
            self->setCount(0);
            CommonHelp::alertWithMessage(text("FeedBackViewController_sendSuccess"));
            return;
        }
        if (ServerErrorText::isSessionKicked(error)) {
            SignInScreenRoute::signOutAfterSessionKicked(self);
            return;
        }
        CommonHelp::alertWithMessage(ServerErrorText::shownText(error));
    });
}

void FeedBackViewController::didReceiveMessage(const ChatMessage& message)
{
    showNotificationWithMessage(message);
}

void FeedBackViewController::didFinishedReceiveOfflineMessages(const QList<ChatMessage>& offlineMessages)
{
    for (const ChatMessage& message : offlineMessages)
        showNotificationWithMessage(message);
}

void FeedBackViewController::showNotificationWithMessage(const ChatMessage& message)
{
    if (ApplicationState::isActive())
        return;
    ChatMessageNotification::showNotificationWithMessage(message);
}

void FeedBackViewController::scrollViewTapped(ScrollView*)
{
    tapView();
}
