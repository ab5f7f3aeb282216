#pragma once

#include "platform/kit/TableViewCell.h"

#include <QPointer>

#include "platform/kit/Button.h"
class ImageView;
class QLabel;

// A member's row in the member groups: his round head picture and name over a bottom line; the
// groups page puts its "会话" button in the row and keeps it as `talk`.
class MainCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;

    explicit MainCell(QWidget* parent = nullptr);

    ImageView* headerphoto() const { return m_headerphoto; }
    QLabel* nameLabel() const { return m_nameLabel; }
    ImageView* imageLine() const { return m_imageLine; }
    Button* talk() const { return m_talk; }
    // Replaces the row's earlier button.
    void setTalk(Button* talk);

protected:
    void layoutSubviews() override;

private:
    ImageView* m_headerphoto;
    QLabel* m_nameLabel;
    ImageView* m_imageLine;
    QPointer<Button> m_talk;
};
