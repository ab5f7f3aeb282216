#include "platform/kit/SoftKeyboardView.h"

#include "platform/kit/StyleTokens.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kBackground(209, 212, 217);
const QColor kLetterKey(Qt::white);
const QColor kFunctionKey(171, 178, 190);
const QColor kKeyShadow(136, 138, 142);

// Across the 320-point width: the letter keys, the gaps between them and the margins.
constexpr qreal kKeyWidth = 26;
constexpr qreal kGap = 6;
constexpr qreal kSide = 3;
constexpr qreal kTop = 8;
constexpr qreal kBottom = 4;
constexpr qreal kRowGap = 12;

void drawKey(QPainter& painter, const QRectF& key, const QColor& colour, const QString& label, int pixels)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kKeyShadow);
    painter.drawRoundedRect(key.translated(0, 1), 5, 5);
    painter.setBrush(colour);
    painter.drawRoundedRect(key, 5, 5);
    if (label.isEmpty())
        return;
    painter.setPen(Qt::black);
    painter.setFont(StyleTokens::font(pixels));
    painter.drawText(key, Qt::AlignCenter, label);
}

// A row of letter keys, centred.
void drawLetters(QPainter& painter, const QString& letters, qreal y, qreal height)
{
    const qreal width = letters.size() * kKeyWidth + (letters.size() - 1) * kGap;
    qreal x = (320 - width) / 2;
    for (const QChar letter : letters) {
        drawKey(painter, QRectF(x, y, kKeyWidth, height), kLetterKey, QString(letter), 21);
        x += kKeyWidth + kGap;
    }
}

void drawShift(QPainter& painter, const QRectF& key)
{
    drawKey(painter, key, kFunctionKey, QString(), 0);
    const QPointF c = key.center();
    QPainterPath arrow;
    arrow.moveTo(c.x(), c.y() - 8);
    arrow.lineTo(c.x() + 8, c.y());
    arrow.lineTo(c.x() + 4, c.y());
    arrow.lineTo(c.x() + 4, c.y() + 7);
    arrow.lineTo(c.x() - 4, c.y() + 7);
    arrow.lineTo(c.x() - 4, c.y());
    arrow.lineTo(c.x() - 8, c.y());
    arrow.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arrow);
}

void drawDelete(QPainter& painter, const QRectF& key)
{
    drawKey(painter, key, kFunctionKey, QString(), 0);
    const QPointF c = key.center();
    QPainterPath outline;
    outline.moveTo(c.x() - 11, c.y());
    outline.lineTo(c.x() - 5, c.y() - 7);
    outline.lineTo(c.x() + 10, c.y() - 7);
    outline.lineTo(c.x() + 10, c.y() + 7);
    outline.lineTo(c.x() - 5, c.y() + 7);
    outline.closeSubpath();
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.drawLine(QPointF(c.x() - 1, c.y() - 3), QPointF(c.x() + 5, c.y() + 3));
    painter.drawLine(QPointF(c.x() + 5, c.y() - 3), QPointF(c.x() - 1, c.y() + 3));
}

} // namespace

SoftKeyboardView::SoftKeyboardView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("softKeyboard"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void SoftKeyboardView::setKeys(Keys keys)
{
    if (keys == m_keys)
        return;
    m_keys = keys;
    update();
}

QString SoftKeyboardView::keysName() const
{
    switch (m_keys) {
    case Keys::NumberPad:
        return QStringLiteral("numberPad");
    case Keys::DecimalPad:
        return QStringLiteral("decimalPad");
    case Keys::Letters:
        break;
    }
    return QStringLiteral("letters");
}

void SoftKeyboardView::setReturnKeyType(Qt::EnterKeyType type)
{
    if (type == m_returnKeyType)
        return;
    m_returnKeyType = type;
    update();
}

QString SoftKeyboardView::returnKeyLabel() const
{
    switch (m_returnKeyType) {
    case Qt::EnterKeyDone:
        return QStringLiteral("完成");
    case Qt::EnterKeyGo:
        return QStringLiteral("前往");
    case Qt::EnterKeySend:
        return QStringLiteral("发送");
    case Qt::EnterKeySearch:
        return QStringLiteral("搜索");
    case Qt::EnterKeyNext:
        return QStringLiteral("下一项");
    case Qt::EnterKeyPrevious:
        return QStringLiteral("上一项");
    case Qt::EnterKeyDefault:
    case Qt::EnterKeyReturn:
        break;
    }
    return QStringLiteral("换行");
}

void SoftKeyboardView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kBackground);
    if (m_keys == Keys::Letters)
        paintLetters(painter);
    else
        paintNumberPad(painter);
}

// Three columns of four rows filling the keyboard: the digits, then the decimal point (or
// nothing), 0 and delete.
void SoftKeyboardView::paintNumberPad(QPainter& painter)
{
    constexpr qreal gap = 6;
    const qreal keyWidth = (320 - 2 * kSide - 2 * gap) / 3;
    const qreal keyHeight = qMax<qreal>(8, (height() - kTop - kBottom - 3 * gap) / 4);
    const QString labels[12] = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                                m_keys == Keys::DecimalPad ? QStringLiteral(".") : QString(), QStringLiteral("0"),
                                QString()};
    for (int i = 0; i < 12; ++i) {
        const QRectF key(kSide + (i % 3) * (keyWidth + gap), kTop + (i / 3) * (keyHeight + gap), keyWidth, keyHeight);
        if (i == 11)
            drawDelete(painter, key);
        else if (i == 9 && labels[i].isEmpty())
            continue;
        else
            drawKey(painter, key, i == 9 ? kFunctionKey : kLetterKey, labels[i], 24);
    }
}

void SoftKeyboardView::paintLetters(QPainter& painter)
{
    // Four rows of keys fill the height, whichever height the keyboard has.
    const qreal keyHeight = qMax<qreal>(8, (height() - kTop - kBottom - 3 * kRowGap) / 4);
    const auto rowTop = [&](int row) { return kTop + row * (keyHeight + kRowGap); };
    drawLetters(painter, QStringLiteral("qwertyuiop"), rowTop(0), keyHeight);
    drawLetters(painter, QStringLiteral("asdfghjkl"), rowTop(1), keyHeight);
    drawLetters(painter, QStringLiteral("zxcvbnm"), rowTop(2), keyHeight);
    const qreal wide = 42;
    drawShift(painter, QRectF(kSide, rowTop(2), wide, keyHeight));
    drawDelete(painter, QRectF(320 - kSide - wide, rowTop(2), wide, keyHeight));
    const qreal y = rowTop(3);
    drawKey(painter, QRectF(kSide, y, 37, keyHeight), kFunctionKey, QStringLiteral("123"), 15);
    drawKey(painter, QRectF(kSide + 37 + kGap, y, 37, keyHeight), kFunctionKey, QStringLiteral("中"), 15);
    drawKey(painter, QRectF(89, y, 148, keyHeight), kLetterKey, QStringLiteral("空格"), 15);
    drawKey(painter, QRectF(243, y, 320 - kSide - 243, keyHeight), kFunctionKey, returnKeyLabel(), 15);
}
