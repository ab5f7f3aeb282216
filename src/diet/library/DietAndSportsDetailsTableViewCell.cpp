#include "diet/library/DietAndSportsDetailsTableViewCell.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/TableView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"

#include <QLabel>

DietAndSportsDetailsTableViewCell::DietAndSportsDetailsTableViewCell(TableView* table)
    : TableViewCell(Style::Default, identifier())
    , m_tableView(table)
{
    setSelectable(false);
    PageBackground::fill(this, QColor(245, 245, 245));
    m_gradeImageView = CommonHelp::createImageViewWithFrame(QRectF(270, 5, 20, 20), QString(), contentView());
    m_nameLabel = CommonHelp::createLabelWithFrame(QRectF(20, 5, 150, 20), QString(), Qt::black, AppFont::font(15),
                                                   contentView());
    m_nameLabel->setObjectName(QStringLiteral("nutritionNameLabel"));
    m_foodEnergyLabel = CommonHelp::createLabelWithFrame(QRectF(120, 5, 140, 20), QString(), Qt::black,
                                                         AppFont::font(12), contentView());
    m_foodEnergyLabel->setObjectName(QStringLiteral("nutritionValueLabel"));
    m_foodEnergyLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}
