#pragma once

#include "community/rules/Circle.h"
#include "platform/kit/TableViewCell.h"

class ImageView;
class QLabel;

// A row of the column community: the circle's round head, its name and its description under
// it, and the grey arrow.
class BBSMainTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;

    explicit BBSMainTableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle);

    ImageView* headView() const { return m_headView; }
    QLabel* title() const { return m_title; }
    QLabel* detailText() const { return m_detailText; }

protected:
    void layoutSubviews() override;

private:
    ImageView* m_headView;
    QLabel* m_title;
    QLabel* m_detailText;
    ImageView* m_arrow;
    Circle m_circle;
};
