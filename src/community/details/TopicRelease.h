#pragma once

#include "api/ClientError.h"
#include "community/rules/TopicPublication.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <optional>
#include <utility>

class CloudUploadRoad;

// One "发送" of a new topic: the pictures still missing uploaded side by side, then the save. It
// belongs to no screen: leaving the release screen does not end it, its uploads finish and when
// the last succeeds the topic is still saved. A failed picture ends it only once every other
// picture has answered, so the keys that come are kept and the next "发送" uploads only what
// failed. It deletes itself at its end. The screen that started it follows it while it is
// there; once it is gone nothing is shown.
class TopicRelease : public QObject
{
    Q_OBJECT
public:
    // How the attempt ended; `error` is set for a failed request only.
    enum class End { Saved, PictureFailed, Offline, Failed };
    struct Topic {
        QString accountName;
        QString userId;
        QString clubId;
        QString content;
        QVariantList remindedPeople;
    };
    struct Follower {
        std::function<void(int picture, double fraction)> progress;
        // A picture's key, kept by the screen for a later "发送".
        std::function<void(int picture, const QString& key)> pictureStored;
        std::function<void(End end, const std::optional<ClientError>& error)> ended;
    };

    // `publication` has begun its attempt; `saved` runs once the server kept the topic, whether
    // or not `screen` is still there.
    static void start(QObject* screen, const TopicPublication& publication, const QList<std::pair<int, QImage>>& missing,
                      const Topic& topic, const Follower& follower, std::function<void()> saved);

private:
    TopicRelease(QObject* screen, const TopicPublication& publication, const Topic& topic, const Follower& follower,
                 std::function<void()> saved);

    void upload(const QList<std::pair<int, QImage>>& missing);
    void save();
    void end(End end, const std::optional<ClientError>& error = std::nullopt);

    QPointer<QObject> m_screen;
    TopicPublication m_publication;
    Topic m_topic;
    Follower m_follower;
    std::function<void()> m_saved;
    CloudUploadRoad* m_road;
    int m_unanswered = 0;
    bool m_pictureFailed = false;
};
