#include "community/CircleTiles.h"

#include "community/rules/CircleGrid.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScrollView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <memory>

QColor CircleTiles::getCircleBackColorWithIndex(int index)
{
    static const QColor colours[] = {{73, 118, 251}, {243, 195, 49}, {143, 121, 252},
                                     {179, 202, 50}, {51, 217, 239}, {238, 92, 47}};
    return index >= 0 && index < 6 ? colours[index] : QColor();
}

QString CircleTiles::title(const Circle& circle)
{
    return circle.clubName() + QStringLiteral("\n(") + NumberText::integer(circle.memberCount()) + QStringLiteral("人)");
}

Button* CircleTiles::addOneCircleButton(const QRectF& frame, const QString& title, int colourIndex, QWidget* onView)
{
    Button* button = CommonHelp::createButtonWithFrameAndTitle(frame, title, QString(), nullptr, nullptr, onView);
    const QColor colour = getCircleBackColorWithIndex(colourIndex);
    button->setBackgroundColor(colour.isValid() ? colour : QColor(Qt::transparent));
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(11));
    button->setTitleNumberOfLines(0);
    return button;
}

void CircleTiles::addTiles(const QList<Circle>& circles, int tagBase, ScrollView* grid,
                           const std::function<void(int)>& tapped)
{
    // However many circles the list holds, only the page on show and its neighbours have tiles.
    auto built = std::make_shared<QHash<int, QList<QPointer<Button>>>>();
    const int count = circles.size();
    const auto pageOf = [count](int index) { return count <= 2 ? 0 : index / 6; };
    const auto keepAround = [circles, tagBase, grid, tapped, built, count, pageOf] {
        const int shown = int(std::floor(grid->contentOffset().x() / CircleGrid::pageWidth));
        for (auto it = built->begin(); it != built->end();) {
            if (std::abs(it.key() - shown) > 1) {
                for (const QPointer<Button>& tile : std::as_const(it.value()))
                    delete tile.data();
                it = built->erase(it);
            } else {
                ++it;
            }
        }
        const int lastPage = count > 0 ? pageOf(count - 1) : -1;
        for (int page = std::max(0, shown - 1); page <= std::min(lastPage, shown + 1); ++page) {
            if (built->contains(page))
                continue;
            QList<QPointer<Button>>& tiles = (*built)[page];
            for (int k = count <= 2 ? 0 : page * 6; k < count && pageOf(k) == page; ++k) {
                Button* tile = addOneCircleButton(CircleGrid::tileFrame(k, count), title(circles.at(k)),
                                                  CircleGrid::colourIndex(k, count), grid->contentView());
                tile->setTag(tagBase + k);
                tile->setObjectName(QStringLiteral("circleTile_%1").arg(k));
                if (tapped)
                    QObject::connect(tile, &Button::clicked, tile, [tapped, k] { tapped(k); });
                tile->show();
                tiles.append(tile);
            }
        }
    };
    keepAround();
    QObject::connect(grid, &ScrollView::contentOffsetChanged, grid, keepAround);
}
