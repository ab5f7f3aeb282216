#include "store/DBHealthExpert.h"

#include "platform/foundation/NumberText.h"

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
    save(paramsWithOutNullValue(HealthExpert(dic)));
}

void DBHealthExpert::updateHealthExpertInfo(const QVariantMap& dic)
{
    update(paramsWithOutNullValue(HealthExpert(dic)));
}

QList<HealthExpert> DBHealthExpert::getAllHealthExperts() const
{
    QList<HealthExpert> experts;
    experts.reserve(storedRowCount());
    const int userId = columnIndex(QStringLiteral("user_id"));
    const int accountName = columnIndex(QStringLiteral("account_name"));
    const int avatar = columnIndex(QStringLiteral("avatar"));
    const int categoryIco = columnIndex(QStringLiteral("category_ico"));
    const int usernameIm = columnIndex(QStringLiteral("username_im"));
    const int roleType = columnIndex(QStringLiteral("role_type"));
    const int starRating = columnIndex(QStringLiteral("star_rating"));
    readRows([&](const Row& row) {
        HealthExpert expert;
        expert.setUserId(text(row[userId]));
        expert.setAccountName(text(row[accountName]));
        expert.setAvatar(text(row[avatar]));
        expert.setCategoryIco(text(row[categoryIco]));
        expert.setUsernameIm(text(row[usernameIm]));
        expert.setRoleType(integer(row[roleType], 1));
        expert.setStarRating(decimal(row[starRating], 1));
        experts.append(std::move(expert));
    });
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
