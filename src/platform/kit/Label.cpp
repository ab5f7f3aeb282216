#include "platform/kit/Label.h"

#include "platform/kit/InkLayer.h"

#include <QCache>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QHelpEvent>
#include <QMovie>
#include <QPainter>
#include <QPicture>
#include <QStyle>
#include <QTextLayout>
#include <QToolTip>
#include <QtMath>

#include <memory>
#include <optional>
#include <utility>

namespace {

// How a kept text is placed and coloured; its ink is kept for one look.
struct LabelLook {
    QRectF room;
    Qt::Alignment align;
    QRgba64 colour;
    QSize size;
    bool operator==(const LabelLook& o) const
    {
        return room == o.room && align == o.align && colour == o.colour && size == o.size;
    }
};

// Whether text of the family blended onto a clear image and copied gives the pixels of text
// drawn directly, checked once a family: so it does for the grey smoothing the app's fonts get,
// not for smoothing that corrects the blending for the colours beneath.
bool textCopiesExactly(const QFont& font)
{
    static QHash<QString, bool> checked;
    const QString family = font.family();
    const auto known = checked.constFind(family);
    if (known != checked.constEnd())
        return *known;
    QFont sample = font;
    sample.setPixelSize(17);
    const QSize size(120, 30);
    const QColor ground(246, 246, 246);
    const auto drawWords = [&](QImage& image) {
        QPainter painter(&image);
        painter.setPen(QColor(51, 51, 51, 220));
        painter.setFont(sample);
        painter.drawText(QPointF(2.5, 23.25), QStringLiteral("体重 65.3 kg"));
    };
    QImage direct(size, QImage::Format_ARGB32_Premultiplied);
    direct.fill(ground);
    drawWords(direct);
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    drawWords(layer);
    QImage copied(size, QImage::Format_ARGB32_Premultiplied);
    copied.fill(ground);
    QPainter(&copied).drawImage(0, 0, layer);
    return checked[family] = copied == direct;
}

} // namespace

// The text as QPainter lays out a label's unwrapped text: returns become spaces, new lines line
// separators, tabs spaces; the lines stop at the first one that reaches the bottom of the room. A
// line wider than the room ends in "…", as the phone's labels do, rather than being cut off.
// Laid out once for a text, font and room, and shared by every label that shows it.
namespace {

struct LaidOutText {
    QTextLayout layout;
    qreal width = 0;
    qreal height = 0;

    LaidOutText(const QString& text, const QFont& font, const QSizeF& room) : layout(shown(text), font)
    {
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setAlignment(Qt::AlignLeft);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        const qreal leading = QFontMetricsF(font).leading();
        layOut(leading, room.height());
        // The lines as laid out tell whether one is too wide: measured first, every text was
        // shaped twice, and only a text that is cut needs a second layout.
        if (room.width() > 0 && widestLine() > room.width()) {
            layout.setText(fitted(layout.text(), font, room.width()));
            layOut(leading, room.height());
        }
    }

    void layOut(qreal leading, qreal roomHeight)
    {
        width = 0;
        height = -leading;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(0x01000000);
            height = qCeil(height + leading);
            line.setPosition(QPointF(0, height));
            height += line.ascent() + line.descent();
            width = qMax(width, line.naturalTextWidth());
            if (height >= roomHeight)
                break;
        }
        layout.endLayout();
    }

    // As the font's metrics measure each line (trailing spaces included), over the lines shown.
    qreal widestLine() const
    {
        qreal widest = 0;
        for (int i = 0; i < layout.lineCount(); ++i)
            widest = qMax(widest, layout.lineAt(i).horizontalAdvance());
        return widest;
    }

    void draw(QPainter& painter, const QRectF& room, Qt::Alignment align) const
    {
        qreal top = room.top();
        if (align & Qt::AlignBottom)
            top += room.height() - height;
        else if (align & Qt::AlignVCenter)
            top += (room.height() - height) / 2;
        qreal left = room.left();
        if (align & Qt::AlignRight)
            left += room.width() - width;
        else if (align & Qt::AlignHCenter)
            left += (room.width() - width) / 2;
        if (!room.contains(QRectF(left, top, width, height)))
            painter.setClipRect(room, Qt::IntersectClip);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            qreal x = room.left();
            if (align & Qt::AlignRight)
                x += room.width() - line.horizontalAdvance();
            else if (align & Qt::AlignHCenter)
                x += (room.width() - line.horizontalAdvance()) / 2;
            line.draw(&painter, QPointF(x, top));
        }
    }

    static QString fitted(const QString& text, const QFont& font, qreal width)
    {
        if (width <= 0)
            return text;
        const QFontMetricsF metrics(font);
        QStringList lines = text.split(QChar::LineSeparator);
        bool cut = false;
        for (QString& line : lines) {
            if (metrics.horizontalAdvance(line) <= width)
                continue;
            line = metrics.elidedText(line, Qt::ElideRight, width);
            cut = true;
        }
        return cut ? lines.join(QChar::LineSeparator) : text;
    }

    static QString shown(QString text)
    {
        for (QChar& c : text) {
            if (c == u'\r' || c == u'\t')
                c = u' ';
            else if (c == u'\n')
                c = QChar::LineSeparator;
        }
        return text;
    }
};

