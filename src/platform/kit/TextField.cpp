#include "platform/kit/TextField.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

// The grey disc with a white cross that the style draws for a line edit's clear button, drawn
// here so no icon file has to be decoded.
class ClearTextButton : public QAbstractButton
{
public:
    static constexpr int kWidth = 22;
    static constexpr qreal kDiscDiameter = 14;

    explicit ClearTextButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("clearButton"));
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::ArrowCursor);
        setAccessibleName(QStringLiteral("Clear text"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        const qreal radius = kDiscDiameter / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(isDown() ? QColor(0x80, 0x80, 0x80) : QColor(0xa8, 0xa8, 0xa8));
        painter.drawEllipse(centre, radius, radius);
        const qreal arm = radius * 0.42;
        painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
        painter.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
    }
};

} // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The focus comes with the tap's lift (mouseReleaseEvent), not with the press.
    setFocusPolicy(Qt::TabFocus);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    m_clearButton = new ClearTextButton(this);
    m_clearButton->hide();
    connect(m_clearButton, &QAbstractButton::clicked, this, &TextField::clearByTap);
    connect(this, &QLineEdit::textChanged, this, &TextField::updateClearButton);
    setClearButtonEnabled(true);
}

void TextField::setClearButtonEnabled(bool enabled)
{
    m_clearButtonEnabled = enabled;
    updateClearButton();
}

void TextField::clearByTap()
{
    if (text().isEmpty())
        return;
    clear();
    emit textEdited(QString());
}

void TextField::updateClearButton()
{
    const bool shown = m_clearButtonEnabled && hasFocus() && !text().isEmpty() && !isReadOnly();
    if (shown == m_clearButton->isVisibleTo(this))
        return;
    // The text stops short of the button while it shows.
    setTextMargins(0, 0, shown ? ClearTextButton::kWidth : 0, 0);
    m_clearButton->setVisible(shown);
}

void TextField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_clearButton->setGeometry(width() - ClearTextButton::kWidth, 0, ClearTextButton::kWidth, height());
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    if (type == KeyboardType::NumberPad) {
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
        setInputMethodHints(Qt::ImhDigitsOnly);
    } else {
        setValidator(nullptr);
        setInputMethodHints(Qt::ImhNone);
    }
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    QLineEdit::inputMethodEvent(event);
    if (event->preeditString() != m_markedText) {
        m_markedText = event->preeditString();
        emit markedTextChanged(m_markedText);
    }
}

void TextField::setPlaceholder(const QString& text, const QColor& color)
{
    m_placeholder = text;
    if (color.isValid()) {
        QPalette colors = palette();
        colors.setColor(QPalette::PlaceholderText, color);
        setPalette(colors);
    }
    setPlaceholderText(text);
}

void TextField::setSecureTextEntry(bool secure)
{
    setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::setCursorColor(const QColor& color)
{
    // The caret is drawn in the text colour; the selection takes the tint instead.
    QPalette colors = palette();
    colors.setColor(QPalette::Highlight, color);
    setPalette(colors);
}

void TextField::mousePressEvent(QMouseEvent* event)
{
    m_tapping = event->button() == Qt::LeftButton;
    QLineEdit::mousePressEvent(event);
}

void TextField::mouseReleaseEvent(QMouseEvent* event)
{
    const bool tapped = m_tapping && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_tapping = false;
    QLineEdit::mouseReleaseEvent(event);
    if (tapped && focusPolicy() != Qt::NoFocus && !hasFocus())
        setFocus(Qt::MouseFocusReason);
}

void TextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    updateClearButton();
    if (m_hidesPlaceholder)
        setPlaceholderText(QString());
    emit beganEditing();
}

void TextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    updateClearButton();
    if (m_hidesPlaceholder && text().isEmpty())
        setPlaceholderText(m_placeholder);
    emit endedEditing();
}
