#pragma once

#include "system/SystemModel.h"
#include "platform/kit/TableViewCell.h"

class ImageView;
class QLabel;
class Switch;
class SystemListTableViewCellDelegate;

// Draws one menu row: the icon (tinted with the theme colour when the row asks), the title, and
// on the right the grey arrow or the push switch. The switch shows the stored "DoReceivePush"
// each time a model is set; its changes go to the delegate, which stores them.
class SystemListTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit SystemListTableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    const SystemModel& systemModel() const { return m_systemModel; }
    void setSystemModel(const SystemModel& model);

    SystemListTableViewCellDelegate* systemListTableViewCellDelegate() const { return m_delegate; }
    void setSystemListTableViewCellDelegate(SystemListTableViewCellDelegate* delegate) { m_delegate = delegate; }

    ImageView* iconView() const { return m_imageView; }
    QLabel* titleLabel() const { return m_title; }
    ImageView* arrow() const { return m_arrow; }
    Switch* reveivePushSwitch() const { return m_reveivePushSwitch; }

private:
    void addSubviews();
    void receivePush();

    ImageView* m_imageView = nullptr;
    QLabel* m_title = nullptr;
    ImageView* m_arrow = nullptr;
    Switch* m_reveivePushSwitch = nullptr;
    SystemModel m_systemModel;
    SystemListTableViewCellDelegate* m_delegate = nullptr;
};