struct LayoutKey {
    QString text;
    QFont font;
    // A font sized in points lays out at the device's resolution.
    int dpi = 0;
    qreal roomWidth = 0;
    qreal roomHeight = 0;
    bool operator==(const LayoutKey& o) const
    {
        return text == o.text && dpi == o.dpi && roomWidth == o.roomWidth && roomHeight == o.roomHeight && font == o.font;
    }
};

size_t qHash(const LayoutKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.dpi, key.roomWidth, key.roomHeight);
}

// The texts labels laid out lately, whichever label showed them: a score counting up shows the
// same figures at every weighing, a screen opened again the texts it showed before, and shaping a
// text costs more than the rest of a label's paint. Fonts the app adds later may draw a family
// differently: the kept layouts are let go then.
class LaidOutTexts
{
public:
    static LaidOutTexts& shared()
    {
        static LaidOutTexts texts;
        return texts;
    }

    std::shared_ptr<const LaidOutText> get(const LayoutKey& key)
    {
        if (std::shared_ptr<const LaidOutText>* kept = m_kept.object(key))
            return *kept;
        auto made = std::make_shared<const LaidOutText>(key.text, key.font, QSizeF(key.roomWidth, key.roomHeight));
        m_kept.insert(key, new std::shared_ptr<const LaidOutText>(made));
        return made;
    }

private:
    LaidOutTexts()
    {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [this] { m_kept.clear(); });
        // Let go before the application's fonts are.
        qAddPostRoutine([] { shared().m_kept.clear(); });
    }

    // About a kilobyte each for a short text. Room for what a weighing's animations show once
    // around (the score counting up, three values growing through 15 font sizes) with the
    // screen's other texts: kept in order of last use, a round of more texts than there is room
    // for would find none of them kept.
    QCache<LayoutKey, std::shared_ptr<const LaidOutText>> m_kept{192};
};

} // namespace

// A label's text as laid out for its font and room, with the ink it last drew.
struct Label::Lines {
    Qt::TextFormat format;
    LayoutKey key;
    std::shared_ptr<const LaidOutText> text;
    // The ink of the lines drawn in `inkLook`, recorded at the second paint of a look: a text
    // that changes at every paint is drawn directly.
    InkLayer ink;
    LabelLook inkLook;
    std::optional<LabelLook> lastLook;
    std::optional<bool> copiesExactly;

    Lines(Qt::TextFormat textFormat, LayoutKey layoutKey)
        : format(textFormat), key(std::move(layoutKey)), text(LaidOutTexts::shared().get(key))
    {
    }

    bool isFor(const QString& shownText, Qt::TextFormat textFormat) const
    {
        return key.text == shownText && format == textFormat;
    }
    void draw(QPainter& painter, const QRectF& room, Qt::Alignment align) const { text->draw(painter, room, align); }
};

// Texts of other people and of the server are shown as the characters they hold: Qt's guess at
// rich text would read "<img src=...>" in a name as a picture and load the file it names.
Label::Label(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

Label::Label(const QString& text, QWidget* parent) : Label(parent)
{
    setText(text);
}

Label::~Label() = default;

QString Label::shownText() const
{
    return drawsPlainLines() || cutsRightToLeft() ? cutText() : text();
}

bool Label::event(QEvent* event)
{
    // Qt shows a tooltip that looks like markup as markup.
    if (event->type() == QEvent::ToolTip && !toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(toolTip().toHtmlEscaped()), this);
        return true;
    }
    return QLabel::event(event);
}

void Label::setBoxLook(const BoxLook& look)
{
    m_box = look;
    update();
}

const Label::Lines* Label::keptLines() const
{
    const QString shownText = text();
    for (const auto& lines : m_lines)
        if (lines && lines->isFor(shownText, textFormat()))
            return lines.get();
    return nullptr;
}

