#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class QLabel;
class ScoreBarView;

// One user's review of a health expert: the reviewer's name, five stars and the review's text,
// cut at the row's 65 points.
class AddTheUserEvaluationTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 65;
    static inline const QString reuseIdentifier = QStringLiteral("AddTheUserEvaluationTableViewCell");

    explicit AddTheUserEvaluationTableViewCell(QWidget* parent = nullptr);

    // "account_name", "star_ratings" (0 to 10) and "content".
    void setReview(const QVariantMap& review);

    QLabel* nameLabel() const { return m_nameLabel; }
    ScoreBarView* star() const { return m_star; }
    QLabel* contentLabel() const { return m_contentLabel; }

private:
    QLabel* m_nameLabel;
    ScoreBarView* m_star;
    QLabel* m_contentLabel;
};
