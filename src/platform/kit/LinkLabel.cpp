#include "platform/kit/LinkLabel.h"

#include "platform/kit/WebAddressDetector.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineF>
#include <QtMath>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTextLine>
#include <QTimer>

namespace {
const QString kEllipsis = QStringLiteral("\u2026");
// What a picture's place is laid out as: the object replacement character has no width outside a
// text document, a no-break space has one that letter spacing can widen.
constexpr QChar kPictureStandIn(0x00A0);
constexpr qreal kTapSlop = 10;
} // namespace

struct LinkLabel::Layout {
    int width = -1;
    QString shown;
    bool truncated = false;
    // Where the ellipsis stands in the shown text (-1: none) and where in the text the part
    // after it starts.
    int ellipsisAt = -1;
    int tailStart = 0;
    QTextLayout text;
    QSizeF size;

    int shownIndex(int textIndex) const
    {
        if (ellipsisAt < 0)
            return textIndex < shown.size() ? textIndex : -1;
        if (textIndex < ellipsisAt)
            return textIndex;
        if (textIndex >= tailStart && tailStart > 0)
            return ellipsisAt + 1 + (textIndex - tailStart);
        return -1;
    }
};

LinkLabel::LinkLabel(QWidget* parent) : QWidget(parent), m_longPressTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("linkLabel"));
    m_longPressTimer->setSingleShot(true);
    m_longPressTimer->setInterval(longPressMilliseconds);
    connect(m_longPressTimer, &QTimer::timeout, this, [this] {
        if (!m_pressActive)
            return;
        m_longPressFired = true;
        const int index = characterIndexAt(m_pressPoint);
        if (m_pressedLink)
            emit linkLongPressed(*m_pressedLink);
        emit longPressed(index);
    });
}

LinkLabel::~LinkLabel() = default;

void LinkLabel::setText(const QString& text)
{
    m_text = text;
    m_styles.clear();
    m_links.clear();
    m_linkStyles.clear();
    m_pictures.clear();
    invalidate();
}

void LinkLabel::addColor(const QColor& color, int location, int length)
{
    m_styles.append({location, length, color, std::nullopt});
    invalidate();
}

void LinkLabel::addFont(const QFont& font, int location, int length)
{
    m_styles.append({location, length, std::nullopt, font});
    invalidate();
}

void LinkLabel::clearStyles()
{
    m_styles.clear();
    invalidate();
}

void LinkLabel::addLink(const QUrl& url, int location, int length)
{
    const int start = qBound(0, location, int(m_text.size()));
    const int end = qBound(start, location + length, int(m_text.size()));
    if (end > start)
        m_links.append({start, end - start, url, QVariant()});
    invalidate();
}

void LinkLabel::addLink(const TextLink& link, const QColor& color, bool underline)
{
    const int start = qBound(0, link.location, int(m_text.size()));
    const int end = qBound(start, link.end(), int(m_text.size()));
    if (end <= start)
        return;
    TextLink kept = link;
    kept.location = start;
    kept.length = end - start;
    m_links.append(kept);
    if (color.isValid() || underline) {
        Style style{start, end - start, color.isValid() ? std::optional<QColor>(color) : std::nullopt, std::nullopt};
        style.underline = underline;
        m_linkStyles.append(style);
    }
    invalidate();
}

QList<TextLink> LinkLabel::links() const
{
    QList<TextLink> all = m_links;
    if (m_detects) {
        for (const TextLink& found : WebAddressDetector::find(m_text)) {
            bool overlaps = false;
            for (const TextLink& given : m_links)
                overlaps = overlaps || (found.location < given.end() && given.location < found.end());
            if (!overlaps)
                all.append(found);
        }
    }
    return all;
}

void LinkLabel::setDetectsWebAddresses(bool detects)
{
    m_detects = detects;
    invalidate();
}

void LinkLabel::setLinkColor(const QColor& color)
{
    m_linkColor = color;
    invalidate();
}

void LinkLabel::setInlineImage(int location, const QImage& picture, const QSizeF& size)
{
    if (location < 0 || location >= m_text.size())
        return;
    m_pictures.insert(location, {picture, size});
    invalidate();
}

