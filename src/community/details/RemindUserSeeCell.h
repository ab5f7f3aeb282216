#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class ImageView;
class QLabel;

// One person of the remind picker: head image, name (greyed when not in the circle) and tick.
class RemindUserSeeCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit RemindUserSeeCell(QWidget* parent = nullptr);
    void setOnePserson(const QVariantMap& person);
    ImageView* avatar() const { return m_avatar; }

private:
    ImageView* m_avatar;
    QLabel* m_name;
    ImageView* m_tick;
};
