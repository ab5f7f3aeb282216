#pragma once

#include <QVariantList>
#include <QWidget>

#include <functional>

class Button;

// The bound-scale strip: a dimmed layer over the whole window and a white panel that slides up
// from the bottom of the screen with a slot per bound scale, the add slot, help and cancel.
class BoundScaleStripView : public QWidget
{
    Q_OBJECT
public:
    // `scales` is the bound-scale list; `selectedMac` the scale the link may connect to.
    BoundScaleStripView(const QVariantList& scales, const QString& selectedMac, QWidget* window);

    QWidget* panel() const { return m_panel; }
    // The slot of list entry i, or the add slot for i = the number of scales.
    Button* slot(int index) const;

    void slideUp();
    // Slides the panel down, then removes the layer; `started` runs as the slide begins.
    void close(std::function<void()> started, std::function<void()> finished);
    // At once, without the slide.
    void closeNow();

    std::function<void(int entryIndex)> onChooseScale;
    std::function<void()> onAddScale;
    std::function<void()> onHelp;
    std::function<void()> onCancel;

private:
    void slidePanelTo(int y, int milliseconds, std::function<void()> done);

    QWidget* m_panel = nullptr;
    QList<Button*> m_slots;
    bool m_closing = false;
};
