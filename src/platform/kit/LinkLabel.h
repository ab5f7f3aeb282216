#pragma once

#include "platform/kit/TextLink.h"
#include "platform/kit/TouchCancellable.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <optional>

class QTimer;

// A label for styled text with links, laid out by one QTextLayout that serves both measuring and
// drawing. Ranges count UTF-16 units. The text colour is the palette's window-text colour.
// Text may carry pictures: a character (normally U+FFFC) given a picture is drawn as that
// picture. With a line limit, the last shown line ends in "…" when the text goes on.
// Taps report the link under the finger (linkTapped) or the label itself (tapped); a press held
// for half a second reports a long press instead.
class LinkLabel : public QWidget, public TouchCancellable
{
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    ~LinkLabel() override;

    QString text() const { return m_text; }
    // Plain words; clears styles, links and pictures.
    void setText(const QString& text);

    // Styles of ranges, laid over each other in the order given; ranges past the end are cut.
    void addColor(const QColor& color, int location, int length);
    void addFont(const QFont& font, int location, int length);
    void clearStyles();

    void addLink(const QUrl& url, int location, int length);
    // A link with a data value, drawn in its own colour (the link colour when invalid) and
    // underlined when asked.
    void addLink(const TextLink& link, const QColor& color = QColor(), bool underline = false);
    // Links added by hand and, when detection is on, the web addresses found in the text.
    QList<TextLink> links() const;
    bool detectsWebAddresses() const { return m_detects; }
    void setDetectsWebAddresses(bool detects);
    QColor linkColor() const { return m_linkColor; }
    void setLinkColor(const QColor& color);

    // The character at `location` is drawn as `picture`, `size` points large, centred on its
    // line.
    void setInlineImage(int location, const QImage& picture, const QSizeF& size);
    // Appends a picture to the text; a tap on it reports a one-character link with `data` when
    // the data is valid.
    void appendImage(const QImage& picture, const QSizeF& size, const QVariant& data = QVariant());

    // Extra points between lines.
    qreal lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(qreal spacing);
    enum class LineBreakMode {
        CharacterWrap,     // lines break anywhere; a cut text simply stops
        TailTruncation,    // the last line ends in "…"
        MiddleTruncation   // the text's start and end with "…" between them
    };
    LineBreakMode lineBreakMode() const { return m_breakMode; }
    void setLineBreakMode(LineBreakMode mode);
    // 0 is no limit.
    int numberOfLines() const { return m_maxLines; }
    void setNumberOfLines(int lines);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // What is on screen: the text as cut to the line limit (ending in "…" when cut).
    QString displayedText() const;
    bool isTruncated() const;
    int lineCount() const;
    // The size the text takes at a width (the line limit applies).
    QSize sizeThatFits(int width) const;
    // The size plain `text` takes at `width` in a label of that font without a line limit, as a
    // row measures a label before it is made. Main thread only.
    static QSize sizeThatFits(const QString& text, const QFont& font, int width);
    // The index of the character under a point, or -1 off the text.
    int characterIndexAt(const QPointF& point) const;
    std::optional<TextLink> linkAt(const QPointF& point) const;
    // Where a character of the text is drawn (null when it is cut away), for tests and for
    // placing a menu by a link.
    QRectF characterRect(int textIndex) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static constexpr int longPressMilliseconds = 500;

signals:
    void tapped();
    void linkTapped(const TextLink& link);
    void longPressed(int characterIndex);
    void linkLongPressed(const TextLink& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchCancelled() override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Style {
        int location;
        int length;
        std::optional<QColor> color;
        std::optional<QFont> font;
        bool underline = false;
    };
    struct Picture {
        QImage image;
        QSizeF size;
    };
    struct Layout;

    void invalidate();
    const Layout& layoutFor(int width) const;
    std::unique_ptr<Layout> buildLayout(const QString& shown, int width, int ellipsisAt = -1,
                                        int tailStart = 0) const;
    std::unique_ptr<Layout> truncated(const Layout& full, int width) const;
    // The index in the text of a character of the shown text, or -1 for the ellipsis.
    int textIndex(const Layout& layout, int shownIndex) const;
    QList<QTextLayout::FormatRange> formatsFor(const Layout& layout) const;
    QTextCharFormat baseFormat() const;
    QPointF origin(const Layout& layout) const;

    QString m_text;
    QList<Style> m_styles;
    QList<TextLink> m_links;
    QList<Style> m_linkStyles;
    QHash<int, Picture> m_pictures;
    bool m_detects = false;
    QColor m_linkColor = QColor(0, 122, 255);
    qreal m_lineSpacing = 0;
    int m_maxLines = 0;
    LineBreakMode m_breakMode = LineBreakMode::TailTruncation;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;

    mutable std::unique_ptr<Layout> m_layout;
    std::optional<TextLink> m_pressedLink;
    QPointF m_pressPoint;
    bool m_pressActive = false;
    bool m_longPressFired = false;
    QTimer* m_longPressTimer;
};
