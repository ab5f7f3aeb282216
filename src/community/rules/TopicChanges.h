#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

class ChangeNotice;
class Posts;

// Reviews the server accepted on posts, told to every list that shows posts: a review sent from a
// post's details or from another list reaches the rows of that post, also when the screen that
// sent it was left before the answer. The last reviews are kept for the lists to take in; a
// list takes in each review once, found by its "id" (a row read afresh from the server already
// holds it).
class TopicChanges
{
public:
    static ChangeNotice& notice();

    // `review` as the server would list it: a comment, or a reply whose "re_id" names the comment
    // heading its thread.
    static void reviewed(const QString& topicId, const QVariantMap& review);
    // Puts the kept reviews of the post's topic that it does not hold yet into it, with its count;
    // true when it changed.
    static bool takeIn(Posts& posts);
    // For the tests, which start each without any.
    static void forget();

private:
    struct Review {
        QString topicId;
        QVariantMap review;
    };
    static QList<Review>& kept();
};
