#include "diet/library/SportTableViewCell.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "ui/CommonHelp.h"

#include <QLabel>

namespace {

QFont sportRowFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}

} // namespace

SportTableViewCell::SportTableViewCell() : TableViewCell(Style::Default, identifier())
{
    m_sportImageView = CommonHelp::createImageViewWithFrame(QRectF(20, 10, 40, 40), QString(), contentView());
    m_sportImageView->setObjectName(QStringLiteral("sportImageView"));
    m_sportImageView->setCornerRadius(20);
    m_sportImageView->setMasksToBounds(true);
    m_sportNameLabel = CommonHelp::createLabelWithFrame(QRectF(73, 14, 170, 20), QString(), Qt::black,
                                                        sportRowFont(15), contentView());
    m_sportNameLabel->setObjectName(QStringLiteral("sportNameLabel"));
    m_sportEnergyLabel = CommonHelp::createRichTextLabelWithFrame(QRectF(73, 34, 170, 20), QString(), Qt::black,
                                                                  sportRowFont(12), contentView());
    m_sportEnergyLabel->setObjectName(QStringLiteral("sportEnergyLabel"));
}
