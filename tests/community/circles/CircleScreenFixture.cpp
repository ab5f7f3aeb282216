#include "CircleScreenFixture.h"

void CircleScreenFixture::answer(const QString& path, const QVariant& data, int delayMilliseconds)
{
    SignedInScreenFixture::answer("GET", path, data, delayMilliseconds);
}

void CircleScreenFixture::answerPost(const QString& path, const QVariant& data, int delayMilliseconds)
{
    SignedInScreenFixture::answer("POST", path, data, delayMilliseconds);
}

void CircleScreenFixture::refuse(const QString& path, const QString& message, const QByteArray& verb, int code)
{
    SignedInScreenFixture::refuse(verb, path, message, code);
}

QVariantMap CircleScreenFixture::circleDic(int id, int clubType, int status, int purview, int members)
{
    return {{"club_id", id},
            {"club_name", QStringLiteral("圈子%1").arg(id)},
            {"club_code", QStringLiteral("C%1").arg(id)},
            {"club_type", clubType},
            {"club_status", status},
            {"club_purview", purview},
            {"member_count", members},
            {"avatar", ""},
            {"description", QStringLiteral("第%1个圈子：一起坚持，一起变好").arg(id)}};
}
