#include "scale/DeviceCell.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/TextField.h"
#include "scale/DeviceCellDelagate.h"
#include "scale/rules/CommonHelpScale.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {
const QString kScaleIcon = QStringLiteral("myDevice_scaleIcon.png");
}

DeviceCell::DeviceCell(QWidget* parent) : TableViewCell(Style::Default, parent)
{
    setObjectName(QStringLiteral("DeviceCell"));
    setSelectable(false);
    PageBackground::fill(this, Qt::white);
    QWidget* content = contentView();

    m_scaleSign = CommonHelp::createImageViewWithFrame(QRectF(20, 17.5, 50, 50), kScaleIcon, content);
    m_scaleSign->setObjectName(QStringLiteral("scaleSign"));
    m_scaleSign->setContentMode(ImageView::ContentMode::AspectFit);

    m_scaleNameLabel = CommonHelp::createLabelWithFrame(QRectF(90, 25, 0, 0), QString(), Qt::black,
                                                        AppFont::font(13), content);
    m_scaleNameLabel->setObjectName(QStringLiteral("scaleNameLabel"));

    m_editSignImageView = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(90, 25, 14, 14), QStringLiteral("myDevice_editSign.png"), [this] { midifyScaleName(); }, this,
        content);
    m_editSignImageView->setObjectName(QStringLiteral("editSignImageView"));
    m_editSignImageView->setImageContentMode(ImageView::ContentMode::AspectFit);

    m_bindingTimeLabel = CommonHelp::createLabelWithFrame(QRectF(90, 45, 180, 20), QString(), Qt::black,
                                                          AppFont::font(12), content);
    m_bindingTimeLabel->setObjectName(QStringLiteral("bindingTimeLabel"));
    m_bindingTimeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_deleteButton = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(290, 2, 25, 25), QStringLiteral("myDevice_delete.png"), [this] { deleteDevice(); }, this, content);
    m_deleteButton->setObjectName(QStringLiteral("deleteButton"));

    CommonHelp::createViewWithFrame(QRectF(0, 84, 320, 1), QColor(223, 223, 223), content)
        ->setObjectName(QStringLiteral("rowLine"));
}

QString DeviceCell::displayName(const QVariantMap& entry)
{
    const QString demo = entry.value(QStringLiteral("demo")).toString();
    if (!demo.isEmpty())
        return demo;
    return QStringLiteral("智能人体成分秤/")
           + CommonHelp::getScaleNameWithServerScaleType(NumberText::intValue(entry.value(QStringLiteral("scale_type"))));
}

void DeviceCell::setOneDevice(const QVariantMap& entry)
{
    m_oneDevice = entry;

    const QString name = displayName(entry);
    m_scaleNameLabel->setText(name);
    const QSizeF size = QFontMetricsF(m_scaleNameLabel->font()).size(Qt::TextSingleLine, name);
    m_scaleNameLabel->setGeometry(QRectF(QPointF(90, 25), size).toAlignedRect());
    m_editSignImageView->setGeometry(m_scaleNameLabel->geometry().right() + 1 + 2, 25, 14, 14);

    m_bindingTimeLabel->setText(entry.value(QStringLiteral("created_at")).toString());

    const bool chosen =
        entry.value(QStringLiteral("mac")).toString() == UserDefaults::standard().stringForKey(QStringLiteral("allowedDevice"));
    const QImage icon = ImageLibrary::imageNamed(kScaleIcon);
    m_scaleSign->setImage(
        chosen ? ImageHelpers::imageWithLuminosityColor(icon, ThemeColor::gloablTextColor()) : icon);
    m_scaleSign->setProperty("chosen", chosen);
}

void DeviceCell::deleteDevice()
{
    if (m_deviceDeleteDelegate)
        m_deviceDeleteDelegate->deleteDevice(indexPath());
}

void DeviceCell::midifyScaleName()
{
    // The answer reads the prompt's field; the prompt keeps the handler, so the handler holds
    // the prompt only weakly.
    auto prompt = std::make_shared<QPointer<AlertView>>();
    QPointer<DeviceCell> self(this);
    *prompt = new AlertView(QString(), QStringLiteral("取一个您喜欢的名称吧"), QStringLiteral("取消"),
                            {QStringLiteral("确定")}, [self, prompt](int buttonIndex) {
                                if (self && *prompt)
                                    self->renameAnswered(buttonIndex, (*prompt)->textField()->text());
                            });
    (*prompt)->setInputStyle(AlertView::InputStyle::PlainText);
    (*prompt)->textField()->setMaximumLength(maximumNameLength);
    m_renamePrompt = *prompt;
    (*prompt)->show();
}

QLineEdit* DeviceCell::nameField() const
{
    return m_renamePrompt ? m_renamePrompt->textField() : nullptr;
}

void DeviceCell::renameAnswered(int buttonIndex, const QString& name)
{
    if (buttonIndex == 1 && m_deviceDeleteDelegate)
        m_deviceDeleteDelegate->modifyScaleName(indexPath(), name);
}
