#pragma once

#include <QRect>
#include <QString>
#include <QVariantMap>

class Circle;
class Friend;
class UnreadCounts;

// What one row of the my page shows, decided apart from the widgets.
struct MyListRow
{
    QString avatarUrl;         // loaded into the head portrait when set
    QString placeholderImage;  // while it loads
    QString defaultImage;      // the head portrait when there is no URL
    bool tintDefaultImage = false;
    QString typeMark;  // empty: no mark
    QString name;
    QRect nameFrame{60, 5, 200, 20};
    QString signature;
    QRect signatureFrame{76, 25, 230, 20};
    bool showsMe = false;
    QString badge;  // empty: hidden
};

// The rows of the three lists of the my page: the household (owner first, visitor last),
// friends and circles.
class MyListRowContent
{
public:
    enum Kind { Family = 0, Friends = 1, Circles = 3 };

    struct FamilyContext {
        int rowCount = 0;
        QString currentUserServerId;
        bool visitorMode = false;
    };

    static MyListRow familyRow(const QVariantMap& record, int row, const FamilyContext& context,
                               const UnreadCounts& unread);
    static MyListRow friendRow(const Friend& person, const UnreadCounts& unread);
    static MyListRow circleRow(const Circle& circle, const UnreadCounts& unread);

    // Only texts ending in "png" or "jpg", exactly so, are loaded as pictures.
    static bool isLoadableAvatar(const QString& avatar);
    // Friends and household members can be deleted; the owner, the visitor and circles cannot.
    static bool offersDelete(Kind kind, int row, int rowCount);

    // The visitor's entry at the end of the household list.
    static QVariantMap visitorEntry();
};
