#include "chat/ChatToolBar.h"

#include "platform/kit/Button.h"
#include "platform/kit/StyleTokens.h"
#include "platform/kit/TextField.h"

#include <QEvent>
#include <QMouseEvent>

namespace {

Button* barButton(const QString& name, const QString& title, QWidget* parent)
{
    auto* button = new Button(parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setTitle(title);
    button->setTitleColor(QColor(80, 80, 80));
    button->setTitleFont(StyleTokens::font(13));
    button->setBackgroundColor(Qt::white);
    button->setBackgroundColor(QColor(220, 220, 220), Button::State::Highlighted);
    button->setBorderWidth(1);
    button->setBorderColor(QColor(200, 200, 200));
    button->setCornerRadius(5);
    return button;
}

} // namespace

ChatToolBar::ChatToolBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chatToolBar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#chatToolBar { background: rgb(244, 244, 246); border-top: 1px solid rgb(210, 210, 210); }"));

    m_record = barButton(QStringLiteral("recordButton"), QStringLiteral("按住说话"), this);
    m_record->setGeometry(5, 7, 66, 32);
    m_record->installEventFilter(this);

    m_input = new TextField(this);
    m_input->setObjectName(QStringLiteral("messageInput"));
    m_input->setGeometry(76, 7, 160, 32);
    m_input->setPlaceholder(QStringLiteral("发送消息"));
    m_input->setReturnKeyType(Qt::EnterKeySend);
    connect(m_input, &QLineEdit::returnPressed, this, &ChatToolBar::sendInput);
    connect(m_input, &TextField::beganEditing, this, [this] {
        setPanelShown(false);
        emit inputBeganEditing();
    });

    m_face = barButton(QStringLiteral("faceButton"), QStringLiteral("☺"), this);
    m_face->setGeometry(241, 7, 34, 32);
    connect(m_face, &Button::clicked, this, &ChatToolBar::togglePanel);

    m_picture = barButton(QStringLiteral("pictureButton"), QStringLiteral("+"), this);
    m_picture->setGeometry(280, 7, 34, 32);
    connect(m_picture, &Button::clicked, this, &ChatToolBar::pictureButtonPressed);

    m_facial = new FacialView(QRectF(0, inputRowHeight, 320, panelHeight), this);
    m_facial->setDelegate(this);
    m_facial->loadFacialView(0, QSizeF(320, panelHeight), true);
    m_facial->hide();
}

void ChatToolBar::sendInput()
{
    const QString text = m_input->text();
    m_input->clear();
    emit sendText(text);
}

void ChatToolBar::hidePanel()
{
    setPanelShown(false);
}

void ChatToolBar::togglePanel()
{
    setPanelShown(!m_panelShown);
}

void ChatToolBar::setPanelShown(bool shown)
{
    if (shown == m_panelShown)
        return;
    m_panelShown = shown;
    m_facial->setVisible(shown);
    m_face->setTitle(shown ? QStringLiteral("⌨") : QStringLiteral("☺"));
    if (shown)
        m_input->clearFocus();
    emit heightChanged(barHeight());
}

void ChatToolBar::selectedFacialView(const QString& face)
{
    m_input->insert(face);
}

void ChatToolBar::deleteSelected(const QString&)
{
    QString text = m_input->text();
    if (text.isEmpty())
        return;
    // An emoji is one or two UTF-16 units; take the whole last character.
    const int last = text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1;
    text.chop(last);
    m_input->setText(text);
}

void ChatToolBar::sendFace()
{
    sendInput();
}

void ChatToolBar::cancelTouchRecord()
{
    if (!m_recording)
        return;
    m_recording = false;
    m_record->setTitle(QStringLiteral("按住说话"));
    m_record->touchCancelled();
}

void ChatToolBar::recordReleased(bool inside)
{
    if (!m_recording)
        return;
    m_recording = false;
    m_record->setTitle(QStringLiteral("按住说话"));
    if (inside)
        emit recordFinished();
    else
        emit recordCancelled();
}

bool ChatToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_record) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_recording = true;
            m_record->setTitle(QStringLiteral("松开结束"));
            emit recordStarted();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            recordReleased(m_record->rect().contains(mouse->position().toPoint()));
        }
    }
    return QWidget::eventFilter(watched, event);
}
