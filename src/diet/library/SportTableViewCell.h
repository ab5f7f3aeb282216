#pragma once

#include "platform/kit/TableViewCell.h"

class ImageView;
class LinkLabel;

// A sport in a library list: its round picture, name and energy per reference duration.
class SportTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("SportTableViewCell"); }
    SportTableViewCell();

    ImageView* sportImageView() const { return m_sportImageView; }
    QLabel* sportNameLabel() const { return m_sportNameLabel; }
    LinkLabel* sportEnergyLabel() const { return m_sportEnergyLabel; }

private:
    ImageView* m_sportImageView;
    QLabel* m_sportNameLabel;
    LinkLabel* m_sportEnergyLabel;
};
