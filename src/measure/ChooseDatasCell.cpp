#include "measure/ChooseDatasCell.h"

#include "measure/SavedDataChoice.h"
#include "platform/kit/ImageView.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

ChooseDatasCell::ChooseDatasCell(QWidget* parent) : TableViewCell(Style::Default, QStringLiteral("ChooseDatasCell"), parent)
{
    setObjectName(QStringLiteral("ChooseDatasCell"));
    setStyleSheet(QStringLiteral("ChooseDatasCell { background: transparent; }"));
    QWidget* content = contentView();
    m_tick = CommonHelp::createImageViewWithFrame(QRectF(16, 5.5, 22, 22), QString(), content);
    m_tick->setObjectName(QStringLiteral("tickImageView"));
    m_weight = CommonHelp::createLabelWithFrame(QRectF(46, 0, 45, 33), QString(), Qt::black, AppFont::font(12), content);
    m_weight->setObjectName(QStringLiteral("weightLabel"));
    m_date = CommonHelp::createLabelWithFrame(QRectF(99, 0, 120, 33), QString(), Qt::black, AppFont::font(11), content);
    m_date->setObjectName(QStringLiteral("dateLabel"));
}

void ChooseDatasCell::setOneMeasurement(const QVariantMap& entry)
{
    m_oneMeasurement = entry;
    const bool ticked = SavedDataChoice::isTicked(entry);
    m_tick->setProperty("ticked", ticked);
    m_tick->setImage(ticked ? ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(QStringLiteral("common_selected.png")),
                                                               ThemeColor::gloablTextColor())
                            : ImageLibrary::imageNamed(QStringLiteral("common_notSelected.png")));
    m_weight->setText(entry.value(QStringLiteral("weight")).toString() + QStringLiteral("kg"));
    m_date->setText(entry.value(QStringLiteral("date")).toString().mid(5));
}
