#pragma once

#include "ui/FacialView.h"

#include <QWidget>

class Button;
class FacialView;
class TextField;

// The message bar along the bottom of the chat: a hold-to-talk button, the text input (Return
// sends), the emoji button that swaps in the emoji panel, and the picture button. Its height
// grows by the panel's while the panel shows.
class ChatToolBar : public QWidget, private FacialViewDelegate
{
    Q_OBJECT
public:
    static constexpr int inputRowHeight = 46;
    static constexpr int panelHeight = 180;

    explicit ChatToolBar(QWidget* parent = nullptr);

    int barHeight() const { return inputRowHeight + (m_panelShown ? panelHeight : 0); }
    TextField* inputField() const { return m_input; }
    Button* recordButton() const { return m_record; }
    Button* faceButton() const { return m_face; }
    Button* pictureButton() const { return m_picture; }
    FacialView* facialView() const { return m_facial; }
    bool isPanelShown() const { return m_panelShown; }

    // Sends what the input holds (Return, or the panel's send key); the input is emptied.
    void sendInput();
    void hidePanel();
    // A recording touch that is under way ends without sending.
    void cancelTouchRecord();
    bool isRecording() const { return m_recording; }

signals:
    void sendText(const QString& text);
    void recordStarted();
    void recordCancelled();
    void recordFinished();
    void inputBeganEditing();
    void pictureButtonPressed();
    void heightChanged(int height);

private:
    void selectedFacialView(const QString& face) override;
    void deleteSelected(const QString&) override;
    void sendFace() override;
    void togglePanel();
    void setPanelShown(bool shown);
    void recordReleased(bool inside);
    bool eventFilter(QObject* watched, QEvent* event) override;

    Button* m_record;
    TextField* m_input;
    Button* m_face;
    Button* m_picture;
    FacialView* m_facial;
    bool m_panelShown = false;
    bool m_recording = false;
};
