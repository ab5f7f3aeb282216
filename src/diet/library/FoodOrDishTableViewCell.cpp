#include "diet/library/FoodOrDishTableViewCell.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "ui/CommonHelp.h"

#include <QLabel>

namespace {

QFont systemFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

FoodOrDishTableViewCell::FoodOrDishTableViewCell() : TableViewCell(Style::Default, identifier())
{
    m_healthTypeImageView = CommonHelp::createImageViewWithFrame(QRectF(20, 19, 22, 22), QString(), contentView());
    m_healthTypeImageView->setObjectName(QStringLiteral("healthTypeImageView"));
    m_foodOrDishImageView = CommonHelp::createImageViewWithFrame(QRectF(52, 10, 40, 40), QString(), contentView());
    m_foodOrDishImageView->setObjectName(QStringLiteral("foodOrDishImageView"));
    m_foodOrDishImageView->setCornerRadius(20);
    m_foodOrDishImageView->setMasksToBounds(true);
    m_foodOrDishNameLabel = CommonHelp::createLabelWithFrame(QRectF(105, 12, 220, 20), QString(), Qt::black,
                                                             systemFont(15), contentView());
    m_foodOrDishNameLabel->setObjectName(QStringLiteral("foodOrDishNameLabel"));
    m_foodOrDishEnergyLabel = CommonHelp::createRichTextLabelWithFrame(QRectF(105, 32, 140, 20), QString(), Qt::black,
                                                                       systemFont(12), contentView());
    m_foodOrDishEnergyLabel->setObjectName(QStringLiteral("foodOrDishEnergyLabel"));
}
