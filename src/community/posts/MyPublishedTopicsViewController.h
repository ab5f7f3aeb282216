#pragma once

#include "community/posts/PostListScreen.h"

// The posts a user published: the first list of the user's topics. Its rows carry the delete
// control, which asks "是否删除帖子？" before the post goes.
class MyPublishedTopicsViewController : public PostListScreen
{
    Q_OBJECT
public:
    explicit MyPublishedTopicsViewController(QWidget* parent = nullptr);

    void setListCategory(const QString& category) { m_listCategory = category; }
    const QString& listCategory() const { return m_listCategory; }
    void setUserId(const QString& userId) { m_userId = userId; }
    const QString& userId() const { return m_userId; }

    bool answersDel() const override { return true; }
    void del(const Row& frame) override;

protected:
    PostListKind listKind() const override;
    void setNavigationbarItem() override {}

private:
    QString m_listCategory;
    QString m_userId;
};
