#pragma once

#include "platform/kit/IndexPath.h"

#include <QPointer>
#include <QWidget>

class QLabel;

class TableView;

// A row of a table: a text, a detail text, an image and an accessory, or any widgets placed on
// contentView(). A cell with a reuse identifier is kept by its table when it scrolls out of view
// and handed out again for another row; prepareForReuse() then clears what was row-specific.
class TableViewCell : public QWidget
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

    QWidget* contentView() const { return m_content; }
    QLabel* textLabel() const { return m_text; }
    QLabel* detailTextLabel() const { return m_detail; }
    QLabel* imageView() const { return m_image; }
    Accessory accessoryType() const { return m_accessory; }
    void setAccessoryType(Accessory accessory);
    void setSelectable(bool selectable) { m_selectable = selectable; }
    bool isSelectable() const { return m_selectable; }

    IndexPath indexPath() const { return m_indexPath; }

signals:
    void tapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TableView;
    void layoutLabels();

    QString m_reuseIdentifier;
    QPointer<TableView> m_table;
    bool m_selected = false;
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
