#pragma once

#include "support/SignedInScreenFixture.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ViewController;

// The shown widget of that name: a table keeps the rows it took off screen, names and all.
template <typename T>
T* shownNamed(QWidget* root, const QString& objectName)
{
    if (!root)
        return nullptr;
    for (T* widget : root->findChildren<T*>(objectName))
        if (widget->isVisibleTo(root))
            return widget;
    return nullptr;
}

// Post list screens in a real window on a scripted server: the owner (server id 1024,
// "owner_li") is signed in.
class PostsScreenFixture : public SignedInScreenFixture
{
protected:
    static inline const QString kListPath = QStringLiteral("/api/v5/healths/topic_list.json");
    static inline const QString kLikePath = QStringLiteral("/api/v5/healths/topic_like.json");
    static inline const QString kCollectPath = QStringLiteral("/api/v5/healths/topic_collect.json");
    static inline const QString kDeletePath = QStringLiteral("/api/v5/healths/topic_del.json");

    // A new window of the 480-point screen (back to 568 at the end of the test).
    void useSmallScreen();

    static QString field(const RecordedRequest& request, const QString& key);
    static bool hasField(const RecordedRequest& request, const QString& key);
    void answerList(const QVariantMap& data, int delayMilliseconds = 0);

    // With a post's details on top (opened after `answerDetails` of that post): a comment sent
    // there once the page has read the post, answered by the server only after the person has
    // gone back.
    void answerDetails(const QVariantMap& post);
    void commentOnTheDetailsAndLeaveBeforeTheAnswer(const QString& text, int reviewId);

    // A post as the server sends it.
    static QVariantMap topic(int index);
    static QVariantMap page(const QList<QVariantMap>& topics, int pageNumber = 1);
};
