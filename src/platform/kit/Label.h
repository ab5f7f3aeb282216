#pragma once

#include "platform/kit/BoxLook.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <memory>

class QTextLayout;

// The app's label. Its text is plain, whoever wrote it: a screen that wants markup sets
// Qt::RichText for markup of its own making, with any text of a person or the server escaped into
// it (toHtmlEscaped); its tooltip is plain too. A line of plain text wider than the label ends in
// "…", right-to-left words too. Plain text is drawn where and as QLabel draws it, but from a text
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

    // The text as the label draws it: a line too wide for it ends in "…".
    QString shownText() const;

    // A box behind the text (a badge's fill, a frame); none by default.
    BoxLook boxLook() const { return m_box; }
    void setBoxLook(const BoxLook& look);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Lines;
    bool drawsNothing() const;
    bool keepsInk() const;
    // One or a few lines of plain text, as the label itself may draw them; `judged`: all but the
    // look for markup a kept layout was already judged by.
    bool isPlainLine(bool judged) const;
    bool drawsPlainLines() const;
    bool cutsRightToLeft() const;
    // The text with each line too wide for the label ended in "…".
    QString cutText() const;
    Lines& linesFor(const QFont& font, int dpi, const QSizeF& room);
    const Lines* keptLines() const;

    // The latest first.
    std::unique_ptr<Lines> m_lines[2];
    BoxLook m_box;
};
