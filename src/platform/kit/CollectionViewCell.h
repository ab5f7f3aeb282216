#pragma once

#include "platform/kit/IndexPath.h"
#include "platform/kit/PressHighlightDelay.h"
#include "platform/kit/TouchCancellable.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class CollectionView;

// An item of a grid: any widgets placed on contentView(). A cell with a reuse identifier is kept
// by its grid when it scrolls out of view and handed out again for another item;
// prepareForReuse() then clears what was item-specific. A finger resting on the cell darkens it
// (apart from the selection); a drag that takes the finger away puts that off again.
class CollectionViewCell : public QWidget, public TouchCancellable
{
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    virtual void prepareForReuse() {}
    QWidget* contentView() const { return m_content; }
    IndexPath indexPath() const { return m_indexPath; }

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    // How long a finger rests on a cell before it shows as pressed; a drag starting sooner shows
    // nothing.
    static constexpr int highlightDelayMilliseconds = PressHighlightDelay::milliseconds;

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);

    void touchCancelled() override;

signals:
    void tapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class CollectionView;
    class PressShade;

    QString m_reuseIdentifier;
    QPointer<CollectionView> m_grid;
    IndexPath m_indexPath;
    QWidget* m_content;
    QWidget* m_shade;  // over the content while pressed or selected
    QColor m_background;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_autoNamed = false;
    PressHighlightDelay m_highlightDelay{this, [this] { setHighlighted(true); }};
};
