#pragma once

#include "platform/kit/BackdropView.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/PickerView.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class Button;
class QLabel;

// A card that rises from the bottom of the window over a dim cover: a toolbar with "取消" on the
// left, a title in the middle and "确定" on the right, above a date picker or one or more value
// wheels. The owner hears the toolbar through the signals. "确定" leaves closing to the owner, so
// a choice it refuses keeps the sheet open; both are drawn in the theme's tint and follow a theme
// change while the sheet is open; "取消" and a tap on the dim cover close the sheet and
// leave every value as it was. The window's backdrop owns the sheet once shown; it deletes itself
// once closed, so hold it through a QPointer.
class PickerSheet : public QWidget, private PickerViewDataSource, private PickerViewDelegate
{
    Q_OBJECT
public:
    // A wheel of values with an optional fixed unit beside it and a heading above both.
    struct Wheel
    {
        QStringList rows;
        int selectedRow = 0;
        QString unit;
        QString heading;
        int valueWidth = 60;
        int unitWidth = 50;
    };

    PickerSheet(const QString& title, const QList<Wheel>& wheels);
    PickerSheet(const QString& title, DatePicker::Mode mode);

    // Without "取消" the sheet closes only through "确定"; a tap on the dim cover does nothing.
    void setCancellable(bool cancellable);
    bool isCancellable() const { return m_cancellable; }
    // The sheet closes when its owner (the screen it edits for) goes.
    void closesWith(QObject* owner);

    // Rises over the key window.
    void show();
    // Lowers the sheet away and deletes it.
    void dismiss();
    // On its way out: no longer answers its buttons.
    bool isClosing() const { return m_closing; }

    QString title() const;
    int wheelCount() const { return int(m_wheels.size()); }
    int selectedRow(int wheel) const;
    PickerView* wheelPicker(int wheel) const { return m_pickers.value(wheel); }
    DatePicker* datePicker() const { return m_datePicker; }
    Button* cancelButton() const { return m_cancel; }
    Button* doneButton() const { return m_done; }
    BackdropView* backdrop() const { return m_backdrop; }

    static constexpr int toolbarHeight = 44;
    static constexpr int headingHeight = 30;

signals:
    void doneTapped();
    void cancelled();
    // The sheet has gone, by whatever way.
    void closed();

private:
    explicit PickerSheet(const QString& title);
    void buildWheels();
    void cancelTapped();

    int numberOfComponents(PickerView*) override;
    int numberOfRows(PickerView*, int component) override;
    QString titleForRow(PickerView*, int row, int component) override;
    int widthForComponent(PickerView*, int component) override;
    int wheelOf(PickerView* picker) const { return int(m_pickers.indexOf(picker)); }

    QList<Wheel> m_wheels;
    QList<PickerView*> m_pickers;
    DatePicker* m_datePicker = nullptr;
    QLabel* m_title = nullptr;
    Button* m_cancel = nullptr;
    Button* m_done = nullptr;
    QPointer<BackdropView> m_backdrop;
    bool m_cancellable = true;
    bool m_closing = false;
};