void LinkLabel::appendImage(const QImage& picture, const QSizeF& size, const QVariant& data)
{
    m_text.append(QChar(0xFFFC));
    const int at = int(m_text.size()) - 1;
    m_pictures.insert(at, {picture, size});
    if (data.isValid())
        m_links.append({at, 1, QUrl(), data});
    invalidate();
}

void LinkLabel::setLineBreakMode(LineBreakMode mode)
{
    m_breakMode = mode;
    invalidate();
}

void LinkLabel::setLineSpacing(qreal spacing)
{
    m_lineSpacing = spacing;
    invalidate();
}

void LinkLabel::setNumberOfLines(int lines)
{
    m_maxLines = qMax(0, lines);
    invalidate();
}

void LinkLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void LinkLabel::invalidate()
{
    m_layout.reset();
    updateGeometry();
    update();
}

QTextCharFormat LinkLabel::baseFormat() const
{
    QTextCharFormat format;
    format.setFont(font());
    format.setForeground(palette().color(QPalette::WindowText));
    return format;
}

QList<QTextLayout::FormatRange> LinkLabel::formatsFor(const Layout& layout) const
{
    QList<QTextLayout::FormatRange> ranges;
    // A range of the text lands in the shown text in up to two pieces: before and after the
    // ellipsis.
    auto add = [&](int location, int count, const QTextCharFormat& format) {
        const int textEnd = location + count;
        int runStart = -1;
        int runEnd = -1;
        for (int i = qMax(0, location); i < textEnd && i < m_text.size(); ++i) {
            const int shown = layout.shownIndex(i);
            if (shown >= 0 && shown == runEnd) {
                ++runEnd;
                continue;
            }
            if (runStart >= 0 && runEnd > runStart)
                ranges.append({runStart, runEnd - runStart, format});
            runStart = shown;
            runEnd = shown >= 0 ? shown + 1 : -1;
        }
        if (runStart >= 0 && runEnd > runStart)
            ranges.append({runStart, runEnd - runStart, format});
    };
    for (const Style& style : m_styles) {
        QTextCharFormat format;
        if (style.color)
            format.setForeground(*style.color);
        if (style.font)
            format.setFont(*style.font);
        add(style.location, style.length, format);
    }
    for (const TextLink& link : links()) {
        QTextCharFormat format;
        format.setForeground(m_linkColor);
        add(link.location, link.length, format);
    }
    for (const Style& style : m_linkStyles) {
        QTextCharFormat format;
        if (style.color)
            format.setForeground(*style.color);
        if (style.underline)
            format.setFontUnderline(true);
        add(style.location, style.length, format);
    }
    // A picture's character is widened to the picture and drawn invisible; the picture goes on top.
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
        QFont f = font();
        const qreal glyph = QFontMetricsF(f).horizontalAdvance(kPictureStandIn);
        f.setLetterSpacing(QFont::AbsoluteSpacing, it->size.width() - glyph);
        QTextCharFormat format;
        format.setFont(f);
        format.setForeground(Qt::transparent);
        add(it.key(), 1, format);
    }
    return ranges;
}

std::unique_ptr<LinkLabel::Layout> LinkLabel::buildLayout(const QString& shown, int width, int ellipsisAt,
                                                         int tailStart) const
{
    auto layout = std::make_unique<Layout>();
    layout->width = width;
    layout->shown = shown;
    layout->ellipsisAt = ellipsisAt;
    layout->tailStart = tailStart;
    // A line feed starts a new line, as on the phone; QTextLayout only breaks at U+2028.
    QString laidOut = shown;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
        const int at = layout->shownIndex(it.key());
        if (at >= 0)
            laidOut[at] = kPictureStandIn;
    }
    layout->text.setText(laidOut);
    layout->text.setFont(font());
    QTextOption option;
    option.setWrapMode(m_breakMode == LineBreakMode::CharacterWrap ? QTextOption::WrapAnywhere
                                                                   : QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(m_alignment & Qt::AlignHorizontal_Mask);
    layout->text.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    formats.append({0, int(shown.size()), baseFormat()});
    formats += formatsFor(*layout);
    layout->text.setFormats(formats);
    layout->text.beginLayout();
    qreal y = 0;
    qreal widest = 0;
    for (;;) {
        QTextLine line = layout->text.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + m_lineSpacing;
        widest = qMax(widest, line.naturalTextWidth());
    }
    layout->text.endLayout();
    const int lines = layout->text.lineCount();
    layout->size = QSizeF(widest, lines ? y - m_lineSpacing : 0);
    return layout;
}

