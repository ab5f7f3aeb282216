#include "app/PostDetailsWiring.h"

#include "community/details/PostsDetailsViewController.h"
#include "ui/Destinations.h"

namespace PostDetailsWiring {

void install()
{
    Destinations::postsDetails.install([](const QVariantMap& post) {
        auto* details = new PostsDetailsViewController;
        details->setPosts(post);
        return details;
    });
}

} // namespace PostDetailsWiring
