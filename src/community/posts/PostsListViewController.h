#pragma once

#include "community/posts/PostListScreen.h"

// The community's general post list of one kind: friends' news, the collection, a user's, a
// circle's members' or essence posts. An empty page from the server says so under "温馨提示"
// and its button leaves the list.
class PostsListViewController : public PostListScreen
{
    Q_OBJECT
    Q_PROPERTY(QString listCategory READ listCategory WRITE setListCategory)
    Q_PROPERTY(QString view_id READ viewId WRITE setView_id)
public:
    explicit PostsListViewController(QWidget* parent = nullptr);

    // Set by the opener before the push; a null view id is none.
    const QString& listCategory() const { return m_listCategory; }
    void setListCategory(const QString& category) { m_listCategory = category; }
    const QString& viewId() const { return m_viewId; }
    void setView_id(const QString& viewId) { m_viewId = viewId; }

    void viewWillAppear(bool animated) override;

protected:
    PostListKind listKind() const override;
    bool removesUncollectedRows() const override;
    void showEmptyPage(PostList::Load load) override;

private:
    QString m_listCategory;
    QString m_viewId;
};
