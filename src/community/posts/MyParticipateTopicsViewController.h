#pragma once

#include "community/posts/PostListScreen.h"

// The posts a user took part in: the second list of the user's topics. It keeps the container's
// navigation bar and stays open on an empty page.
class MyParticipateTopicsViewController : public PostListScreen
{
    Q_OBJECT
public:
    explicit MyParticipateTopicsViewController(QWidget* parent = nullptr);

    // Both set before the view loads.
    void setListCategory(const QString& category) { m_listCategory = category; }
    const QString& listCategory() const { return m_listCategory; }
    void setUserId(const QString& userId) { m_userId = userId; }
    const QString& userId() const { return m_userId; }

protected:
    PostListKind listKind() const override;
    void setNavigationbarItem() override {}

private:
    QString m_listCategory;
    QString m_userId;
};
