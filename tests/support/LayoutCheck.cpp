#include "support/LayoutCheck.h"

#include "support/Ui.h"

#include "platform/kit/Button.h"
#include "platform/kit/ContentModeLayout.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/Window.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFontInfo>
#include <QHash>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

namespace TestUi {

namespace {

// Rounding of frames given in fractions of a point.
constexpr qreal kSlack = 1.0;

// Faults another developer is mending in this round, each named by the widget (or its parent)
// and a part of the fault's text. Each line goes once its mend is in.
struct KnownFault {
    const char* widget;
    const char* fault;
};
const KnownFault kKnownFaults[] = {
    // Not faults: the cropper's photo is larger than the screen on purpose, to be moved and
    // zoomed under the crop frame.
    {"showImgView", "is cut off by HeadImageCropper"},
    // Nor the history's opened day: its marker runs to the timeline's edge, where the day's
    // details begin.
    {"entry_0", "is cut off by QWidget \"contentView\""},
};

QStringList& othersTexts()
{
    static QStringList texts;
    return texts;
}

// Whether the text holds one that other people wrote.
bool wroteByOthers(const QString& text)
{
    const QStringList& texts = othersTexts();
    return std::any_of(texts.cbegin(), texts.cend(), [&](const QString& theirs) { return text.contains(theirs); });
}

bool isKnown(const QWidget* widget, const QString& fault)
{
    for (const KnownFault& known : kKnownFaults) {
        const QLatin1String name(known.widget);
        const bool named = widget->objectName() == name
                           || (widget->parentWidget() && widget->parentWidget()->objectName() == name);
        if (named && fault.contains(QString::fromUtf8(known.fault)))
            return true;
    }
    return false;
}

bool within(const QRectF& inner, const QRectF& outer)
{
    return inner.left() >= outer.left() - kSlack && inner.top() >= outer.top() - kSlack
           && inner.right() <= outer.right() + kSlack && inner.bottom() <= outer.bottom() + kSlack;
}

bool overlapsVisibly(const QRectF& a, const QRectF& b)
{
    const QRectF common = a & b;
    return common.width() > kSlack && common.height() > kSlack;
}

QString sizeText(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

bool isRichText(const QLabel* label)
{
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The ink of text laid out by QPainter::drawText in the area: the line boxes across, the glyphs'
// own extent up and down (a Chinese font's line box is far taller than its glyphs).
QRectF plainTextInk(const QFont& font, const QRectF& area, int flags, const QString& text)
{
    if (text.isEmpty())
        return QRectF();
    const QFontMetricsF metrics(font);
    const QRectF box = metrics.boundingRect(area, flags, text);
    QString joined = text;
    joined.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QRectF glyphs = metrics.tightBoundingRect(joined);
    if (glyphs.isEmpty())
        return QRectF();
    const qreal top = box.top() + metrics.ascent() + glyphs.top();
    const qreal bottom = box.bottom() - metrics.descent() + glyphs.bottom();
    // One line: its glyphs across too, so labels set edge to edge do not seem to touch.
    const bool oneLine = !text.contains(QLatin1Char('\n')) && box.height() < metrics.lineSpacing() * 1.5;
    const qreal left = oneLine ? box.left() + glyphs.left() : box.left();
    const qreal right = oneLine ? box.left() + glyphs.right() : box.right();
    return QRectF(QPointF(left, top), QPointF(qMax(left, right), qMax(top, bottom)));
}

QRectF richTextBox(const QFont& font, const QRectF& area, Qt::Alignment alignment, bool wrap, const QString& html)
{
    QTextDocument document;
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setTextWidth(wrap ? area.width() : -1);
    // From the first line's top to the last line's glyphs: the extra room a line height adds
    // below the last line is empty.
    qreal inkBottom = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        if (!layout || layout->lineCount() == 0)
            continue;
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        const qreal blockTop = document.documentLayout()->blockBoundingRect(block).top();
        inkBottom = qMax(inkBottom, blockTop + last.y() + last.ascent() + last.descent());
    }
    const QSizeF size(wrap ? document.idealWidth() : document.size().width(), document.size().height());
    qreal x = area.left();
    if (alignment & Qt::AlignRight)
        x = area.right() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = area.left() + (area.width() - size.width()) / 2;
    qreal y = area.top();
    if (alignment & Qt::AlignBottom)
        y = area.bottom() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y = area.top() + (area.height() - size.height()) / 2;
    return QRectF(x, y, size.width(), inkBottom > 0 ? inkBottom : size.height());
}

QRectF labelInk(const QLabel* label)
{
    const auto* fitting = qobject_cast<const FittingLabel*>(label);
    const auto* kit = qobject_cast<const Label*>(label);
    const QString text = fitting ? fitting->displayedText() : kit ? kit->shownText() : label->text();
    if (text.isEmpty())
        return QRectF();
    const QFont font = fitting ? fitting->displayedFont() : label->font();
    const int margin = label->margin();
    const QRectF area = QRectF(label->contentsRect()).adjusted(margin, margin, -margin, -margin);
    if (isRichText(label))
        return richTextBox(font, area, label->alignment(), label->wordWrap(), text);
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    return plainTextInk(font, area, flags, text);
}

QRectF buttonInk(const Button* button)
{
    const QString title = button->shownTitle();
    if (title.isEmpty())
        return QRectF();
    const int flags = int(button->titleAlignment())
                      | (button->titleNumberOfLines() == 1 ? Qt::TextSingleLine : Qt::TextWordWrap);
    return plainTextInk(button->titleFont(), button->titleRectForContentRect(button->rect()), flags, title);
}

// A Qt push or tool button: its icon and text centred together.
QRectF standardButtonInk(const QAbstractButton* button)
{
    if (button->text().isEmpty())
        return QRectF();
    const qreal iconWidth = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    const QFontMetricsF metrics(button->font());
    const qreal width = metrics.horizontalAdvance(button->text()) + iconWidth;
    const QRectF line((button->width() - width) / 2, 0, width, button->height());
    return plainTextInk(button->font(), line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, button->text());
}

// The share of a picture that is not transparent, in fractions of its size: transparent margins
// around a mark may lie past an edge unseen.
QRectF opaqueShare(const QImage& image)
{
    static QHash<qint64, QRectF> cache;
    if (image.isNull())
        return QRectF();
    if (!image.hasAlphaChannel())
        return QRectF(0, 0, 1, 1);
    const auto found = cache.constFind(image.cacheKey());
    if (found != cache.constEnd())
        return *found;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int left = argb.width(), top = argb.height(), right = -1, bottom = -1;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) < 16)
                continue;
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
    }
    const QRectF share = right < 0 ? QRectF()
                                   : QRectF(qreal(left) / argb.width(), qreal(top) / argb.height(),
                                            qreal(right + 1 - left) / argb.width(), qreal(bottom + 1 - top) / argb.height());
    cache.insert(image.cacheKey(), share);
    return share;
}

