#include "system/SelectionMark.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/TableViewCell.h"
#include "ui/ImageLibrary.h"

namespace {
const char* const kSelected = "common_selected.png";
const char* const kNotSelected = "common_notSelected.png";
} // namespace

ImageView* SelectionMark::markOf(TableViewCell* cell)
{
    return cell ? cell->findChild<ImageView*>(QStringLiteral("accessoryView"), Qt::FindDirectChildrenOnly) : nullptr;
}

void SelectionMark::set(TableViewCell* cell, bool selected, int rowHeight, int rowWidth)
{
    if (!cell)
        return;
    ImageView* mark = markOf(cell);
    if (!mark) {
        mark = new ImageView(cell);
        mark->setObjectName(QStringLiteral("accessoryView"));
    }
    const QImage image = ImageLibrary::imageNamed(QString::fromLatin1(selected ? kSelected : kNotSelected));
    mark->setImage(image);
    mark->setProperty("selected", selected);
    const QSizeF size = ImageLibrary::pointSize(image);
    mark->setGeometry(QRectF(rowWidth - 15 - size.width(), (rowHeight - size.height()) / 2, size.width(), size.height()).toRect());
    mark->show();
    mark->raise();
}

bool SelectionMark::isSelected(TableViewCell* cell)
{
    ImageView* mark = markOf(cell);
    return mark && mark->property("selected").toBool();
}
