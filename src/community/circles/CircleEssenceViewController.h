#pragma once

#include "community/posts/PostListScreen.h"
#include "community/rules/Circle.h"

// "精华" of an institution circle's home: the circle's essence posts, from the cache at once and
// then from the server, each time it is shown until a page with posts came; a circle without
// essence says so each time it is asked. A tapped author opens with the circle named.
class CircleEssenceViewController : public PostListScreen
{
    Q_OBJECT
public:
    explicit CircleEssenceViewController(QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle) { m_circle = circle; }
    const QString& listCategory() const { return m_listCategory; }
    void setListCategory(const QString& category) { m_listCategory = category; }

    void checkUserInfoWithUser(const User& user) override;

protected:
    PostListKind listKind() const override;
    void setNavigationbarItem() override {}

private:
    Circle m_circle;
    QString m_listCategory;
};