QRectF opaquePart(const QImage& image, const QRectF& drawnAt)
{
    const QRectF share = opaqueShare(image);
    return QRectF(drawnAt.x() + share.x() * drawnAt.width(), drawnAt.y() + share.y() * drawnAt.height(),
                  share.width() * drawnAt.width(), share.height() * drawnAt.height());
}

// Where a kit button draws: all of it with a background or border, else its picture and title.
QRectF buttonDrawn(const Button* button)
{
    const bool filled = button->backgroundColor().alpha() > 0 || !button->currentBackgroundImage().isNull()
                        || button->borderWidth() > 0;
    if (filled)
        return button->rect();
    QRectF drawn = buttonInk(button);
    const QImage picture = button->currentImage();
    if (!picture.isNull()) {
        const QRectF area = button->imageRectForContentRect(button->rect());
        const QRectF placed = ContentModeLayout::rectFor(button->imageContentMode(), picture.deviceIndependentSize(), area);
        drawn |= opaquePart(picture, placed) & area;
    }
    return drawn;
}

// The lines of a link label as laid out at its width.
QRectF linkLabelDrawn(const LinkLabel* label)
{
    const QSize needed = label->sizeThatFits(label->width());
    const qreal width = qMin<qreal>(label->sizeThatFits(1 << 20).width(), label->width());
    qreal x = 0;
    if (label->alignment() & Qt::AlignRight)
        x = label->width() - width;
    else if (label->alignment() & Qt::AlignHCenter)
        x = (label->width() - width) / 2;
    return QRectF(x, 0, width, qMin(needed.height(), label->height()));
}

// The text (or placeholder) of a one-line input as it stands in the field.
QRectF lineEditInk(const QLineEdit* edit)
{
    const QString shown = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
    if (shown.isEmpty())
        return QRectF();
    const QMargins margins = edit->textMargins();
    const QRectF area = QRectF(edit->contentsRect()).adjusted(2 + margins.left(), margins.top(), -2 - margins.right(),
                                                             -margins.bottom());
    return plainTextInk(edit->font(), area, int(edit->alignment()) | Qt::TextSingleLine, shown);
}

