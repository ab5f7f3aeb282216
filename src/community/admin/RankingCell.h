#pragma once

#include "community/rules/User.h"
#include "platform/kit/DelegatePointer.h"
#include "platform/kit/TableViewCell.h"

class Button;
class ImageView;
class QLabel;
class RankingCell;

class RankingCellDelegate : public KitDelegate
{
public:
    virtual ~RankingCellDelegate() = default;
    // The avatar was tapped; the user carries only the row's id.
    virtual void checkUserInfoWithUser(const User& user) = 0;
};

// A row of the compare game's ranking: the place (a medal for the first three), the avatar, the
// name and the ranked value.
class RankingCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;

    explicit RankingCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    void setRankingCellDelegate(RankingCellDelegate* delegate) { m_delegate = delegate; }
    void setRank(int rank);
    void setUserId(const QString& userId) { m_userId = userId; }

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* rankContentLabel() const { return m_rankContentLabel; }
    ImageView* avatarImageView() const { return m_avatarImageView; }
    QLabel* rankLabel() const { return m_rankLabel; }
    ImageView* medal() const { return m_medal; }
    Button* avatarButton() const { return m_avatarButton; }

protected:
    void layoutSubviews() override;

private:
    DelegatePointer<RankingCellDelegate> m_delegate;
    QString m_userId;
    QLabel* m_rankLabel;
    ImageView* m_medal;
    ImageView* m_avatarImageView;
    Button* m_avatarButton;
    QLabel* m_nameLabel;
    QLabel* m_rankContentLabel;
};
