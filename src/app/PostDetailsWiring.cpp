#include "app/PostDetailsWiring.h"

#include "community/details/PostsDetailsViewController.h"
#include "community/details/ReleaseTopicViewController.h"
#include "ui/Destinations.h"

namespace PostDetailsWiring {

void install()
{
    Destinations::postsDetails.install([](const QVariantMap& post) {
        auto* details = new PostsDetailsViewController;
        details->setPosts(post);
        return details;
    });
    // A picture shared into a circle: the publish screen with the stored circles to choose from.
    Destinations::circlePublishPage.install([](const CirclePost& post) -> ViewController* {
        auto* publish = new ReleaseTopicViewController;
        publish->setCircle(post.circle);
        publish->setAllCircles(post.allCircles);
        QList<PhotoAsset> photos;
        for (const QImage& picture : post.selectedPhotos)
            photos.append(PhotoAsset{QString(), picture});
        publish->setSelectedPhotos(photos);
        publish->setReleaseTopicFrom(post.releaseTopicFrom);
        return publish;
    });
}

} // namespace PostDetailsWiring
