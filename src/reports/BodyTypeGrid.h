#pragma once

#include <QList>
#include <QWidget>

class Button;

// The nine body types of the deep assessment as a 3 x 3 grid of 82-point cells, fatter to the
// right and more muscular downwards; the measured type's cell is selected (theme colour, white
// title).
class BodyTypeGrid : public QWidget
{
    Q_OBJECT
public:
    BodyTypeGrid(const QRect& frame, QWidget* parent);

    // Selects the cell of the body type (1 to 9; any other number selects cell 0).
    void setBodyType(int bodyType);

    const QList<Button*>& cells() const { return m_cells; }

    static constexpr int cellSize = 82;

private:
    QList<Button*> m_cells;
};
