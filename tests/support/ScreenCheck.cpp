#include "support/ScreenCheck.h"

#include "support/Ui.h"

#include "platform/kit/AlertView.h"
#include "platform/kit/Window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace TestUi {

namespace {

const char* const kHadParent = "quenvarTestHadParent";
const char* const kLostParent = "quenvarTestLostParent";

// A pixel counts as changed past what smoothing or a colour rounding would change.
constexpr int kPixelTolerance = 40;
// A cell counts as changed when this share of its pixels did: a one-pixel text cursor across a
// cell does not reach it.
constexpr qreal kCellShare = 0.25;

QString sizeText(const QRect& r)
{
    return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool pixelsDiffer(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) > kPixelTolerance || qAbs(qGreen(a) - qGreen(b)) > kPixelTolerance
           || qAbs(qBlue(a) - qBlue(b)) > kPixelTolerance;
}

// The deepest shown widget whose area holds all of the region (in the window's points), the one
// painted last where several do.
QWidget* widgetHolding(QWidget* window, const QRect& region)
{
    QWidget* holder = window;
    for (;;) {
        QWidget* deeper = nullptr;
        const QObjectList children = holder->children();
        for (auto it = children.crbegin(); it != children.crend() && !deeper; ++it) {
            auto* child = qobject_cast<QWidget*>(*it);
            if (!child || child->isWindow() || !child->isVisible())
                continue;
            const QRect area(child->mapTo(window, QPoint(0, 0)), child->size());
            if (area.contains(region))
                deeper = child;
        }
        if (!deeper)
            return holder;
        holder = deeper;
    }
}

bool isUniform(const QImage& image, const QRect& region)
{
    const QRgb first = image.pixel(region.topLeft());
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (pixelsDiffer(image.pixel(x, y), first))
                return false;
    return true;
}

// Qt's own parts of a widget (a scroll area's bars and corners, a spin box's editor) are shown and
// hidden by Qt as it needs them.
bool isQtInternal(const QWidget* widget)
{
    if (widget->objectName().startsWith(QLatin1String("qt_")))
        return true;
    if (qobject_cast<const QScrollBar*>(widget))
        return true;
    const QWidget* parent = widget->parentWidget();
    return parent && qobject_cast<const QAbstractScrollArea*>(parent) && widget != static_cast<const QAbstractScrollArea*>(parent)->viewport();
}

class LostParentWatch : public QObject
{
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::ParentAboutToChange && event->type() != QEvent::ParentChange)
            return false;
        auto* widget = qobject_cast<QWidget*>(object);
        if (!widget)
            return false;
        if (event->type() == QEvent::ParentAboutToChange)
            widget->setProperty(kHadParent, widget->parentWidget() != nullptr);
        else
            widget->setProperty(kLostParent, !widget->parentWidget() && widget->property(kHadParent).toBool());
        return false;
    }
};

} // namespace

ScreenCheck::ScreenCheck(QWidget* root, const QImage& onScreen)
{
    if (!root)
        return;
    QWidget* window = root->window();
    checkPaint(window, onScreen);
    checkWindows(window);
    checkHidden(window);
}

QList<QRect> ScreenCheck::differingRegions(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return {QRect(QPoint(0, 0), a.size().expandedTo(b.size()))};
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    const int columns = (first.width() + cellSide - 1) / cellSide;
    const int rows = (first.height() + cellSide - 1) / cellSide;
    QList<bool> changed(columns * rows, false);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QRect cell = QRect(column * cellSide, row * cellSide, cellSide, cellSide) & first.rect();
            int differing = 0;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const auto* lineA = reinterpret_cast<const QRgb*>(first.constScanLine(y));
                const auto* lineB = reinterpret_cast<const QRgb*>(second.constScanLine(y));
                for (int x = cell.left(); x <= cell.right(); ++x)
                    differing += pixelsDiffer(lineA[x], lineB[x]) ? 1 : 0;
            }
            changed[row * columns + column] = differing >= kCellShare * cell.width() * cell.height();
        }
    }
    // Changed cells touching each other (corners too) make one region.
    QList<QRect> regions;
    QList<bool> seen(changed.size(), false);
    for (int start = 0; start < changed.size(); ++start) {
        if (!changed.at(start) || seen.at(start))
            continue;
        QRect cells;
        QList<int> pending{start};
        seen[start] = true;
        while (!pending.isEmpty()) {
            const int at = pending.takeLast();
            const int row = at / columns;
            const int column = at % columns;
            cells |= QRect(column, row, 1, 1);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int r = row + dy;
                    const int c = column + dx;
                    if (r < 0 || c < 0 || r >= rows || c >= columns)
                        continue;
                    const int next = r * columns + c;
                    if (changed.at(next) && !seen.at(next)) {
                        seen[next] = true;
                        pending.append(next);
                    }
                }
            }
        }
        const QRect area = QRect(cells.x() * cellSide, cells.y() * cellSide, cells.width() * cellSide,
                                 cells.height() * cellSide)
                           & first.rect();
        // Down to the pixels that differ, so the widget holding them is found.
        QRect region;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* lineA = reinterpret_cast<const QRgb*>(first.constScanLine(y));
            const auto* lineB = reinterpret_cast<const QRgb*>(second.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x)
                if (pixelsDiffer(lineA[x], lineB[x]))
                    region |= QRect(x, y, 1, 1);
        }
        if (region.width() >= minimumSide && region.height() >= minimumSide)
            regions.append(region);
    }
    return regions;
}

