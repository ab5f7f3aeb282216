#pragma once

#include "platform/kit/BackdropView.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/PickerView.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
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
// leave every value as it was. As an overlay (presentAsOverlay), a near-white cover over the
// whole window, bars included, holds the picker and the buttons where the screen places them,
// and nothing else answers a tap. The window's backdrop owns the sheet once shown; it deletes itself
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

    enum class Presentation {
        Card,   // rises from the bottom with a toolbar
        Overlay // covers the window, picker and buttons at given frames
    };

    // An overlay's button: a picture (under an optional title), or a title on a rounded plate.
    struct ButtonLook
    {
        QRect frame;
        QImage image;
        QString title;
        QColor background;
        QColor titleColor = Qt::white;
        int titlePixels = 17;
        int cornerRadius = 0;
    };

    // Frames in window coordinates. One picker frame per wheel, or one for the date picker; a
    // heading frame per wheel where the wheels have headings. A null cancel frame leaves the
    // overlay without cancel.
    struct OverlayLayout
    {
        QList<QRect> pickerFrames;
        QList<QRect> headingFrames;
        QRect headingBox;
        ButtonLook cancel;
        ButtonLook done;
    };

    PickerSheet(const QString& title, const QList<Wheel>& wheels);
    PickerSheet(const QString& title, DatePicker::Mode mode);

    // Without "取消" the sheet closes only through "确定"; a tap on the dim cover does nothing.
    void setCancellable(bool cancellable);
    bool isCancellable() const { return m_cancellable; }
    // The sheet closes when its owner (the screen it edits for) goes.
    void closesWith(QObject* owner);

    // Lays the sheet out as an overlay of the key window's size; call before show().
    void presentAsOverlay(const OverlayLayout& layout);
    Presentation presentation() const { return m_presentation; }
    static QColor overlayColor();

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
    static void applyButtonLook(Button* button, const ButtonLook& look);

    int numberOfComponents(PickerView*) override;
    int numberOfRows(PickerView*, int component) override;
    QString titleForRow(PickerView*, int row, int component) override;
    int widthForComponent(PickerView*, int component) override;
    int wheelOf(PickerView* picker) const { return int(m_pickers.indexOf(picker)); }

    QList<Wheel> m_wheels;
    QList<PickerView*> m_pickers;
    DatePicker* m_datePicker = nullptr;
    QWidget* m_toolbar = nullptr;
    QLabel* m_title = nullptr;
    QList<QLabel*> m_headings;
    Button* m_cancel = nullptr;
    Button* m_done = nullptr;
    QPointer<BackdropView> m_backdrop;
    bool m_cancellable = true;
    bool m_closing = false;
    Presentation m_presentation = Presentation::Card;
    bool m_hasOverlayCancel = true;
};
