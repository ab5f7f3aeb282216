#include "community/posts/PostsListViewController.h"

#include "platform/kit/AlertView.h"
#include "platform/kit/NavigationController.h"

#include <QPointer>

PostsListViewController::PostsListViewController(QWidget* parent) : PostListScreen(parent)
{
    setObjectName(QStringLiteral("PostsListViewController"));
}

PostListKind PostsListViewController::listKind() const
{
    return PostListKind::forCategory(m_listCategory, m_viewId);
}

bool PostsListViewController::removesUncollectedRows() const
{
    return m_listCategory == QLatin1String("my_collect");
}

void PostsListViewController::viewWillAppear(bool animated)
{
    PostListScreen::viewWillAppear(animated);
    if (list() && !list()->kind().title.isEmpty())
        setTitle(list()->kind().title);
}

void PostsListViewController::showEmptyPage(PostList::Load)
{
    QPointer<PostsListViewController> self(this);
    auto* alert = new AlertView(QStringLiteral("温馨提示"), list()->kind().emptyText, QStringLiteral("确定"), {},
                                [self](int) {
                                    if (self && self->navigationController())
                                        self->navigationController()->popViewController(true);
                                });
    alert->setObjectName(QStringLiteral("emptyListAlert"));
    alert->show();
}
