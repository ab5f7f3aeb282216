#include "community/experts/ExpertCategoryCell.h"

#include "community/rules/ExpertListPaging.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

ExpertCategoryCell::ExpertCategoryCell(QWidget* parent) : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setAutoFillBackground(false);
    m_badge = CommonHelp::createImageViewWithFrame(QRectF(10, 6, 18, 18), QString(), contentView());
    m_name = CommonHelp::createLabelWithFrame(QRectF(34, 0, 84, 30), QString(), Qt::white, AppFont::font(12), contentView());
    m_name->setObjectName(QStringLiteral("categoryName"));
}

void ExpertCategoryCell::setCategory(int number, bool chosen)
{
    m_badge->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_addCircleHealthExperts_%1.png").arg(number)));
    m_name->setText(ExpertCategories::nameOf(number));
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText, chosen ? ThemeColor::gloablTextColor() : QColor(Qt::white));
    m_name->setPalette(palette);
}
