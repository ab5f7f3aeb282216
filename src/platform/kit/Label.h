#pragma once

#include "platform/kit/BoxLook.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <memory>

class QTextLayout;

// The app's label. A line of plain text wider than the label ends in "…". Plain text is drawn
// where and as QLabel draws it, but from a text
// layout kept between paints: a screen redraws its labels far more often than their text or font
// changes, and shaping the text again at every paint is most of a label's drawing. The last two
// texts are kept, as labels often go back and forth between two. The text of a label up to a
// screen wide and a few lines high, drawn alike a second time, is kept as its ink and copied
// after, where the copy has the pixels of drawing it (blending glyph by glyph costs more than the
// rest of the paint). Rich, wrapped, selectable, disabled or style-sheet text, and pictures, are
// left to QLabel.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);
    explicit Label(const QString& text, QWidget* parent = nullptr);
    ~Label() override;

    // A box behind the text (a badge's fill, a frame); none by default.
    BoxLook boxLook() const { return m_box; }
    void setBoxLook(const BoxLook& look);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Lines;
    bool drawsNothing() const;
    bool keepsInk() const;
    bool drawsPlainLines() const;
    Lines& linesFor(const QFont& font, int dpi, const QSizeF& room);
    const Lines* keptLines() const;

    // The latest first.
    std::unique_ptr<Lines> m_lines[2];
    BoxLook m_box;
};
