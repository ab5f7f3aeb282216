#pragma once

#include "platform/foundation/LossOwed.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

class ChangeNotice;

// The app's small state outside the database: one property-list file per name in Documents,
// read afresh and replaced whole on every call. A save with std::nullopt deletes the file; a
// read gives an empty container for a missing, unreadable or empty file. Main thread only.
// Further operations of this namespace: ServerRecordConverters.h, SignOutWipe.h,
// ChartSeriesCache.h and ChartSeriesMaintenance.h.
namespace QuenvarUserDefault {

using OptionalMap = std::optional<QVariantMap>;
using OptionalList = std::optional<QVariantList>;

// Files.
bool saveDictionaryToLoc(const QString& fileName, const OptionalMap& dictionary);
bool saveArrayToLoc(const QString& fileName, const OptionalList& array);
// Changes whenever a file of the store may have changed (a save, the wipe, a new home): readers
// that keep what they read compare it instead of reading the files again.
quint64 filesGeneration();
void filesChanged();
QVariantMap getDictionaryFromLoc(const QString& fileName);
QVariantList getArrayFromLoc(const QString& fileName);

// The current user ("currentUser"); the sign-in password in a record is not written.
void SaveCurrentUser(const OptionalMap& record);
void SaveCurrentUserInfo(const OptionalMap& record);
QVariantMap GetCurrentUser();
QVariantMap GetCurrentUserInfo();
// The current user's file as it is on the disk, for a thread that reads ahead of the start: a
// damaged file reads as nothing and stays where it is, for the start to find, tell of and take
// the account back (GetCurrentUser() sets it aside).
QVariantMap PeekCurrentUser();

// The visitor ("VistorUser", "VistorUserData"); deleting the visitor deletes its data too.
void SaveVistorUser(const OptionalMap& record);
QVariantMap GetVistorUser();
void SaveVistorData(const OptionalMap& record);
QVariantMap GetVistorData();

// Bound scales ("Allowed_macaddress"). A file found damaged is set aside and heard of: the list
// is owed a take-back from the server's account record (boundScalesLoss(), noted before the move).
// False, saving nothing, while the last read of the file failed (PropertyListFolder::save).
bool SaveMACAdress(const OptionalList& scales);
QVariantList GetMACAdress();
ChangeNotice& boundScalesSetAside();
LossOwed boundScalesLoss();

// The remote family list ("currentBUser").
void SaveBUser(const OptionalList& family);
QVariantList GetBUser();
void ClearBUser();

// The passcode record ("serverInfo"): a plain "password" is replaced by its salted hash.
void SaveServerInfo(const OptionalMap& record);
QVariantMap GetServerInfo();

void SaveManualEntryUserInfo(const OptionalMap& record);
QVariantMap GetManualEntryUserInfo();
void saveHolidayImageAndShowTime(const OptionalMap& record);
QVariantMap getHolidayImageAndShowTime();
void saveIsFirstLoginIn(const OptionalList& list);
QVariantList getIsFirstLoginIn();
void SaveNoticeList(const OptionalList& list);
QVariantList getNoticeList();
void saveDietAndSportsManuallyAddFoodRecord(const OptionalList& list);
QVariantList getDietAndSportsManuallyAddFoodRecord();
void saveDietAndSportsManuallyAddSportRecord(const OptionalList& list);
QVariantList getDietAndSportsManuallyAddSportRecord();
void SaveExperienceInfo(const OptionalMap& record);
QVariantMap GetExperienceInfo();
void Save500MACAddress(const OptionalList& list);
QVariantList Get500MACAddress();
void SaveMACAddressForKM72P(const OptionalList& list);
QVariantList GetMACAddressForKM72P();
void SaveSavedDataOnBaby(const OptionalList& list);
QVariantList GetSavedDataOnBaby();
void SaveSavedUserOnBaby(const OptionalList& list);
QVariantList GetSavedUserOnBaby();
void SaveChartUser(const OptionalMap& record);
QVariantMap GetChartUser();
void SaveWaitingForUploadInfo(const OptionalMap& record);
QVariantMap GetWaitingForUploadInfo();
void SaveLocalHistoryDataPlace(const OptionalMap& record);
QVariantMap GetLocalHistoryDataPlace();

// State questions.
bool NeedToLoad();
bool NeedToGetUserInfo();
bool NeedToGetB();
bool IsVistorInfo();
bool IsExperienceInfo();
bool IsFirstChart();
// The current user's "usertype"; a null QString when there is no current user.
QString getusertype();
bool passcodeExistsInKeychain();

// Utilities.
QString GetCurrentTime();
QString GetCurrentDate();
// The passcode record with "UploadDataTime" set to today, not saved; empty without a record.
QVariantMap SetServerInfo_UploadData();
QVariantMap SetServerInfo_ClearData();
void SaveBLEState(bool state);
bool GetBLEState();
void saveFlashFlag();
bool isMobileNumber(const QString& text);
QString hexStringFromString(const QString& text);
bool isNeedRotate(const QString& nameOrUrl);

} // namespace QuenvarUserDefault
