#pragma once

#include "platform/foundation/ChangeNotice.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// Posts the server said are gone: a post its author deleted stays in other people's lists until
// they are read again, and the server tells of it only when a request names the post, with the
// words "该话题已不存在！" under its general code for a malformed request. Whichever request
// heard that answer tells here, also when its screen was left before the answer, and so does a
// deletion its author made on this phone once the server agreed; every list that shows posts
// listens and drops the post's rows, and a list filled later (from its kept page) leaves them
// out. The last ids told are kept, for the app's run.
//
// The tellers are requests whose screens may be gone and the listeners are lists all over the
// app, so they meet at the one the app owns and installs at its start; until then nothing is
// kept and nobody hears.
class GonePosts : public QObject
{
    Q_OBJECT
public:
    explicit GonePosts(QObject* parent = nullptr);
    ~GonePosts() override;

    // Not owned; uninstalled as it goes.
    static void install(GonePosts* posts);
    static GonePosts* installed();

    // The server's words for a post that is gone, as a refused request hands them on.
    static const QString& goneText();
    static bool isGoneAnswer(const QString& failure);

    // A request naming `topicId` failed with `failure`: when that is the gone answer the post is
    // kept as gone and the lists are told. True when it was.
    static bool heard(const QString& topicId, const QString& failure);
    // The server agreed to delete the post for its author.
    static void deleted(const QString& topicId);
    static bool isGone(const QString& topicId);
    // `heard` runs after posts were told gone (posts told before it ran are heard once), while
    // `receiver` lives.
    static void listen(QObject* receiver, std::function<void()> heard);

private:
    void keep(const QString& topicId);

    QList<QString> m_ids;
    ChangeNotice m_notice;
};