QList<QWidget*> ScreenCheck::strayWindows(const QWidget* own)
{
    QList<QWidget*> stray;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == own || !top->isVisible() || top->size().isEmpty())
            continue;
        const bool lostParent = top->property(kLostParent).toBool();
        const Qt::WindowType type = top->windowType();
        const bool openedAsWindow = qobject_cast<Window*>(top) || qobject_cast<AlertView*>(top)
                                    || qobject_cast<QDialog*>(top) || type == Qt::Popup
                                    || type == Qt::ToolTip || type == Qt::Dialog;
        if (lostParent || !openedAsWindow)
            stray.append(top);
    }
    return stray;
}

QList<QWidget*> ScreenCheck::neverShownChildren(QWidget* root)
{
    QList<QWidget*> found;
    if (!root || !root->isVisible())
        return found;
    for (QObject* object : root->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow() || isQtInternal(child))
            continue;
        if (!child->isHidden()) {
            found += neverShownChildren(child);
            continue;
        }
        // Hidden on purpose, or never shown: Qt shows the children a parent holds as it shows;
        // one put in later stays hidden until it is shown itself.
        if (child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            continue;
        // Nothing of it would be seen anyway.
        if (child->size().isEmpty() || !QRect(child->geometry()).intersects(root->rect()))
            continue;
        found.append(child);
    }
    return found;
}

void ScreenCheck::watchLostParents()
{
    static QPointer<LostParentWatch> watch;
    if (watch)
        return;
    watch = new LostParentWatch;
    watch->setParent(qApp);
    qApp->installEventFilter(watch);
}

void ScreenCheck::checkPaint(QWidget* window, const QImage& onScreen)
{
    if (onScreen.isNull()) {
        m_faults << describeWidgetWithPlace(window, nullptr) + QStringLiteral(" is not on the screen");
        return;
    }
    const QImage drawn = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = onScreen.convertToFormat(QImage::Format_RGB32);
    for (const QRect& region : differingRegions(shown, drawn)) {
        QWidget* holder = widgetHolding(window, region);
        const QString what = isUniform(shown, region & shown.rect())
                                 ? QStringLiteral("shows nothing of what its widgets draw at %1")
                                 : QStringLiteral("shows another picture than its widgets draw (an old frame?) at %1");
        m_faults << QStringLiteral("the screen ") + what.arg(sizeText(region)) + QStringLiteral(", in ")
                        + describeWidgetWithPlace(holder, window);
    }
}

void ScreenCheck::checkWindows(QWidget* window)
{
    for (QWidget* stray : strayWindows(window)) {
        const QString why = stray->property(kLostParent).toBool()
                                ? QStringLiteral("left its parent and shows as a window of its own")
                                : QStringLiteral("shows as a window of its own though it was never opened as one");
        m_faults << describeWidgetWithPlace(stray, nullptr) + QStringLiteral(" ") + why + QStringLiteral(" at ")
                        + sizeText(stray->frameGeometry());
    }
}

void ScreenCheck::checkHidden(QWidget* root)
{
    for (QWidget* hidden : neverShownChildren(root))
        m_faults << describeWidgetWithPlace(hidden, root) + QStringLiteral(" stays hidden in its shown parent ")
                        + describeWidget(hidden->parentWidget())
                        + QStringLiteral(": it was put there after the parent was shown and never shown itself");
}

void expectScreenShowsWidgets(QWidget* root, const QImage& onScreen, const QString& screenshotName)
{
    for (const QString& fault : ScreenCheck(root, onScreen).faults())
        ADD_FAILURE() << screenshotName.toStdString() << ": " << fault.toStdString();
}

} // namespace TestUi
