#include "diet/library/LibraryItemRows.h"

#include "diet/library/FoodOrDishTableViewCell.h"
#include "diet/library/LibraryPicture.h"
#include "diet/library/SportTableViewCell.h"
#include "diet/rules/LibraryContext.h"
#include "diet/rules/LibraryEnergy.h"
#include "plans/rules/EnergyText.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/TableView.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"

#include <QLabel>

namespace LibraryItemRows {

namespace {

void showEnergy(LinkLabel* label, const QVariantMap& record, bool sport)
{
    const QString text = LibraryEnergy::rowEnergy(
        record, sport, EnergyText::preferredUnit(),
        UserDefaults::standard().stringForKey(QStringLiteral("heatQuantityUnit")));
    label->setText(text);
    label->addColor(Qt::red, 0, LibraryEnergy::leadingDigitCount(text));
}

} // namespace

QString lightImageName(const QVariant& healthType)
{
    switch (NumberText::intValue(healthType)) {
    case 0:
        return QStringLiteral("dietAndSport_common_greenLight.png");
    case 1:
        return QStringLiteral("dietAndSport_common_yellowLight.png");
    case 2:
        return QStringLiteral("dietAndSport_common_redLight.png");
    default:
        return QString();
    }
}

void showLight(ImageView* view, const QVariant& healthType)
{
    view->setImage(ImageLibrary::imageNamed(lightImageName(healthType)));
}

TableViewCell* cell(TableView* table, const QVariantMap& record, bool clearNewFoodRows)
{
    const QString name = NumberText::describe(record.value(QStringLiteral("name")));
    if (LibraryContext::isSport()) {
        auto* row = static_cast<SportTableViewCell*>(table->dequeueReusableCell(SportTableViewCell::identifier()));
        if (!row)
            row = new SportTableViewCell;
        LibraryPicture::show(row->sportImageView(), record, QStringLiteral("dietAndSport_common_noPicture.png"));
        row->sportNameLabel()->setText(name);
        showEnergy(row->sportEnergyLabel(), record, true);
        return row;
    }
    auto* row = static_cast<FoodOrDishTableViewCell*>(table->dequeueReusableCell(FoodOrDishTableViewCell::identifier()));
    if (!row) {
        row = new FoodOrDishTableViewCell;
        if (!clearNewFoodRows)
            PageBackground::fill(row, Qt::white);
    }
    showLight(row->healthTypeImageView(), record.value(QStringLiteral("health_type")));
    LibraryPicture::show(row->foodOrDishImageView(), record, QStringLiteral("dietAndSport_common_noPicture.png"));
    row->foodOrDishNameLabel()->setText(name);
    showEnergy(row->foodOrDishEnergyLabel(), record, false);
    return row;
}

} // namespace LibraryItemRows
