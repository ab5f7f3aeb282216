#include "ui/CalorieValueTableViewCell.h"

#include "ui/AppFont.h"
#include "ui/CommonHelp.h"

#include <QLabel>

CalorieValueTableViewCell::CalorieValueTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    const QColor grey(128, 128, 128);
    m_name = CommonHelp::createLabelWithFrame(QRectF(), QString(), grey, AppFont::font(12), contentView());
    m_name->setObjectName(QStringLiteral("dietOrSportNameLabel"));
    m_calorie = CommonHelp::createLabelWithFrame(QRectF(), QString(), grey, AppFont::font(12), contentView());
    m_calorie->setObjectName(QStringLiteral("calorieValueLabel"));
    m_calorie->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_calorie->setContentsMargins(0, 0, 2, 0);  // room for the last glyph's overhang
    CommonHelp::createViewWithFrame(QRectF(10, 34, 160, 1), QColor(223, 223, 223), contentView());
}
