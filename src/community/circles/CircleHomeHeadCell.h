#pragma once

#include "community/rules/Circle.h"
#include "platform/kit/TableViewCell.h"

class ImageView;
class QLabel;

// The head row of a circle's feed: the circle's background picture, its head image, its name
// with its code, and its topic and member counts.
class CircleHomeHeadCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 180;

    explicit CircleHomeHeadCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    void setCircle(const Circle& circle);

    ImageView* backImageView() const { return m_backImageView; }
    ImageView* headImageView() const { return m_headImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* topicCountLabel() const { return m_topicCountLabel; }
    QLabel* memberCountLabel() const { return m_memberCountLabel; }

private:
    ImageView* m_backImageView;
    ImageView* m_headImageView;
    QLabel* m_nameLabel;
    QLabel* m_topicCountLabel;
    QLabel* m_memberCountLabel;
};
