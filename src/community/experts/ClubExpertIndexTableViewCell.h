#pragma once

#include "community/rules/ExpertTopicPaging.h"
#include "platform/kit/TableViewCell.h"

class Button;
class ImageView;
class QLabel;

// The header row of an expert's topics: the card with its background picture, the round head
// picture, the name, the numbers of topics and fans, and the contact button.
class ClubExpertIndexTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 155;
    static inline const QString reuseIdentifier = QStringLiteral("ClubExpertIndexCell");

    explicit ClubExpertIndexTableViewCell(QWidget* parent = nullptr);
    // The defaults first, then what the first page gave.
    void setHeader(const ExpertTopicHeader& header);

    ImageView* backImageView() const { return m_backImageView; }
    ImageView* headPortraitImageView() const { return m_headPortraitImageView; }
    QLabel* clubExpertNameLabel() const { return m_clubExpertNameLabel; }
    QLabel* topicIconLabel() const { return m_topicIconLabel; }
    QLabel* memberIconLabel() const { return m_memberIconLabel; }
    Button* contactButton() const { return m_contactButton; }

private:
    ImageView* m_backImageView;
    ImageView* m_headPortraitImageView;
    QLabel* m_clubExpertNameLabel;
    QLabel* m_topicIconLabel;
    QLabel* m_memberIconLabel;
    Button* m_contactButton;
};
