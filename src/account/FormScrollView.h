#pragma once

#include <QPoint>
#include <QWidget>

// A form's frame whose content can be slid up out of the keyboard's way: children go on
// contentView(), which moves by the content offset. A tap on the frame outside any control
// emits tapped().
class FormScrollView : public QWidget
{
    Q_OBJECT
public:
    explicit FormScrollView(QWidget* parent = nullptr);

    QWidget* contentView() const { return m_content; }
    QPoint contentOffset() const { return m_offset; }
    void setContentOffset(const QPoint& offset, int animationMilliseconds = 0);

signals:
    void tapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* m_content;
    QPoint m_offset;
};
