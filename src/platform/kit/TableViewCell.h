#pragma once

#include "platform/kit/IndexPath.h"
#include "platform/kit/PressHighlightDelay.h"
#include "platform/kit/TouchCancellable.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVariantAnimation;

class TableView;

// A row of a table: a text, a detail text, an image and an accessory, or any widgets placed on
// contentView(). A cell with a reuse identifier is kept by its table when it scrolls out of view
// and handed out again for another row; prepareForReuse() then clears what was row-specific, and
// the table lays the cell out again once its row has configured it.
// A finger resting on a selectable row highlights it (apart from the selection); a drag that
// takes the finger away puts the highlight off again.
class TableViewCell : public QWidget, public TouchCancellable
{
    Q_OBJECT
public:
    enum class Style { Default, Value1, Subtitle };
    enum class Accessory { None, DisclosureIndicator, Checkmark };

    explicit TableViewCell(Style style = Style::Default, QWidget* parent = nullptr);
    TableViewCell(Style style, const QString& reuseIdentifier, QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    virtual void prepareForReuse() {}
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // Puts the selection off in a short fade.
    void fadeOutSelection();
    // Pressed by a finger.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // How long a finger rests on a row before it shows as pressed; a drag starting sooner shows
    // nothing.
    static constexpr int highlightDelayMilliseconds = PressHighlightDelay::milliseconds;
    static constexpr int deselectFadeMilliseconds = 300;

    QWidget* contentView() const { return m_content; }
    QLabel* textLabel() const { return m_text; }
    QLabel* detailTextLabel() const { return m_detail; }
    QLabel* imageView() const { return m_image; }
    Accessory accessoryType() const { return m_accessory; }
    void setAccessoryType(Accessory accessory);
    void setSelectable(bool selectable) { m_selectable = selectable; }
    bool isSelectable() const { return m_selectable; }

    IndexPath indexPath() const { return m_indexPath; }

    void touchCancelled() override;

signals:
    void tapped();

protected:
    // Places the labels, the image and the content view; a subclass that places more calls this.
    virtual void layoutSubviews();
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TableView;
    void stopSelectionFade();

    QString m_reuseIdentifier;
    QPointer<TableView> m_table;
    bool m_selected = false;
    bool m_highlighted = false;
    PressHighlightDelay m_highlightDelay{this, [this] { setHighlighted(true); }};
    qreal m_fadingSelection = 0;  // what is left of a selection being put off
    QVariantAnimation* m_selectionFade = nullptr;
    bool m_separatorHidden = false;
    bool m_autoNamed = false;

    Style m_style;
    QWidget* m_content;
    QLabel* m_text;
    QLabel* m_detail;
    QLabel* m_image;
    Accessory m_accessory = Accessory::None;
    bool m_selectable = true;
    IndexPath m_indexPath;
};
