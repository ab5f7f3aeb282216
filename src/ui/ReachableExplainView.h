#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class ImageView;

// The offline banner: a clear cover over the whole container with a picture that explains the
// missing network, sliding up from the bottom edge. A tap anywhere on it reports tapped().
class ReachableExplainView : public QWidget
{
    Q_OBJECT
public:
    explicit ReachableExplainView(QWidget* parent);

    ImageView* picture() const { return m_picture; }
    void slideIn();
    // Slides the picture back below the edge, then calls `done`.
    void slideOut(std::function<void()> done);

signals:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void slidePicture(int toY, std::function<void()> done);

    ImageView* m_picture;
};
