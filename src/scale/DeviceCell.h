#pragma once

#include "platform/kit/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

class AlertView;
class Button;
class DeviceCellDelagate;
class ImageView;
class QLabel;
class QLineEdit;

// One bound scale on the my-device page: its icon (tinted when it is the scale measured with),
// its name with a pen to rename it, when it was bound, and a button to unbind it.
class DeviceCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit DeviceCell(QWidget* parent = nullptr);

    QVariantMap oneDevice() const { return m_oneDevice; }
    void setOneDevice(const QVariantMap& entry);
    void setDeviceDeleteDelegate(DeviceCellDelagate* delegate) { m_deviceDeleteDelegate = delegate; }

    // The user's name for the scale, else "智能人体成分秤/" and its model name.
    static QString displayName(const QVariantMap& entry);
    // A new name holds at most this many UTF-16 units.
    static constexpr int maximumNameLength = 10;

    void deleteDevice();
    void midifyScaleName();

    ImageView* scaleSign() const { return m_scaleSign; }
    QLabel* scaleNameLabel() const { return m_scaleNameLabel; }
    Button* editSignImageView() const { return m_editSignImageView; }
    QLabel* bindingTimeLabel() const { return m_bindingTimeLabel; }
    // The rename prompt's field while the prompt shows.
    QLineEdit* nameField() const;

private:
    void renameAnswered(int buttonIndex, const QString& name);

    QVariantMap m_oneDevice;
    DeviceCellDelagate* m_deviceDeleteDelegate = nullptr;
    ImageView* m_scaleSign;
    QLabel* m_scaleNameLabel;
    Button* m_editSignImageView;
    QLabel* m_bindingTimeLabel;
    Button* m_deleteButton;
    QPointer<AlertView> m_renamePrompt;
};