bool Label::isPlainLine(bool judged) const
{
    const QString shownText = text();
    if (shownText.isEmpty() || wordWrap() || !isEnabled() || buddy() || frameWidth() != 0 || indent() > 0
        || testAttribute(Qt::WA_StyleSheet))
        return false;
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable))
        return false;
    if (alignment() & Qt::AlignJustify)
        return false;
    const QFont shownFont = font();
    if (shownFont.underline() || shownFont.overline() || shownFont.strikeOut())
        return false;
    if (textFormat() != Qt::PlainText && textFormat() != Qt::AutoText)
        return false;
    return judged || textFormat() == Qt::PlainText || !Qt::mightBeRichText(shownText);
}

bool Label::drawsPlainLines() const
{
    // Only text that passed the rest is kept, with the format it was judged in.
    if (!isPlainLine(true))
        return false;
    if (keptLines())
        return true;
    if (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()))
        return false;
    // Length variants and right-to-left text take QPainter's longer roads.
    const QString shownText = text();
    return !shownText.contains(QChar(0x9c)) && !shownText.isRightToLeft();
}

// Right-to-left words QLabel draws itself, but it would cut a line too wide at the edge.
bool Label::cutsRightToLeft() const
{
    return !drawsPlainLines() && isPlainLine(false) && text().isRightToLeft() && !text().contains(QChar(0x9c))
           && cutText() != text();
}

QString Label::cutText() const
{
    const QRectF room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString lines = LaidOutText::shown(text());
    QString cut = LaidOutText::fitted(lines, font(), room.width());
    return cut == lines ? text() : cut.replace(QChar::LineSeparator, u'\n');
}

Label::Lines& Label::linesFor(const QFont& font, int dpi, const QSizeF& room)
{
    const QString shownText = text();
    LayoutKey key{shownText, font, dpi, room.width(), room.height()};
    for (auto& lines : m_lines) {
        if (lines && lines->format == textFormat() && lines->key == key) {
            if (&lines != &m_lines[0])
                std::swap(m_lines[0], m_lines[1]);
            return *m_lines[0];
        }
    }
    m_lines[1] = std::make_unique<Lines>(textFormat(), std::move(key));
    std::swap(m_lines[0], m_lines[1]);
    return *m_lines[0];
}

// A label of a screen's width and a few lines at most: the ink of a larger one would hold more
// memory than its drawing costs time.
bool Label::keepsInk() const
{
    return !size().isEmpty() && qint64(width()) * height() <= 320 * 200;
}

bool Label::drawsNothing() const
{
    return text().isEmpty() && frameShape() == QFrame::NoFrame && !testAttribute(Qt::WA_StyleSheet)
           && !(textInteractionFlags() & Qt::TextEditable) && pixmap().isNull() && picture().isNull() && !movie();
}

void Label::paintEvent(QPaintEvent* event)
{
    if (!m_box.drawsNothing()) {
        QPainter box(this);
        box.setRenderHint(QPainter::Antialiasing);
        m_box.draw(box, rect());
    }
    // A cleared label is painted as often as a filled one.
    if (drawsNothing())
        return;
    if (!drawsPlainLines()) {
        m_lines[0].reset();
        m_lines[1].reset();
        if (cutsRightToLeft()) {
            QPainter painter(this);
            painter.setPen(palette().color(foregroundRole()));
            const QRectF room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
            painter.drawText(room, int(QStyle::visualAlignment(Qt::RightToLeft, alignment())) | Qt::TextForceRightToLeft,
                             cutText());
            return;
        }
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (frameShape() != QFrame::NoFrame)
        drawFrame(&painter);
    const QRectF room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    Lines& lines = linesFor(painter.font(), painter.device()->logicalDpiY(), room.size());
    const Qt::Alignment align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
    // The widget's palette is in the colour group of its state, as a style option's would be.
    const QBrush brush = palette().brush(foregroundRole());
    const auto pen = [&] { return QPen(brush, painter.pen().widthF()); };
    if (brush.style() == Qt::SolidPattern && keepsInk() && InkLayer::copiesExactly(painter)) {
        const LabelLook look{room, align, brush.color().rgba64(), size()};
        if (lines.ink.isRecorded() && lines.inkLook == look) {
            lines.ink.paint(painter);
            return;
        }
        // Judged only when ink is first to be kept: a label painted once (a launch's first
        // window) reads no glyphs beyond its own.
        if (lines.lastLook == look && !lines.copiesExactly)
            lines.copiesExactly = textCopiesExactly(lines.key.font);
        if (lines.lastLook == look && *lines.copiesExactly) {
            lines.ink.record(size(), [&](QPainter& layer) {
                layer.setPen(pen());
                lines.draw(layer, room, align);
            });
            lines.inkLook = look;
            lines.ink.paint(painter);
            return;
        }
        lines.lastLook = look;
    }
    painter.setPen(pen());
    lines.draw(painter, room, align);
}
