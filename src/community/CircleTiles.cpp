#include "community/CircleTiles.h"

#include "community/rules/CircleGrid.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/Button.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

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

void CircleTiles::addTiles(const QList<Circle>& circles, int tagBase, QWidget* grid,
                           const std::function<void(int)>& tapped)
{
    const int count = circles.size();
    for (int k = 0; k < count; ++k) {
        Button* tile = addOneCircleButton(CircleGrid::tileFrame(k, count), title(circles.at(k)),
                                          CircleGrid::colourIndex(k, count), grid);
        tile->setTag(tagBase + k);
        tile->setObjectName(QStringLiteral("circleTile_%1").arg(k));
        if (tapped)
            QObject::connect(tile, &Button::clicked, tile, [tapped, k] { tapped(k); });
    }
}