// Whether the widget draws anything a user could see: an empty label or a bare tap area does not.
bool drawsNothing(const QWidget* widget)
{
    const bool background = widget->autoFillBackground() || widget->testAttribute(Qt::WA_StyledBackground);
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().isEmpty() && label->pixmap().isNull() && !background;
    if (const auto* button = qobject_cast<const Button*>(widget))
        return buttonDrawn(button).isEmpty();
    // Bare views are lines, bands and backgrounds that may run past an edge on purpose; a
    // scrolling view is judged by its content.
    const QByteArray kind = widget->metaObject()->className();
    return kind == "QWidget" || kind == "QFrame" || qobject_cast<const ScrollView*>(widget);
}

// The texts a widget shows in words, for the text-key rule.
QStringList shownTexts(QWidget* widget)
{
    QStringList texts;
    if (auto* label = qobject_cast<QLabel*>(widget))
        texts << label->text();
    else if (auto* button = qobject_cast<Button*>(widget))
        texts << button->currentTitle();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        texts << button->text();
    else if (auto* label = qobject_cast<LinkLabel*>(widget))
        texts << label->text();
    else if (auto* field = qobject_cast<TextField*>(widget))
        texts << field->text() << field->placeholder() << field->placeholderText();
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        texts << edit->text() << edit->placeholderText();
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        texts << edit->toPlainText() << edit->placeholderText();
    else if (auto* edit = qobject_cast<QTextEdit*>(widget))
        texts << edit->toPlainText() << edit->placeholderText();
    return texts;
}

// The pictures a widget draws, for the placeholder rule.
QList<QImage> shownPictures(QWidget* widget)
{
    if (auto* view = qobject_cast<ImageView*>(widget))
        return {view->image().isNull() ? view->layerContents() : view->image()};
    if (auto* button = qobject_cast<Button*>(widget))
        return {button->currentImage(), button->currentBackgroundImage()};
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        const QPixmap pixmap = label->pixmap();
        if (pixmap.isNull())
            return {};
        // A pixmap keeps no tag: compare the pixels.
        const QImage placeholder = ImageLibrary::placeholder();
        const QImage shown = pixmap.toImage().convertToFormat(placeholder.format());
        return {shown == placeholder ? placeholder : QImage()};
    }
    return {};
}

// Whether the parent lets a child move under its edges on purpose: a scrolling view's content.
bool scrollsChild(const QWidget* parent, const QWidget* child)
{
    if (const auto* scroll = qobject_cast<const ScrollView*>(parent))
        return child == scroll->contentView();
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()))
        return parent == area->viewport();
    // A strip of pages or a content larger than the view that moves it; a screen is no such view.
    const bool larger = child->width() > parent->width() + kSlack || child->height() > parent->height() + kSlack;
    return larger && !qobject_cast<const ViewController*>(parent) && !parent->isWindow() && child->children().size() > 0;
}

bool hasVisibleChildren(const QWidget* widget)
{
    for (const QObject* child : widget->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w && !w->isHidden() && !w->isWindow())
            return true;
    }
    return false;
}

// Whether `upper` is painted after `lower`: the later sibling of their branches wins.
bool paintsAbove(const QWidget* upper, const QWidget* lower)
{
    if (upper->isAncestorOf(lower))
        return false;
    if (lower->isAncestorOf(upper))
        return true;
    QList<const QWidget*> upperChain;
    for (const QWidget* w = upper; w; w = w->parentWidget())
        upperChain.prepend(w);
    QList<const QWidget*> lowerChain;
    for (const QWidget* w = lower; w; w = w->parentWidget())
        lowerChain.prepend(w);
    int i = 0;
    while (i < upperChain.size() && i < lowerChain.size() && upperChain.at(i) == lowerChain.at(i))
        ++i;
    if (i == 0 || i >= upperChain.size() || i >= lowerChain.size())
        return false;
    const QObjectList siblings = upperChain.at(i - 1)->children();
    return siblings.indexOf(const_cast<QWidget*>(upperChain.at(i)))
           > siblings.indexOf(const_cast<QWidget*>(lowerChain.at(i)));
}

QRectF pictureRect(QWidget* widget)
{
    auto* view = qobject_cast<ImageView*>(widget);
    if (!view || view->image().isNull())
        return QRectF();
    const QRectF placed = ContentModeLayout::rectFor(view->contentMode(), ImageLibrary::pointSize(view->image()), view->rect());
    return opaquePart(view->image(), placed) & QRectF(view->rect());
}

} // namespace

QRectF LayoutCheck::textInk(QWidget* widget)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
        return labelInk(label);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return lineEditInk(edit);
    if (auto* button = qobject_cast<Button*>(widget))
        return buttonInk(button);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return standardButtonInk(button);
    return QRectF();
}

