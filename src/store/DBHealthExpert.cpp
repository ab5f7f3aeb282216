#include "store/DBHealthExpert.h"

#include "platform/foundation/NumberText.h"
#include "store/QuenvarDB.h"

namespace {

const QStringList kExpertColumns{"user_id", "account_name", "avatar", "role_type", "category_ico", "star_rating",
                           "username_im"};


} // namespace

DBHealthExpert::DBHealthExpert() : RelationTable(QStringLiteral("HealthExpert"), QStringLiteral("user_id"), kExpertColumns) {}

QVariantList DBHealthExpert::paramsWithOutNullValue(const HealthExpert& e)
{
    return {e.userId(), e.accountName(), e.avatar(), NumberText::integer(e.roleType()), e.categoryIco(),
            NumberText::sixDecimals(e.starRating()), e.usernameIm()};
}

bool DBHealthExpert::checkExpertRepeatabilityWithExpertId(const QVariant& userId) const
{
    return exists(userId);
}

void DBHealthExpert::saveHealthExpertInfo(const QVariantMap& dic)
{
    const HealthExpert expert(dic);
    save(expert.userId(), paramsWithOutNullValue(expert));
}

void DBHealthExpert::updateHealthExpertInfo(const QVariantMap& dic)
{
    const HealthExpert expert(dic);
    update(expert.userId(), paramsWithOutNullValue(expert));
}

QList<HealthExpert> DBHealthExpert::getAllHealthExperts() const
{
    QList<HealthExpert> experts;
    for (const QVariantMap& row : rows()) {
        HealthExpert expert;
        expert.setUserId(QuenvarDB::valueToText(row.value(QStringLiteral("user_id"))));
        expert.setAccountName(QuenvarDB::valueToText(row.value(QStringLiteral("account_name"))));
        expert.setAvatar(QuenvarDB::valueToText(row.value(QStringLiteral("avatar"))));
        expert.setCategoryIco(QuenvarDB::valueToText(row.value(QStringLiteral("category_ico"))));
        expert.setUsernameIm(QuenvarDB::valueToText(row.value(QStringLiteral("username_im"))));
        expert.setRoleType(NumberText::intValue(QuenvarDB::valueToString1(row.value(QStringLiteral("role_type")))));
        expert.setStarRating(
            NumberText::floatValue(QuenvarDB::valueToString1(row.value(QStringLiteral("star_rating")))));
        experts.append(expert);
    }
    return experts;
}

void DBHealthExpert::deleteHealthExpertWithHealthExpertId(const QString& userId)
{
    remove(userId);
}

void DBHealthExpert::deleteHealthExpertWithArrayHealthExpertId(const QVariantList& experts)
{
    QSet<QString> kept;
    for (const QVariant& dic : experts)
        kept.insert(idKey(HealthExpert(dic.toMap()).userId()));
    prune(kept);
}