const LinkLabel::Layout& LinkLabel::layoutFor(int width) const
{
    if (m_layout && m_layout->width == width)
        return *m_layout;
    std::unique_ptr<Layout> full = buildLayout(m_text, width);
    if (m_maxLines == 0 || full->text.lineCount() <= m_maxLines)
        m_layout = std::move(full);
    else
        m_layout = truncated(*full, width);
    return *m_layout;
}

std::unique_ptr<LinkLabel::Layout> LinkLabel::truncated(const Layout& full, int width) const
{
    const QTextLine last = full.text.lineAt(m_maxLines - 1);
    const int fitting = last.textStart() + last.textLength();
    if (m_breakMode == LineBreakMode::CharacterWrap) {
        auto cut = buildLayout(m_text.left(fitting), width);
        cut->truncated = true;
        return cut;
    }
    auto attempt = [&](int kept) -> std::unique_ptr<Layout> {
        if (m_breakMode == LineBreakMode::MiddleTruncation) {
            int head = (kept + 1) / 2;
            int tail = kept - head;
            // Never split a surrogate pair.
            if (head > 0 && m_text.at(head - 1).isHighSurrogate())
                --head;
            if (tail > 0 && m_text.at(m_text.size() - tail).isLowSurrogate())
                --tail;
            const int tailStart = int(m_text.size()) - tail;
            return buildLayout(m_text.left(head) + kEllipsis + m_text.mid(tailStart), width, head,
                               tail > 0 ? tailStart : int(m_text.size()));
        }
        int head = kept;
        if (head > 0 && m_text.at(head - 1).isHighSurrogate())
            --head;
        return buildLayout(m_text.left(head) + kEllipsis, width, head, int(m_text.size()));
    };
    // The most of the text that still fits the line limit with the ellipsis in it.
    int low = 0;
    int high = fitting;
    std::unique_ptr<Layout> best = attempt(0);
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        auto candidate = attempt(mid);
        if (candidate->text.lineCount() <= m_maxLines) {
            low = mid;
            best = std::move(candidate);
        } else {
            high = mid - 1;
        }
    }
    best->truncated = true;
    return best;
}

QPointF LinkLabel::origin(const Layout& layout) const
{
    qreal y = 0;
    if (m_alignment & Qt::AlignVCenter)
        y = (height() - layout.size.height()) / 2;
    else if (m_alignment & Qt::AlignBottom)
        y = height() - layout.size.height();
    return QPointF(0, qMax<qreal>(0, y));
}

QString LinkLabel::displayedText() const
{
    return layoutFor(width()).shown;
}

bool LinkLabel::isTruncated() const
{
    return layoutFor(width()).truncated;
}

int LinkLabel::lineCount() const
{
    return layoutFor(width()).text.lineCount();
}

QSize LinkLabel::sizeThatFits(int width) const
{
    const QSizeF size = layoutFor(width).size;
    return QSize(qCeil(size.width()), qCeil(size.height()));
}

QSize LinkLabel::sizeThatFits(const QString& text, const QFont& font, int width)
{
    // One off-screen label, made again when something cleared away the top-level widgets.
    static QPointer<LinkLabel> measuring;
    if (!measuring) {
        measuring = new LinkLabel;
        qAddPostRoutine([] { delete measuring.data(); });
    }
    measuring->setFont(font);
    measuring->setText(text);
    return measuring->sizeThatFits(width);
}

int LinkLabel::heightForWidth(int width) const
{
    return sizeThatFits(width).height();
}