LayoutCheck::LayoutCheck(QWidget* root) : m_root(root)
{
    if (!root)
        return;
    for (NavigationBar* bar : root->findChildren<NavigationBar*>())
        if (bar->isVisibleTo(root))
            m_bars.append(bar);
    // A widget shot on its own is judged too, all but its place.
    checkWords(root);
    checkPicture(root);
    checkTextFits(root);
    visit(root);
    checkOverlaps();
}

void LayoutCheck::visit(QWidget* widget)
{
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || child->isHidden() || child->size().isEmpty())
            continue;
        // Faded out entirely: nothing of it is seen.
        if (ViewAnimation::alpha(child) <= 0)
            continue;
        checkWords(child);
        checkPicture(child);
        checkTextFits(child);
        checkInsideParents(child);
        visit(child);
    }
}

void LayoutCheck::checkTextFits(QWidget* widget)
{
    if (auto* label = qobject_cast<LinkLabel*>(widget)) {
        // Line boxes hold room above and below the glyphs: a quarter of the font may overhang.
        const int needed = label->sizeThatFits(label->width()).height();
        if (needed > label->height() + qMax<qreal>(kSlack, QFontInfo(label->font()).pixelSize() / 4.0 + 6))
            fault(widget, QStringLiteral("its text needs %1 points of height and has %2").arg(needed).arg(label->height()));
        return;
    }
    // An input scrolls its text.
    if (qobject_cast<QLineEdit*>(widget))
        return;
    // A kit label or button ends a line too wide in "…": a text of the app's own must not need it.
    auto* kit = qobject_cast<Label*>(widget);
    if (kit && !qobject_cast<FittingLabel*>(widget) && kit->shownText() != kit->text() && !wroteByOthers(kit->text()))
        fault(widget, QStringLiteral("its text is cut short to \"%1\"").arg(kit->shownText()));
    auto* button = qobject_cast<Button*>(widget);
    if (button && button->shownTitle() != button->currentTitle() && !wroteByOthers(button->currentTitle()))
        fault(widget, QStringLiteral("its title is cut short to \"%1\"").arg(button->shownTitle()));
    const QRectF ink = textInk(widget);
    if (ink.isNull() || within(ink, widget->rect()))
        return;
    // Rich text's line heights leave room under each line: a fault is a line lost, not that room.
    auto* label = qobject_cast<QLabel*>(widget);
    if (label && isRichText(label) && ink.width() <= widget->width() + kSlack
        && ink.height() <= widget->height() + QFontInfo(widget->font()).pixelSize())
        return;
    const QFont font = qobject_cast<Button*>(widget) ? static_cast<Button*>(widget)->titleFont() : widget->font();
    fault(widget, QStringLiteral("its text %1 at %2 pixels does not fit its rectangle %3")
                      .arg(sizeText(ink))
                      .arg(QFontInfo(font).pixelSize())
                      .arg(sizeText(widget->rect())));
}

void LayoutCheck::checkInsideParents(QWidget* widget)
{
    const QRectF ink = textInk(widget);
    const bool isText = !ink.isNull();
    // Containers are judged by what they hold; leaves and texts by what they draw.
    if (!isText && (hasVisibleChildren(widget) || drawsNothing(widget)))
        return;
    QRectF drawn = QRectF(widget->rect());
    if (auto* button = qobject_cast<Button*>(widget))
        drawn = buttonDrawn(button);
    else if (auto* label = qobject_cast<LinkLabel*>(widget))
        drawn = linkLabelDrawn(label);
    else if (auto* view = qobject_cast<ImageView*>(widget); view && view->backgroundColor().alpha() == 0)
        drawn = pictureRect(view);
    else if (isText)
        drawn = ink;
    drawn &= QRectF(widget->rect());
    if (drawn.isEmpty())
        return;
    QWidget* child = widget;
    bool scrolled = false;
    for (QWidget* parent = widget->parentWidget(); parent && child != m_root;
         child = parent, parent = parent->parentWidget()) {
        drawn.translate(child->pos());
        const QRectF room = parent->rect();
        if (scrollsChild(parent, child)) {
            drawn &= room;
            if (drawn.isEmpty())
                return;  // scrolled out of view
            scrolled = true;
            continue;
        }
        // Past a scrolling view the user brings the rest into view himself.
        if (within(drawn, room) || scrolled)
            continue;
        if (!overlapsVisibly(drawn, room))
            return;  // parked wholly outside its parent: not shown at all
        fault(widget, QStringLiteral("is cut off by %1: it is drawn at %2 of its %3")
                          .arg(describeWidget(parent), sizeText(drawn), sizeText(room)));
        return;
    }
    // In the root's points from here on.
    for (QWidget* bar : std::as_const(m_bars)) {
        QWidget* stack = bar->parentWidget();
        if (!stack || bar->isAncestorOf(widget) || !stack->isAncestorOf(widget))
            continue;
        const QRectF barRect(bar->mapTo(m_root, QPoint(0, 0)), bar->size());
        if (overlapsVisibly(drawn, barRect))
            fault(widget, QStringLiteral("lies under the navigation bar: drawn at %1, the bar is %2")
                              .arg(sizeText(drawn), sizeText(barRect)));
    }
    if (isText || !pictureRect(widget).isNull()) {
        const QRectF mine = isText ? ink : pictureRect(widget);
        const QRectF visible = QRectF(mine.translated(widget->mapTo(m_root, QPoint(0, 0)))) & drawn;
        if (!visible.isEmpty())
            m_shown.append({widget, visible, isText});
    }
}

