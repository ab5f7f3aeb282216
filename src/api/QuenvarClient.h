#pragma once

#include "api/ClientCompletionBlock.h"
#include "api/HttpSession.h"
#include "api/RequestTask.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <deque>
#include <memory>

struct MeasurementRow;

// The one client of the API server. Every endpoint operation is one call of a transport with its
// path, the parameters and the caller's completion; the transport adds the public parameters to
// the caller's own dictionary, sends the request and calls the completion on the main thread as a
// new task with the reply's "data" or an error whose domain is the text to show.
class ChangeNotice;

class QuenvarClient : public QObject
{
    Q_OBJECT
public:
    static QuenvarClient* sharedClient();
    static bool isReachable();

    // The API server's base address ("--api", QUENVAR_API_BASE); its path ends in "/api/".
    static QUrl baseUrl();
    static QString defaultBaseUrl();
    // The app's QQ app id ("--qq-app-id", QUENVAR_QQ_APP_ID), shared by the QQ client and QQ Health.
    static QString qqAppId();

    // Decodes a server message (backslash-u escapes and the other escapes of old-style property
    // lists, "\r\n" written out as text). A null QString in gives the network-failure text; a
    // message that cannot be decoded gives a null QString.
    static QString replaceUnicode(const QString& message);

    // Posted whenever the server answered a request (its envelope came, success or refusal): the
    // network reaches it, whatever the system said of the network meanwhile.
    static ChangeNotice& serverAnswered();

    std::shared_ptr<RequestTask> postWithUrl(const QString& path, QVariantMap& params, ClientCompletionBlock block);
    std::shared_ptr<RequestTask> getWithUrl(const QString& path, QVariantMap& params, ClientCompletionBlock block);
    std::shared_ptr<RequestTask> putWithUrl(const QString& path, QVariantMap& params, ClientCompletionBlock block);

    QVariantMap& AddPublicParamsForDictionary(QVariantMap& parameters);
    // Puts the interface version, app version and app id in front of a positional list.
    QVariantList& AddPublicParamsForArray(QVariantList& parameters);
    static QString getCurrentDeviceType();
    QString getCurrentLanguage() const;

    // Pretty-printed JSON of a dictionary or array of texts, numbers, dictionaries and arrays; a
    // null QString for anything else.
    QString ToJson(const QVariant& object) const;
    // Ten random capital letters and the current Unix time in whole seconds.
    QString getUUID() const;

    // Sign-up by phone number: multipart with the head image when "avatar_have_flag" is "1".
    void Register(const QVariantMap& params, ClientCompletionBlock block);
    // A family member becomes an account; multipart when the head-image file holds a picture.
    void RegisterBToA(const QVariantMap& params, ClientCompletionBlock block);
    // Sign-in; the completion receives "data"."user", and a refusal's code is the status code.
    void Load(const QVariantMap& params, ClientCompletionBlock block);

    // ---- Account, profile and relations ----
    // A `QVariantMap&` parameter is sent as it is and afterwards holds the public parameters; a
    // `const QVariantMap&` one is copied or read key by key and stays as it was.
    void LoadWithSession(QVariantMap& params, ClientCompletionBlock block);
    void GetNewPassword(const QVariantMap& params, ClientCompletionBlock block);
    void ForgetPassword(QVariantMap& params, ClientCompletionBlock block);
    // Multipart with the head image when the head-image file holds a picture. A record that lacks
    // one of the profile keys the server needs is refused without a request.
    void Upload_UserProfile(const QVariantMap& record, ClientCompletionBlock block);
    void UploadGoal(const QVariantMap& params, ClientCompletionBlock block);
    void DeleteFriendFromserver(const QVariantMap& params, ClientCompletionBlock block);
    // Changes the permissions of a relation; it never ends the relation.
    void ZazAzozuvs_purview_change(const QVariantMap& params, ClientCompletionBlock block);
    void DeleteBuserFromserver(const QVariantMap& params, ClientCompletionBlock block);
    void GetB_User(const QVariantMap& params, ClientCompletionBlock block);
    void sendAddRequest(QVariantMap& params, ClientCompletionBlock block);
    void acceptAddRequest(QVariantMap& params, ClientCompletionBlock block);
    void getSingleUserInfo(QVariantMap& params, ClientCompletionBlock block);

    // ---- Measurements ----
    // Replaces every record of `records` by the entry it is uploaded as. Each record keeps one
    // "uuid" from its first upload until the server has answered its id, so a retry after a lost
    // reply names the same measurement again. A record lacking a required key refuses the whole
    // list, which then stays as it was.
    void Upload_MeasurementData(QVariantList& records, ClientCompletionBlock block);
    // The same request for stored rows, each with the "category_type" of its "usertype";
    // `entries` becomes what the rows are uploaded as.
    void Upload_MeasurementData(const std::deque<MeasurementRow>& rows, QVariantList& entries,
                                ClientCompletionBlock block);
    // "last" "1" asks for the newest measurement, a "local_updated_at" time for the changes since
    // then, "0" for everything; always for the current user. Refused without a current user or
    // without either key.
    std::shared_ptr<RequestTask> GetMeasurement(const QVariantMap& params, ClientCompletionBlock block);
    std::shared_ptr<RequestTask> ValidHistoryMeasurement(const QVariantMap& params, ClientCompletionBlock block);
    std::shared_ptr<RequestTask> GetHistoryMeasurementNew(const QVariantMap& params, ClientCompletionBlock block);
    void DeleteHistory(const QVariantMap& params, ClientCompletionBlock block);
    void getSingleMeasurementData(QVariantMap& params, ClientCompletionBlock block);
    void NEW_Upload_MeasurementData(const QVariantMap& record, ClientCompletionBlock block);
    void NEW_GetMeasurement(const QVariantMap& params, ClientCompletionBlock block);
    std::shared_ptr<RequestTask> GetHistoryMeasurement(const QVariantMap& params, ClientCompletionBlock block);
    // The visitor's report by e-mail, from the visitor's record and measurement.
    void sendReportToVisitorWithUserInfo(const QVariantMap& visitor, const QVariantMap& measurement,
                                         const QString& email, ClientCompletionBlock block);
    static QVariantMap getParmasWithUserInfo(const QVariantMap& visitor, const QVariantMap& measurement,
                                             const QString& email);

