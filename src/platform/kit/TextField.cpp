#include "platform/kit/TextField.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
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
    // The field draws no box of its own: the screen or the bar behind it shows through.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
    // Text comes in only by typing, pasting or the input method, where the limit and the veto
    // see it; the phone has no dropping of text and no desktop menu.
    setAcceptDrops(false);
    setContextMenuPolicy(Qt::NoContextMenu);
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
    QMargins margins = textMargins();
    margins.setRight(shown ? ClearTextButton::kWidth : 0);
    setTextMargins(margins);
    m_clearButton->setVisible(shown);
}

void TextField::setBoxLook(const BoxLook& look)
{
    m_box = look;
    update();
}

void TextField::paintEvent(QPaintEvent* event)
{
    if (!m_box.drawsNothing()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_box.draw(painter, rect());
    }
    QLineEdit::paintEvent(event);
}

void TextField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    m_clearButton->setGeometry(width() - ClearTextButton::kWidth, 0, ClearTextButton::kWidth, height());
}

void TextField::setKeyboardType(KeyboardType type)
{
    m_keyboardType = type;
    switch (type) {
    case KeyboardType::NumberPad:
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
        setInputMethodHints(Qt::ImhDigitsOnly);
        break;
    case KeyboardType::DecimalPad:
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this));
        setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case KeyboardType::Default:
        setValidator(nullptr);
        setInputMethodHints(Qt::ImhNone);
        break;
    }
}

std::optional<QString> TextField::admitted(int start, int length, const QString& replacement)
{
    const QString fitting =
        TextInputLimit::fit(replacement, TextInputLimit::room(m_maximumLength, int(text().size()), length));
    if (fitting.size() < replacement.size())
        emit lengthLimitReached();
    if (fitting.isEmpty() && !replacement.isEmpty())
        return std::nullopt;
    if (m_veto && !m_veto(start, length, fitting))
        return std::nullopt;
    return fitting;
}

void TextField::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && event->matches(QKeySequence::Paste)) {
        pasteWithinLimit(QClipboard::Clipboard);
        event->accept();
        return;
    }
    const QString typed = TextInputLimit::typedText(*event);
    if (!isReadOnly() && !typed.isEmpty()) {
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        const std::optional<QString> kept = admitted(start, selectionLength(), typed);
        if (!kept || *kept != typed) {
            if (kept)
                insert(*kept);
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::pasteWithinLimit(QClipboard::Mode mode)
{
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (pasted.isEmpty())
        return;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    if (const std::optional<QString> kept = admitted(start, selectionLength(), pasted))
        insert(*kept);
}

void TextField::inputMethodEvent(QInputMethodEvent* event)
{
    const QString committed = event->commitString();
    if (!committed.isEmpty() && !isReadOnly()) {
        // The input method may replace text around the cursor; otherwise the commit takes the
        // selection's place.
        const bool replacing = event->replacementLength() > 0;
        const int start = replacing ? cursorPosition() + event->replacementStart()
                                    : (hasSelectedText() ? selectionStart() : cursorPosition());
        const int length = replacing ? event->replacementLength() : selectionLength();
        const std::optional<QString> kept = admitted(start, length, committed);
        if (!kept || *kept != committed) {
            QInputMethodEvent fitted(event->preeditString(), event->attributes());
            if (kept)
                fitted.setCommitString(*kept, event->replacementStart(), event->replacementLength());
            QLineEdit::inputMethodEvent(&fitted);
            setMarkedText(fitted.preeditString());
            return;
        }
    }
    QLineEdit::inputMethodEvent(event);
    setMarkedText(event->preeditString());
}

void TextField::setMarkedText(const QString& text)
{
    if (text == m_markedText)
        return;
    m_markedText = text;
    emit markedTextChanged(m_markedText);
}

void TextField::setPlaceholder(const QString& text, const QColor& color)
{
    m_placeholder = text;
    if (color.isValid())
        m_placeholderColor = color;
    applyPlaceholderColor();
    setPlaceholderText(text);
}

// A style sheet on the field or on any parent that names a text colour resets the whole palette
// when it polishes the field, the placeholder's colour with it; it is put back each time.
void TextField::applyPlaceholderColor()
{
    if (!m_placeholderColor.isValid() || palette().color(QPalette::PlaceholderText) == m_placeholderColor)
        return;
    QPalette colors = palette();
    colors.setColor(QPalette::PlaceholderText, m_placeholderColor);
    setPalette(colors);
}

void TextField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        applyPlaceholderColor();
}

bool TextField::event(QEvent* event)
{
    const bool handled = QLineEdit::event(event);
    if (event->type() == QEvent::Polish)
        applyPlaceholderColor();
    return handled;
}

QVariant TextField::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnterKeyType)
        return int(m_returnKeyType);
    return QLineEdit::inputMethodQuery(query);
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
    // The middle button pastes the selection on X11; it goes through the limit like any paste.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly())
            pasteWithinLimit(QClipboard::Selection);
        event->accept();
        return;
    }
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