void LayoutCheck::checkPicture(QWidget* widget)
{
    for (const QImage& picture : shownPictures(widget)) {
        if (ImageLibrary::isPlaceholder(picture)) {
            fault(widget, QStringLiteral("shows the generic placeholder picture"));
            return;
        }
    }
}

void LayoutCheck::checkWords(QWidget* widget)
{
    // A localisation key: ClassName_key, or any key of the strings tables.
    static const QRegularExpression key(QStringLiteral("^[A-Z][A-Za-z0-9]*(_[A-Za-z0-9]+)+$"));
    static const QRegularExpression latinWord(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    for (const QString& text : shownTexts(widget)) {
        const QString word = text.trimmed();
        const bool tableKey = latinWord.match(word).hasMatch() && !Localizable::text(word, QString()).isNull();
        if (key.match(word).hasMatch() || tableKey) {
            fault(widget, QStringLiteral("shows the text key \"%1\" instead of its text").arg(text.trimmed()));
            return;
        }
        // Radicals look like characters but few fonts have them: the user sees a box.
        for (const QChar c : text) {
            if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) {
                fault(widget, QStringLiteral("shows the radical U+%1 where a character belongs")
                                  .arg(QString::number(c.unicode(), 16).toUpper()));
                return;
            }
        }
    }
}

void LayoutCheck::checkOverlaps()
{
    for (int i = 0; i < m_shown.size(); ++i) {
        for (int j = 0; j < m_shown.size(); ++j) {
            const Shown& a = m_shown.at(i);
            const Shown& b = m_shown.at(j);
            // Only what one view lays side by side: a panel over the screen hides what is under it.
            if (i == j || a.widget->parentWidget() != b.widget->parentWidget() || !overlapsVisibly(a.ink, b.ink))
                continue;
            // Two labels set edge to edge ("92." and "4分") may touch by the smoothing of a glyph.
            const QRectF common = a.ink & b.ink;
            if (a.isText && b.isText && (common.width() <= 2 || common.height() <= 2))
                continue;
            if (a.isText && b.isText && i < j)
                fault(a.widget, QStringLiteral("is drawn over the text of %1").arg(describeWidget(b.widget)));
            // A picture behind a text, or holding all of it, is its background.
            else if (!a.isText && b.isText && paintsAbove(a.widget, b.widget) && !within(b.ink, a.ink))
                fault(b.widget, QStringLiteral("is partly covered by the picture of %1").arg(describeWidget(a.widget)));
        }
    }
}

void LayoutCheck::fault(QWidget* widget, const QString& problem)
{
    if (isKnown(widget, problem))
        return;
    m_faults << describeWidgetWithPlace(widget, m_root) + QStringLiteral(" ") + problem;
}

OthersWrote::OthersWrote(const QStringList& texts)
{
    othersTexts() += texts;
}

OthersWrote::~OthersWrote()
{
    othersTexts().clear();
}

void expectSoundLayout(QWidget* root, const QString& screenshotName)
{
    if (!root)
        return;
    if (auto* window = qobject_cast<Window*>(root->window())) {
        if (window->height() != ScreenProfile::height())
            ADD_FAILURE() << screenshotName.toStdString() << ": the window is " << window->height()
                          << " high while the screen under test is " << ScreenProfile::height();
    }
    if (screenshotName.endsWith(QStringLiteral("_480")) && ScreenProfile::height() != 480)
        ADD_FAILURE() << screenshotName.toStdString() << ": a picture of the small screen taken at "
                      << ScreenProfile::height();
    for (const QString& fault : LayoutCheck(root).faults())
        ADD_FAILURE() << screenshotName.toStdString() << ": " << fault.toStdString();
}

} // namespace TestUi
