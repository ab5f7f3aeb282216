#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

// The compare game's three rankings of a circle's members: health score (a list per gender),
// consecutive measuring days and kicks received; the row texts, the user's place from a reply
// and the line that tells him where he stands.
namespace CompareRanking {

enum Tab { Health = 0, Diligence = 1, Care = 2 };

QString title(Tab tab);        // "健康排行", "勤劳排行", "关心排行"
QString requestFlag(Tab tab);  // "score", "measurement", "kicked"
// The row text of a ranked `value`: "86.0 分", "连续测量 12 天", "被踢 3 次".
QString content(Tab tab, const QVariant& value);

// Whether the user ranks in the shown list: the health lists only hold their own gender (1 men,
// 0 women; the switch on shows the women's).
bool isInRankings(Tab tab, int userGender, bool womenShown);

// The user's place after a reply, from `current`: the "my" place unless his value is 0, and his
// own flagged row wins while it is the last of the list. An empty list keeps `current`.
int placeFromReply(const QVariantMap& data, int current, bool inRankings);

// The rows of a reply, each with its "content" added.
QVariantList rowsFromReply(Tab tab, const QVariantMap& data);

// The own-rank line for current place `current` and last stored place `last`.
QString rankText(Tab tab, int current, int last, bool inRankings);

// The picture a row's avatar shows: the address when it names a png or jpg picture, else none
// (and the row shows the default head of its gender).
bool avatarIsPicture(const QString& avatar);
QString defaultHead(const QVariantMap& row);  // male only for a "gender" of 1

} // namespace CompareRanking
