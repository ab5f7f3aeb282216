#pragma once

#include "platform/kit/TableViewCell.h"

#include <QPointer>

class ImageView;
class QLabel;

// A small table row with a name label; its line picture is left for the owner to make.
class AttachedCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit AttachedCell(Style style = Style::Default, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_nameLabel; }
    ImageView* imageLine() const { return m_imageLine; }
    void setImageLine(ImageView* imageLine) { m_imageLine = imageLine; }

    void btnAction() {}

private:
    QLabel* m_nameLabel;
    QPointer<ImageView> m_imageLine;
};
