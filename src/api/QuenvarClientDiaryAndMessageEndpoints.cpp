// Mood-diary, feedback, version, SMS-code and holiday-picture endpoints of the shared client.
#include "api/QuenvarClient.h"

#include "api/DeviceTokens.h"

#include "api/EndpointRefusal.h"
#include "api/HolidaySplashDownload.h"
#include "api/RequestParameters.h"
#include "api/StoredSessionKey.h"

namespace {

using RequestParameters::sessionKeyName;

} // namespace

namespace {

// New and edited diaries travel alike, as one JSON text.
void postDiaries(QuenvarClient& client, const QString& path, const QVariant& diaries, ClientCompletionBlock block)
{
    const QString json = client.ToJson(diaries);
    if (json.isNull()) {
        EndpointRefusal::refuse(block, QStringLiteral("日记内容有误，无法上传！"));
        return;
    }
    QVariantMap request{{QStringLiteral("json"), json}};
    StoredSessionKey::writeInto(request);
    client.postWithUrl(path, request, std::move(block));
}

} // namespace

void QuenvarClient::uploadDiary(const QVariant& diaries, ClientCompletionBlock block)
{
    postDiaries(*this, QStringLiteral("v5/diaries.json"), diaries, std::move(block));
}

void QuenvarClient::updateDiary(const QVariant& diaries, ClientCompletionBlock block)
{
    postDiaries(*this, QStringLiteral("v5/diaries/update_diary.json"), diaries, std::move(block));
}

void QuenvarClient::downloadAllMoodDiary(QVariantMap& params, ClientCompletionBlock block)
{
    StoredSessionKey::writeInto(params);
    putWithUrl(QStringLiteral("v5/diaries/list.json"), params, std::move(block));
}

void QuenvarClient::deleteDiary(QVariantMap& params, ClientCompletionBlock block)
{
    StoredSessionKey::writeInto(params);
    putWithUrl(QStringLiteral("v5/diaries/delete.json"), params, std::move(block));
}

void QuenvarClient::Feedback(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request;
    for (const QString& key : {QStringLiteral("content"), sessionKeyName}) {
        if (params.contains(key))
            request.insert(key, params.value(key));
    }
    postWithUrl(QStringLiteral("v5/feedbacks"), request, std::move(block));
}

void QuenvarClient::GetNewVersion(const QVariantMap&, ClientCompletionBlock block)
{
    QVariantMap request;
    getWithUrl(QStringLiteral("v5/apps/check_revision.json"), request, std::move(block));
}

void QuenvarClient::SendMessage(const QVariantMap& params, ClientCompletionBlock block)
{
    QVariantMap request = params;
    // A reset code asked by the owner's phone is counted against its token alone.
    if (request.value(QStringLiteral("send_type")).toString() == QLatin1String("0"))
        DeviceTokens::addTo(request, request.value(QStringLiteral("login")).toString());
    getWithUrl(QStringLiteral("v5/users/identifying_code.json"), request, std::move(block));
}

void QuenvarClient::saveMobComSms(QVariantMap& params, ClientCompletionBlock block)
{
    postWithUrl(QStringLiteral("v5/users/save_mob_com_sms.json"), params, std::move(block));
}

void QuenvarClient::updateHolidayImage(QVariantMap& params, ClientCompletionBlock block)
{
    getWithUrl(QStringLiteral("v5/commons/get_holiday_images.json"), params, std::move(block));
}

void QuenvarClient::downImageWithSplash(const QString& url)
{
    HolidaySplashDownload::start(url);
}
