#include "platform/kit/TextHint.h"

#include "platform/kit/StyleTokens.h"
#include "platform/kit/TopLayer.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {
QPointer<TextHint>& currentHint()
{
    static QPointer<TextHint> hint;
    return hint;
}
constexpr int kMaxWidth = 260;
} // namespace

TextHint::TextHint(const QString& text)
{
    setObjectName(QStringLiteral("textHint"));
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setContentsMargins(14, 10, 14, 10);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
}

TextHint* TextHint::show(const QString& text)
{
    return show(text, 0);
}

TextHint* TextHint::show(const QString& text, int raise)
{
    // A new hint replaces the one on screen rather than piling up over it.
    if (TextHint* old = currentHint()) {
        old->hide();
        old->deleteLater();
    }
    auto* hint = new TextHint(text);
    TopLayer::place(hint);
    QWidget* area = hint->parentWidget();
    const QSize bounds = area ? area->size() : hint->size();
    // As wide as its longest line up to the most a hint may take; a wrapping label left to
    // size itself squeezes even a short text onto two lines.
    hint->ensurePolished();
    const QMargins margins = hint->contentsMargins();
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, hint->fontMetrics().horizontalAdvance(line));
    const int width = std::min(kMaxWidth, widest + margins.left() + margins.right() + 1);
    hint->resize(width, hint->heightForWidth(width));
    hint->move((bounds.width() - hint->width()) / 2, (bounds.height() - hint->height()) / 2 - raise);
    hint->QLabel::show();
    hint->raise();
    currentHint() = hint;
    QPointer<TextHint> guard(hint);
    QTimer::singleShot(showDuration, hint, [guard] {
        if (!guard)
            return;
        guard->hide();
        guard->deleteLater();
    });
    return hint;
}

TextHint* TextHint::current()
{
    TextHint* hint = currentHint();
    return hint && hint->isVisible() ? hint : nullptr;
}

void TextHint::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        StyleTokens::fillRounded(painter, rect(), QColor(0, 0, 0, 190), StyleTokens::Corner::Hint);
    }
    QLabel::paintEvent(event);
}
