#include "store/QuenvarUserDefault.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/FileReading.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartPeriodRebuild.h"
#include "store/PasscodeRecord.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarDB.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <mutex>

namespace QuenvarUserDefault {

namespace {

const QString kCurrentUser = QStringLiteral("currentUser");
const QString kVisitor = QStringLiteral("VistorUser");
const QString kVisitorData = QStringLiteral("VistorUserData");
const QString kFamily = QStringLiteral("currentBUser");
const QString kPasscode = QStringLiteral("serverInfo");
const QString kExperience = QStringLiteral("ExperiencerUser");
const QString kChartUser = QStringLiteral("isFirstChart");
const QString kPassword = QStringLiteral("password");

// The sign-in password is not kept on the phone, in any file.
QVariantMap withoutPassword(QVariantMap record)
{
    if (record.contains(kPassword))
        record.insert(kPassword, QStringLiteral(""));
    return record;
}

OptionalMap withoutPassword(const OptionalMap& record)
{
    return record ? OptionalMap(withoutPassword(*record)) : std::nullopt;
}

OptionalList withoutPasswords(const OptionalList& list)
{
    if (!list)
        return std::nullopt;
    QVariantList cleaned;
    for (const QVariant& entry : *list)
        cleaned.append(entry.typeId() == QMetaType::QVariantMap ? QVariant(withoutPassword(entry.toMap())) : entry);
    return cleaned;
}

QString textOf(const QVariant& value)
{
    return value.isValid() && !NullMarker::is(value) ? NumberText::describe(value) : QString();
}

QVariantMap stampedPasscodeRecord()
{
    QVariantMap record = getDictionaryFromLoc(kPasscode);
    if (!record.isEmpty())
        record.insert(QStringLiteral("UploadDataTime"), GetCurrentDate());
    return record;
}

std::atomic<quint64>& generation()
{
    static std::atomic<quint64> count{0};
    return count;
}

} // namespace

quint64 filesGeneration()
{
    static std::once_flag resetHandlerInstalled;
    std::call_once(resetHandlerInstalled, [] { AppHome::addResetHandler([] { filesChanged(); }); });
    return generation().load();
}

void filesChanged()
{
    ++generation();
    PropertyListFolder::filesChangedBehindItsBack();
}

bool saveDictionaryToLoc(const QString& fileName, const OptionalMap& dictionary)
{
    ++generation();
    return PropertyListFolder::documents().save(fileName, dictionary ? std::optional<QVariant>(*dictionary)
                                                                     : std::nullopt);
}

bool saveArrayToLoc(const QString& fileName, const OptionalList& array)
{
    ++generation();
    return PropertyListFolder::documents().save(fileName, array ? std::optional<QVariant>(*array) : std::nullopt);
}

QVariantMap getDictionaryFromLoc(const QString& fileName)
{
    return PropertyListFolder::documents().readDictionary(fileName);
}

QVariantList getArrayFromLoc(const QString& fileName)
{
    return PropertyListFolder::documents().readArray(fileName);
}

void SaveCurrentUser(const OptionalMap& record)
{
    auto serverIdOf = [](const QVariantMap& user) { return NumberText::intValue(user.value(QStringLiteral("serverID"))); };
    const int before = serverIdOf(GetCurrentUser());
    saveDictionaryToLoc(kCurrentUser, withoutPassword(record));
    if (serverIdOf(record.value_or(QVariantMap())) != before)
        ChartPeriodRebuild::currentUserChanged();
}
void SaveCurrentUserInfo(const OptionalMap& record) { SaveCurrentUser(record); }
QVariantMap GetCurrentUser() { return getDictionaryFromLoc(kCurrentUser); }
QVariantMap GetCurrentUserInfo() { return GetCurrentUser(); }
QVariantMap PeekCurrentUser() { return PropertyList::read(PropertyListFolder::documents().filePath(kCurrentUser)).toMap(); }

void SaveVistorUser(const OptionalMap& record)
{
    saveDictionaryToLoc(kVisitor, record);
    if (!record)
        SaveVistorData(std::nullopt);
}
QVariantMap GetVistorUser() { return getDictionaryFromLoc(kVisitor); }
void SaveVistorData(const OptionalMap& record) { saveDictionaryToLoc(kVisitorData, record); }
QVariantMap GetVistorData() { return getDictionaryFromLoc(kVisitorData); }

bool SaveMACAdress(const OptionalList& scales)
{
    // Every list saved is one read and changed: one made while the file could not be read is not
    // saved over it (PropertyListFolder::save).
    return saveArrayToLoc(QStringLiteral("Allowed_macaddress"), scales);
}
QVariantList GetMACAdress()
{
    const QString name = QStringLiteral("Allowed_macaddress");
    const PropertyListFolder documents = PropertyListFolder::documents();
    const LossOwed lost(documents.filePath(name));
    FileReading::Found found = FileReading::Found::Absent;
    const QVariantList scales = documents.readArray(name, &found, [&lost] { lost.note(); });
    if (found == FileReading::Found::SetAside)
        boundScalesSetAside().post();
    return scales;
}

ChangeNotice& boundScalesSetAside()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

LossOwed boundScalesLoss()
{
    return LossOwed(PropertyListFolder::documents().filePath(QStringLiteral("Allowed_macaddress")));
}

void SaveBUser(const OptionalList& family) { saveArrayToLoc(kFamily, withoutPasswords(family)); }
QVariantList GetBUser() { return getArrayFromLoc(kFamily); }
void ClearBUser() { saveArrayToLoc(kFamily, std::nullopt); }

void SaveServerInfo(const OptionalMap& record)
{
    if (!record) {
        saveDictionaryToLoc(kPasscode, std::nullopt);
        return;
    }
    QVariantMap hashed = *record;
    const QVariant passcode = hashed.value(kPassword);
    if (passcode.typeId() == QMetaType::QString && !passcode.toString().isEmpty()
        && !PasscodeRecord::isHash(passcode.toString()))
        hashed.insert(kPassword, PasscodeRecord::hash(passcode.toString()));
    saveDictionaryToLoc(kPasscode, hashed);
}

QVariantMap GetServerInfo() { return getDictionaryFromLoc(kPasscode); }

void SaveManualEntryUserInfo(const OptionalMap& record)
{
    saveDictionaryToLoc(QStringLiteral("ManualEntryUserInfo"), withoutPassword(record));
}
QVariantMap GetManualEntryUserInfo() { return getDictionaryFromLoc(QStringLiteral("ManualEntryUserInfo")); }

void saveHolidayImageAndShowTime(const OptionalMap& record) { saveDictionaryToLoc(QStringLiteral("Default_HolidayDic"), record); }
QVariantMap getHolidayImageAndShowTime() { return getDictionaryFromLoc(QStringLiteral("Default_HolidayDic")); }
void saveIsFirstLoginIn(const OptionalList& list) { saveArrayToLoc(QStringLiteral("isFirstLoginIn"), list); }
QVariantList getIsFirstLoginIn() { return getArrayFromLoc(QStringLiteral("isFirstLoginIn")); }
void SaveNoticeList(const OptionalList& list) { saveArrayToLoc(QStringLiteral("NoticeList"), list); }
QVariantList getNoticeList() { return getArrayFromLoc(QStringLiteral("NoticeList")); }

void saveDietAndSportsManuallyAddFoodRecord(const OptionalList& list)
{
    saveArrayToLoc(QStringLiteral("dietAndSportsManuallyAddFoodRecord"), list);
}
QVariantList getDietAndSportsManuallyAddFoodRecord()
{
    return getArrayFromLoc(QStringLiteral("dietAndSportsManuallyAddFoodRecord"));
}
void saveDietAndSportsManuallyAddSportRecord(const OptionalList& list)
{
    saveArrayToLoc(QStringLiteral("dietAndSportsManuallyAddSportRecord"), list);
}
QVariantList getDietAndSportsManuallyAddSportRecord()
{
    return getArrayFromLoc(QStringLiteral("dietAndSportsManuallyAddSportRecord"));
}

void SaveExperienceInfo(const OptionalMap& record) { saveDictionaryToLoc(kExperience, record); }
QVariantMap GetExperienceInfo() { return getDictionaryFromLoc(kExperience); }
void Save500MACAddress(const OptionalList& list) { saveArrayToLoc(QStringLiteral("500MACAddress"), list); }
QVariantList Get500MACAddress() { return getArrayFromLoc(QStringLiteral("500MACAddress")); }
void SaveMACAddressForKM72P(const OptionalList& list) { saveArrayToLoc(QStringLiteral("MACAddressForKM72P"), list); }
QVariantList GetMACAddressForKM72P() { return getArrayFromLoc(QStringLiteral("MACAddressForKM72P")); }
void SaveSavedDataOnBaby(const OptionalList& list) { saveArrayToLoc(QStringLiteral("SavedAllDataOnBaby"), list); }
QVariantList GetSavedDataOnBaby() { return getArrayFromLoc(QStringLiteral("SavedAllDataOnBaby")); }
void SaveSavedUserOnBaby(const OptionalList& list) { saveArrayToLoc(QStringLiteral("SavedAllUserOnBaby"), list); }
QVariantList GetSavedUserOnBaby() { return getArrayFromLoc(QStringLiteral("SavedAllUserOnBaby")); }
void SaveChartUser(const OptionalMap& record) { saveDictionaryToLoc(kChartUser, record); }
QVariantMap GetChartUser() { return getDictionaryFromLoc(kChartUser); }
void SaveWaitingForUploadInfo(const OptionalMap& record) { saveDictionaryToLoc(QStringLiteral("WaitingForUploadInfo"), record); }
QVariantMap GetWaitingForUploadInfo() { return getDictionaryFromLoc(QStringLiteral("WaitingForUploadInfo")); }
void SaveLocalHistoryDataPlace(const OptionalMap& record) { saveDictionaryToLoc(QStringLiteral("Default_historyDataDic"), record); }
QVariantMap GetLocalHistoryDataPlace() { return getDictionaryFromLoc(QStringLiteral("Default_historyDataDic")); }

bool NeedToLoad()
{
    const QVariant id = GetCurrentUser().value(QStringLiteral("id"));
    return !id.isValid() || NullMarker::is(id) || NumberText::describe(id) == QLatin1String("0");
}

bool NeedToGetUserInfo()
{
    const QString birthday = textOf(GetCurrentUser().value(QStringLiteral("birthday")));
    return birthday.isEmpty() || birthday == QLatin1String("0");
}

bool NeedToGetB() { return GetBUser().isEmpty(); }
bool IsVistorInfo() { return !GetVistorUser().isEmpty(); }
bool IsExperienceInfo() { return !GetExperienceInfo().isEmpty(); }
bool IsFirstChart() { return GetChartUser().isEmpty(); }

QString getusertype()
{
    return textOf(GetCurrentUser().value(QStringLiteral("usertype")));
}

bool passcodeExistsInKeychain()
{
    const QVariant passcode = GetServerInfo().value(kPassword);
    return passcode.typeId() == QMetaType::QString && !passcode.toString().isEmpty();
}

QString GetCurrentTime() { return QuenvarDB::GetDate(); }
QString GetCurrentDate() { return QuenvarDB::GetDateOnlyDay(); }
QVariantMap SetServerInfo_UploadData() { return stampedPasscodeRecord(); }
QVariantMap SetServerInfo_ClearData() { return stampedPasscodeRecord(); }

void SaveBLEState(bool state)
{
    UserDefaults::standard().setBool(state, QStringLiteral("bleState"));
    UserDefaults::standard().synchronize();
}

bool GetBLEState()
{
    return UserDefaults::standard().boolForKey(QStringLiteral("bleState"));
}

void saveFlashFlag()
{
    const QString key = QStringLiteral("currentDayHasUploadedMeasurementDate");
    const QString today = QuenvarDB::GetDateOnlyDay();
    if (UserDefaults::standard().stringForKey(key) != today) {
        UserDefaults::standard().setObject(today, key);
        UserDefaults::standard().synchronize();
    }
}

bool isMobileNumber(const QString& text)
{
    return text.startsWith(u'1') && text.size() == 11;
}

QString hexStringFromString(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toHex());
}

bool isNeedRotate(const QString& nameOrUrl)
{
    if (!nameOrUrl.endsWith(QLatin1String("jpg")))
        return false;
    if (nameOrUrl.startsWith(QLatin1String("http")))
        return true;
    // Only a plain file name inside Documents, holding a JPEG picture.
    if (nameOrUrl.contains(u'/') || nameOrUrl == QLatin1String(".."))
        return false;
    QFile file(PropertyListFolder::documents().filePath(nameOrUrl));
    return file.open(QIODevice::ReadOnly) && file.read(3) == QByteArray("\xFF\xD8\xFF", 3);
}

} // namespace QuenvarUserDefault
