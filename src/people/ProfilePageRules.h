#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class Friend;

// How another user's profile page reads its inputs: whom it shows, under which id, which rows
// the permission entries give and which bar sits at its foot.
class ProfilePageRules
{
public:
    enum class Bar { None, LineOnly, Detection, AddFriend, Answer };
    enum class RowAction { NoPurview, MeasurementData, Topics, FocusOn, Nothing };

    struct EntryRow {
        QString flag;
        QString title;
        bool greyed = false;  // a closed entry
        RowAction action = RowAction::Nothing;
    };

    // A friend as the page reads him: his remark is his nick name, every value a text.
    static QVariantMap userInfoFromFriend(const Friend& person);
    // "serverID", except for a page of a person without relation that answers nothing or a
    // circle application, which reads "user_id".
    static QString shownUserId(const QString& type, int goType, const QVariantMap& userInfo);
    static Bar bar(const QString& type, int goType);
    static QString title(int goType);  // "个人资料", or "验证" on an answering page

    // One row per entry but "my_info", in list order.
    static QList<EntryRow> entryRows(const QVariantList& purview);
    // "%d岁" and "%dcm", each empty when the record leaves the value out: a request's sender
    // who opened no profile to the answerer, a birthday or height never given.
    static QString ageText(const QVariantMap& userInfo, const QDate& today);
    static QString heightText(const QVariantMap& userInfo);
    // A "my_info" entry with value 0 withholds the age, height and sex.
    static bool withholdsProfile(const QVariantList& purview);
};
