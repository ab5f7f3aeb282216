#include "ui/AttachedCell.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <QLabel>

AttachedCell::AttachedCell(Style style, QWidget* parent)
    : TableViewCell(style, parent), m_nameLabel(new Label(contentView()))
{
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setGeometry(60, 5, 200, 25);
    m_nameLabel->setAutoFillBackground(false);
    QFont font = m_nameLabel->font();
    font.setPixelSize(15);
    m_nameLabel->setFont(font);
}
