#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/ScrollView.h"

#include <QColor>
#include <QImage>
#include <QList>

class PickerView;

class PickerViewDataSource : public KitDelegate
{
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponents(PickerView*) = 0;
    virtual int numberOfRows(PickerView*, int component) = 0;
};

class PickerViewDelegate : public KitDelegate
{
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView*, int row, int component) = 0;
    // Negative: the columns share the width equally.
    virtual int widthForComponent(PickerView*, int component) { return -1; }
    // Told when a column comes to rest on another row by the user's hand.
    virtual void didSelectRow(PickerView*, int row, int component) {}
    // A row's own text colour (invalid: the wheel's) and a picture beside its title (null: none).
    virtual QColor colorForRow(PickerView*, int row, int component) { return QColor(); }
    virtual QImage imageForRow(PickerView*, int row, int component) { return QImage(); }
};

// One turning column of a picker: its rows slide under the middle band and always come to rest
// with one row in the band (QScroller snap points).
class PickerColumn : public ScrollView
{
    Q_OBJECT
public:
    PickerColumn(PickerView* picker, int component);

    int selectedRow() const { return m_selected; }
    void selectRow(int row, bool animated);
    int rowCount() const { return m_rows; }
    void reload();
    // The row resting in the middle band for the current offset.
    int rowAtOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contentOffsetDidChange() override;

private:
    void cameToRest();
    qreal offsetForRow(int row) const;
    int bandTop() const;

    PickerView* m_picker;
    int m_component;
    int m_rows = 0;
    int m_selected = 0;
    qreal m_wheelDistance = 0;  // not yet a whole row
    int m_wheelTarget = -1;     // the row a wheel turn is heading for, until the column rests
};

// A wheel picker: columns ("components") of rows; each column turns on its own and snaps to a
// row. selectedRow()/selectRow() read and set the rows as the user sees them.
class PickerView : public QWidget
{
    Q_OBJECT
public:
    // The default height of a row; a picker may set its own.
    static constexpr int rowHeight = 36;

    explicit PickerView(QWidget* parent = nullptr);

    void setDataSource(PickerViewDataSource* dataSource) { m_dataSource = dataSource; }
    void setDelegate(PickerViewDelegate* delegate) { m_delegate = delegate; }

    void reloadAllComponents();
    void reloadComponent(int component);
    int numberOfComponents() const { return int(m_columns.size()); }
    int numberOfRows(int component) const;
    int selectedRow(int component) const;
    void selectRow(int row, int component, bool animated = false);
    QString titleForRow(int row, int component);
    QColor colorForRow(int row, int component);
    QImage imageForRow(int row, int component);
    // A row's picture: 22 x 22, its left edge at 200 of 320 points across the column.
    static QRect imageRectForRow(const QRect& rowRect);
    PickerColumn* column(int component) const { return m_columns.value(component); }

    int rowHeightPoints() const { return m_rowHeight; }
    void setRowHeight(int height);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PickerColumn;
    void layoutColumns();
    void columnCameToRest(int component, int row);

    DelegatePointer<PickerViewDataSource> m_dataSource;
    DelegatePointer<PickerViewDelegate> m_delegate;
    QList<PickerColumn*> m_columns;
    int m_rowHeight = rowHeight;
};