QSize LinkLabel::sizeHint() const
{
    return sizeThatFits(width() > 0 ? width() : 320);
}

int LinkLabel::characterIndexAt(const QPointF& point) const
{
    const Layout& layout = layoutFor(width());
    const QPointF p = point - origin(layout);
    for (int i = 0; i < layout.text.lineCount(); ++i) {
        const QTextLine line = layout.text.lineAt(i);
        const QRectF bounds = line.naturalTextRect();
        if (p.y() < line.y() || p.y() >= line.y() + line.height())
            continue;
        if (p.x() < bounds.left() || p.x() >= bounds.right())
            return -1;
        // The character whose box holds the point, not the nearest gap between characters.
        const int index = line.xToCursor(p.x(), QTextLine::CursorOnCharacter);
        int hit = index;
        if (hit > line.textStart() && line.cursorToX(hit) > p.x())
            --hit;
        return textIndex(layout, hit);
    }
    return -1;
}

int LinkLabel::textIndex(const Layout& layout, int shownIndex) const
{
    if (shownIndex < 0 || shownIndex >= layout.shown.size())
        return -1;
    if (layout.ellipsisAt < 0 || shownIndex < layout.ellipsisAt)
        return shownIndex;
    if (shownIndex == layout.ellipsisAt)
        return -1;
    return layout.tailStart + (shownIndex - layout.ellipsisAt - 1);
}

QRectF LinkLabel::characterRect(int textIndex) const
{
    const Layout& layout = layoutFor(width());
    const int index = layout.shownIndex(textIndex);
    if (index < 0)
        return QRectF();
    for (int i = 0; i < layout.text.lineCount(); ++i) {
        const QTextLine line = layout.text.lineAt(i);
        if (index < line.textStart() || index >= line.textStart() + line.textLength())
            continue;
        const qreal left = line.cursorToX(index);
        const qreal right = line.cursorToX(index + 1);
        return QRectF(left, line.y(), right - left, line.height()).translated(origin(layout));
    }
    return QRectF();
}

std::optional<TextLink> LinkLabel::linkAt(const QPointF& point) const
{
    const int index = characterIndexAt(point);
    if (index < 0)
        return std::nullopt;
    for (const TextLink& link : links())
        if (link.contains(index))
            return link;
    return std::nullopt;
}

void LinkLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Layout& layout = layoutFor(width());
    const QPointF at = origin(layout);
    if (m_pressedLink && m_pressActive) {
        for (int i = m_pressedLink->location; i < m_pressedLink->end(); ++i)
            p.fillRect(characterRect(i), QColor(0, 0, 0, 30));
    }
    layout.text.draw(&p, at);
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
        const int shown = layout.shownIndex(it.key());
        if (shown < 0)
            continue;
        const QRectF box = characterRect(it.key());
        const QTextLine line = layout.text.lineForTextPosition(shown);
        // Centred on its line.
        const QRectF target(box.left(), at.y() + line.y() + (line.height() - it->size.height()) / 2,
                            it->size.width(), it->size.height());
        p.drawImage(target, it->image);
    }
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressPoint = event->position();
    m_pressActive = true;
    m_longPressFired = false;
    m_pressedLink = linkAt(m_pressPoint);
    m_longPressTimer->start();
    update();
}

void LinkLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressActive && QLineF(event->position(), m_pressPoint).length() > kTapSlop) {
        m_pressActive = false;
        m_longPressTimer->stop();
        update();
    }
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    m_longPressTimer->stop();
    const bool wasTap = m_pressActive && !m_longPressFired && event->button() == Qt::LeftButton;
    m_pressActive = false;
    const std::optional<TextLink> link = m_pressedLink;
    m_pressedLink.reset();
    update();
    if (!wasTap)
        return;
    if (link)
        emit linkTapped(*link);
    else
        emit tapped();
}

void LinkLabel::touchCancelled()
{
    m_longPressTimer->stop();
    m_pressActive = false;
    m_pressedLink.reset();
    update();
}

void LinkLabel::resizeEvent(QResizeEvent*)
{
    update();
}

void LinkLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        invalidate();
    QWidget::changeEvent(event);
}
