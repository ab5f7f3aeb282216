#pragma once

#include "chat/rules/ChatRow.h"

#include <QWidget>

class ImageView;
class LinkLabel;
class QLabel;

// The bubble of one message: a rounded box pointing at the head image, holding the text, the
// picture or film thumbnail, the voice clip's length, or the place's small map and address.
// Sent bubbles are green and stand on the right, received ones white on the left.
class ChatBubbleView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int textWidth = 190;
    static constexpr int padding = 10;

    explicit ChatBubbleView(QWidget* parent = nullptr);

    void setModel(const ChatRow& model);
    static QSize sizeFor(const ChatRow& model);

    LinkLabel* textLabel() const { return m_text; }
    ImageView* pictureView() const { return m_picture; }
    QLabel* detailLabel() const { return m_detail; }

signals:
    void tapped();
    void linkTapped(const QString& url);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    ChatRow m_model;
    LinkLabel* m_text;
    ImageView* m_picture;
    QLabel* m_detail;
};
