#include "app/PostListWiring.h"

#include "community/posts/MyTopicsViewController.h"
#include "community/posts/PostsLabelText.h"
#include "community/posts/PostsListViewController.h"
#include "community/posts/ProductExperienceAreaListViewController.h"
#include "ui/Destinations.h"

namespace PostListWiring {

void install()
{
    PostsLayoutText::install(std::make_shared<PostsLabelText>());
    Destinations::postsList.install([](const QString& listCategory, const QString& viewId) {
        auto* list = new PostsListViewController;
        list->setListCategory(listCategory);
        list->setView_id(viewId);
        return list;
    });
    Destinations::myTopics.install([](const QString& userId) {
        auto* topics = new MyTopicsViewController;
        topics->setUserId(userId);
        return topics;
    });
    Destinations::productExperienceArea.install([](const QVariantMap& circle) {
        auto* board = new ProductExperienceAreaListViewController;
        board->setCircle(Circle(circle));
        return board;
    });
}

} // namespace PostListWiring
