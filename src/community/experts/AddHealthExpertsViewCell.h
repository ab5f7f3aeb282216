#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class Button;
class ImageView;
class LinkLabel;
class QLabel;
class ScoreBarView;

// The row of a health-expert list: round head picture with a small round badge, the name, a
// six-star rating bar, "——来自 ... 机构" under the stars, the certificate and experience, and the
// two buttons "关注" and "详情". The list screens fill it, give the buttons their actions and
// choose the row's height; the row resets nothing itself.
class AddHealthExpertsViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString reuseIdentifier = QStringLiteral("AddHealthExpertsViewCell");

    explicit AddHealthExpertsViewCell(QWidget* parent = nullptr);

    ImageView* headPortraitImageView() const { return m_headPortraitImageView; }
    ImageView* headIndexImageView() const { return m_headIndexImageView; }
    QLabel* circleNameLabel() const { return m_circleNameLabel; }
    ScoreBarView* star() const { return m_star; }
    QLabel* popularNumLabel() const { return m_popularNumLabel; }
    LinkLabel* circleExplainLabel() const { return m_circleExplainLabel; }
    Button* addButton() const { return m_addButton; }
    Button* detailsButton() const { return m_detailsButton; }

    // Fills every part from an expert entry of an expert list ("avatar", "account_name",
    // "star_rating", "club_name", "certificate", "experience"), with the follow state given.
    void fillWithExpert(const QVariantMap& entry, bool following);
    // "取消关注" on grey while following, else "关注" on pink.
    void showFollowing(bool following);

    static QColor followColour();
    static QColor unfollowColour();

private:
    ImageView* m_headPortraitImageView;
    ImageView* m_headIndexImageView;
    QLabel* m_circleNameLabel;
    ScoreBarView* m_star;
    QLabel* m_popularNumLabel;
    Button* m_addButton;
    Button* m_detailsButton;
    LinkLabel* m_circleExplainLabel;
};
