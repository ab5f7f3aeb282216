#include "reports/BodyTypeGrid.h"

#include "platform/kit/Button.h"
#include "reports/DeepAssessmentValues.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

namespace {

// The figure above, the name below it.
class BodyTypeCell : public Button
{
public:
    using Button::Button;

    QRectF imageRectForContentRect(const QRectF& contentRect) const override
    {
        const QSizeF size = ImageLibrary::pointSize(currentImage());
        return QRectF(contentRect.center().x() - size.width() / 2, 8, size.width(), size.height());
    }
    QRectF titleRectForContentRect(const QRectF& contentRect) const override
    {
        return QRectF(contentRect.left(), 56, contentRect.width(), 20);
    }
};

const char* const kTitles[] = {"隐形肥胖型", "  偏胖型  ", "  肥胖型  ", "偏瘦肌肉型", "  标准型  ",
                               "非常肌肉型", "  偏瘦型  ", "标准肌肉型", "运动不足型"};

} // namespace

BodyTypeGrid::BodyTypeGrid(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    const QColor theme = ThemeColor::gloablTextColor();
    for (int i = 0; i < 9; ++i) {
        auto* cell = new BodyTypeCell(this);
        cell->setObjectName(QStringLiteral("bodyTypeCell%1").arg(i));
        cell->setGeometry(cellSize * (i % 3), cellSize * (i / 3), cellSize, cellSize);
        cell->setBackgroundImage(ImageHelpers::createImageWithColor(QColor(242, 242, 242)));
        cell->setBackgroundImage(ImageHelpers::createImageWithColor(theme), Button::State::Selected);
        cell->setImage(ImageLibrary::imageNamed(QStringLiteral("deepinReport_figure_level_%1.png").arg(i)));
        cell->setTitle(QString::fromUtf8(kTitles[i]));
        cell->setTitleColor(QColor(204, 204, 204));
        cell->setTitleColor(Qt::white, Button::State::Selected);
        cell->setTitleFont(AppFont::font(12));
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_cells.append(cell);
    }
    const QColor line(204, 204, 204);
    for (int j = 1; j <= 2; ++j)
        CommonHelp::createViewWithFrame(QRectF(cellSize * j, 0, 1, 3 * cellSize), line, this);
    for (int j = 1; j <= 2; ++j)
        CommonHelp::createViewWithFrame(QRectF(0, cellSize * j, 3 * cellSize, 1), line, this);
}

void BodyTypeGrid::setBodyType(int bodyType)
{
    m_cells.at(DeepAssessmentValues::bodyTypeCell(bodyType))->setSelectedState(true);
}
