#include "system/SystemListTableViewCell.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Switch.h"
#include "system/SystemListTableViewCellDelegate.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QLabel>

SystemListTableViewCell::SystemListTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifier, parent)
{
    addSubviews();
}

void SystemListTableViewCell::addSubviews()
{
    const int width = 320;
    QWidget* content = contentView();
    m_imageView = CommonHelp::createImageViewWithFrame(QRectF(20, 9, 22, 22), QString(), content);
    m_imageView->setObjectName(QStringLiteral("iconView"));
    m_title = CommonHelp::createLabelWithFrame(QRectF(62, 0, 200, 40), QString(), Qt::black, AppFont::font(13), content);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_arrow = CommonHelp::createImageViewWithFrame(QRectF(width - 20 - 8, 13.5, 8, 13),
                                                   QStringLiteral("common_gray_arrow.png"), content);
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_reveivePushSwitch = new Switch(content);
    m_reveivePushSwitch->setObjectName(QStringLiteral("reveivePushSwitch"));
    m_reveivePushSwitch->setGeometry(width - 15 - 50, 8, 50, 24);
    connect(m_reveivePushSwitch, &Switch::valueChanged, this, [this] { receivePush(); });
}

void SystemListTableViewCell::setSystemModel(const SystemModel& model)
{
    m_systemModel = model;
    const QImage icon = ImageLibrary::imageNamed(model.imageName);
    m_imageView->setImage(model.renderFlag != 0
                              ? ImageHelpers::imageWithTintColor(icon, ThemeColor::gloablTextColor())
                              : icon);
    m_title->setText(model.title);
    const bool hasSwitch = model.switchFlag != 0;
    if (hasSwitch) {
        QSignalBlocker quiet(m_reveivePushSwitch);
        m_reveivePushSwitch->setOn(UserDefaults::standard().boolForKey(QStringLiteral("DoReceivePush")));
    }
    m_reveivePushSwitch->setVisible(hasSwitch);
    m_arrow->setVisible(!hasSwitch);
}

void SystemListTableViewCell::receivePush()
{
    if (m_delegate)
        m_delegate->receivePushFlag(m_reveivePushSwitch->isOn() ? 1 : 0);
}
