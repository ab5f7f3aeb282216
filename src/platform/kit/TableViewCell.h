#pragma once

#include "platform/kit/IndexPath.h"

#include <QWidget>

class QLabel;

// A row of a table: a text, a detail text, an image and an accessory, or any widgets placed on
// contentView().
class TableViewCell : public QWidget
{
    Q_OBJECT
public:
    enum class Style { Default, Value1, Subtitle };
    enum class Accessory { None, DisclosureIndicator, Checkmark };

    explicit TableViewCell(Style style = Style::Default, QWidget* parent = nullptr);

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

    Style m_style;
    QWidget* m_content;
    QLabel* m_text;
    QLabel* m_detail;
    QLabel* m_image;
    Accessory m_accessory = Accessory::None;
    bool m_selectable = true;
    IndexPath m_indexPath;
};