    // ---- Mood diary, feedback, version, SMS and holiday pictures ----
    // `diaries` is written as the JSON field "json"; an object JSON cannot hold is refused.
    void uploadDiary(const QVariant& diaries, ClientCompletionBlock block);
    void updateDiary(const QVariant& diaries, ClientCompletionBlock block);
    void downloadAllMoodDiary(QVariantMap& params, ClientCompletionBlock block);
    void deleteDiary(QVariantMap& params, ClientCompletionBlock block);
    void Feedback(const QVariantMap& params, ClientCompletionBlock block);
    void GetNewVersion(const QVariantMap& ignored, ClientCompletionBlock block);
    void SendMessage(const QVariantMap& params, ClientCompletionBlock block);
    void saveMobComSms(QVariantMap& params, ClientCompletionBlock block);
    void updateHolidayImage(QVariantMap& params, ClientCompletionBlock block);
    // Downloads the holiday splash picture into "holiday.png" and records in the holiday record's
    // "file_url" the address it now holds, or "" when the download failed.
    void downImageWithSplash(const QString& url);

    // ---- Scale devices and QQ ----
    void saveDevice(QVariantMap& params, ClientCompletionBlock block);
    void deleteDevice(QVariantMap& params, ClientCompletionBlock block);
    void getScaleTypeWithMac(QVariantMap& params, ClientCompletionBlock block);
    // Multipart with the head image when "avatar_have_flag" is "1".
    void QQRegister(QVariantMap& params, ClientCompletionBlock block);
    void QQBindOrUnbind(QVariantMap& params, ClientCompletionBlock block);
    void bindPhone(QVariantMap& params, ClientCompletionBlock block);
    void SynchironizeDataToQQ(QVariantMap& params, ClientCompletionBlock block);

    // ---- 21-day plan ----
    // Each writes the stored session key into `params` ("" when the stored key is empty, removed
    // when there is none) before sending it.
    void twentyonePlans_getIsExecutingPlan(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_getPlanAndProfessionList(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_getHistoryPlansList(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_startPlan(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_canclePlan(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_getCurrentDayHasMeasuremented(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_uploadCurrentDayMeasurementData(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_getPlanStepReportData(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_updateOneDayPlanDetails(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_getTomorrowPlanDetails(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_finishPlan(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_shortCutInto(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_flashing(QVariantMap& params, ClientCompletionBlock block);
    void twentyonePlans_getCurrentUserFiveMeasurementData(QVariantMap& params, ClientCompletionBlock block);

protected:
    enum class Verb { Get, Post, Put };
    // What a success hands the completion: "data", or the whole reply when "data" is absent or
    // null (the transports); or "data" exactly as sent (the multipart road and its twins).
    enum class SuccessResult { DataOrWholeReply, DataUnchanged };

    // `cacheName` names the folder of this class's disk cache.
    explicit QuenvarClient(const QString& cacheName);

    std::shared_ptr<RequestTask> send(Verb verb, const QString& path, QVariantMap& params,
                                      SuccessResult success, ClientCompletionBlock block);
    // A multipart POST on a one-off session: the parameters (public ones added in place) as text
    // parts in key order, then the head image as the file part "avatar" when the file exists.
    static std::shared_ptr<RequestTask> sendMultipart(const QString& path, QVariantMap& params,
                                                      ClientCompletionBlock block);
    // A form request on the shared session whose reply `onReply` reads; failures go to `onFailure`.
    std::shared_ptr<RequestTask> sendForm(Verb verb, const QString& path, QVariantMap& params,
                                          HttpSession::AcceptedHandler onReply, HttpSession::FailureHandler onFailure);
    static HttpSession::FailureHandler failureTo(std::shared_ptr<const ClientCompletionBlock> block);
    // `sentKey`: the session key the request went with. A refusal that ends the session is reported
    // only for the session still signed in, never for one a later sign-in replaced.
    static void deliverEnvelope(const JsonReplyReader::Reply& reply, SuccessResult success,
                                const ClientCompletionBlock& block, const QString& sentKey);

private:
    void placeDiskCache();
    // The upload request of these entries; `keys` name their records' identifiers.
    void postMeasurementEntries(const QVariantList& entries, const QStringList& keys, ClientCompletionBlock block);

    QString m_cacheName;
    HttpSession* m_session;
};
