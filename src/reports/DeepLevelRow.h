#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class Button;

// A row of level pictures of the deep assessment (the waist-hip shapes): a title at the left and
// one 40-point button per level, 50 points apart from x 80, each with its shape and a caption
// under it. Setting a level selects its button, which then shows its coloured disc.
class DeepLevelRow : public QWidget
{
    Q_OBJECT
public:
    // The frame is the row's 30-point line; the captions hang below it.
    DeepLevelRow(const QString& title, const QStringList& levels, const QRect& frame, QWidget* parent);

    // Selects the level's button; nothing for a level the row does not have. Nothing is deselected.
    void setLevel(int level);

    const QList<Button*>& levelButtons() const { return m_buttons; }

private:
    QList<Button*> m_buttons;
};
