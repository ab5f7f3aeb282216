#include "community/details/TopicRelease.h"

#include "api/CloudUploadRoad.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ServerChange.h"

void TopicRelease::start(QObject* screen, const TopicPublication& publication,
                         const QList<std::pair<int, QImage>>& missing, const Topic& topic, const Follower& follower,
                         std::function<void()> saved)
{
    auto* release = new TopicRelease(screen, publication, topic, follower, std::move(saved));
    if (missing.isEmpty())
        release->save();
    else
        release->upload(missing);
}

TopicRelease::TopicRelease(QObject* screen, const TopicPublication& publication, const Topic& topic,
                           const Follower& follower, std::function<void()> saved)
    : m_screen(screen), m_publication(publication), m_topic(topic), m_follower(follower), m_saved(std::move(saved)),
      m_road(new CloudUploadRoad(this))
{
}

void TopicRelease::upload(const QList<std::pair<int, QImage>>& missing)
{
    const int attempt = m_publication.attempt();
    m_unanswered = int(missing.size());
    m_road->uploadTopicPicturesOneByOne(
        missing,
        [this](int picture, double fraction) {
            if (m_screen)
                m_follower.progress(picture, fraction);
        },
        [this, attempt](int picture, const QString& key) {
            --m_unanswered;
            if (m_screen && !key.isEmpty())
                m_follower.pictureStored(picture, key);
            switch (m_publication.uploadFinished(attempt, picture, key)) {
            case TopicPublication::Upload::Failed:
                m_pictureFailed = true;
                break;
            case TopicPublication::Upload::AllUploaded:
                save();
                return;
            case TopicPublication::Upload::Ignored:
            case TopicPublication::Upload::Waiting:
                break;
            }
            // Ending now would drop the uploads still on their way, and with them their keys.
            if (m_pictureFailed && m_unanswered == 0)
                end(End::PictureFailed);
        },
        [this](const ClientError& error) {
            if (m_publication.isRunning())
                end(End::Failed, error);
        });
}

void TopicRelease::save()
{
    m_publication.startSaving();
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        end(End::Offline);
        return;
    }
    QVariantMap params = TopicPublication::saveParameters(m_topic.accountName, m_topic.userId, m_topic.clubId,
                                                          m_topic.content, m_publication.imageList(),
                                                          m_topic.remindedPeople);
    const ClientCompletionBlock done = ServerChange<bool>::completion(
        m_screen,
        [saved = m_saved](const QVariant&) {
            if (saved)
                saved();
            return true;
        },
        [follower = m_follower](const std::optional<bool>& kept, const std::optional<ClientError>& error) {
            follower.ended(kept ? End::Saved : End::Failed, error);
        });
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_save(
        params, [this, done](const QVariant& result, const std::optional<ClientError>& error) {
            m_publication.end();
            done(result, error);
            deleteLater();
        });
}

void TopicRelease::end(End end, const std::optional<ClientError>& error)
{
    m_publication.end();
    if (m_screen)
        m_follower.ended(end, error);
    deleteLater();
}
