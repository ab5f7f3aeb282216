#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

class Button;
class ImageView;
class QLabel;

// The "request failed" panel: a picture above a centred message and a "重新加载" button below
// it, all centred on the panel. A tap on the button reports reloadRequested.
class LoadFailureView : public QWidget
{
    Q_OBJECT
public:
    explicit LoadFailureView(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    void setTextFont(const QFont& messageFont, const QFont& buttonFont);

    QLabel* messageLabel() const { return m_message; }
    ImageView* pictureView() const { return m_picture; }
    Button* reloadButton() const { return m_reload; }

signals:
    void reloadRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Places the contents for the current size (a hidden panel hears of no resize until shown).
    void layoutContents();

private:

    QLabel* m_message;
    ImageView* m_picture;
    Button* m_reload;
};
