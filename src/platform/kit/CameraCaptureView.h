#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>

class Button;
class CameraFeed;
class Label;

// The camera's screen, as the phone's camera picker shows it: the viewfinder above a bar with
// "取消" and the round shutter. A still replaces the viewfinder with the picture taken, in the
// same place, to be used ("使用照片") or taken again ("重拍"). Without a camera, or with one that
// stops, it says why and offers only "取消".
class CameraCaptureView : public QWidget
{
    Q_OBJECT
public:
    explicit CameraCaptureView(QWidget* parent = nullptr);
    ~CameraCaptureView() override;

    // Opens the camera of the current source (CameraSource) and shows its pictures.
    void start();

    Button* cancelButton() const { return m_cancel; }
    Button* shutterButton() const { return m_shutter; }
    Button* retakeButton() const { return m_retake; }
    Button* useButton() const { return m_use; }
    // The still on show, null while the viewfinder runs.
    QImage still() const { return m_still; }
    // Why there are no pictures, empty while there are.
    QString failure() const;
    bool hasFrame() const { return !m_frame.isNull(); }

signals:
    void photoChosen(const QImage& photo);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showFailure(const QString& reason);
    void showStill(const QImage& still);
    void retake();
    void layOut();
    QRect pictureRect() const;

    std::unique_ptr<CameraFeed> m_feed;
    QImage m_frame;
    QImage m_still;
    bool m_shutterPressed = false;
    Button* m_cancel = nullptr;
    Button* m_shutter = nullptr;
    Button* m_retake = nullptr;
    Button* m_use = nullptr;
    Label* m_failure = nullptr;
};
