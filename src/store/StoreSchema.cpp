#include "store/StoreSchema.h"

const QString StoreSchema::databaseFileName = QStringLiteral("quenvar3.1.1.sqlite");
const QString StoreSchema::previousDatabaseFileName = QStringLiteral("quenvar.sqlite");

namespace {

QList<StoreSchema::Column> sameType(const QStringList& names, const QString& type)
{
    QList<StoreSchema::Column> columns;
    for (const QString& name : names)
        columns.append({name, type});
    return columns;
}

QList<StoreSchema::Table> makeTables()
{
    const QString v50 = QStringLiteral("VARCHAR(50)");
    const QString v100 = QStringLiteral("VARCHAR(100)");
    const QString v200 = QStringLiteral("VARCHAR(200)");

    StoreSchema::Table user{QStringLiteral("User"),
        {{"user_name", v50}, {"password", v50}, {"usertype", v50},
         {"terminal_user_session_key", QString()}, {"serverID", v200}, {"height", v50},
         {"rank", v50}, {"gender", v50}, {"birthday", v50}, {"nick_name", v50},
         {"avatar", v100}, {"email", v50}, {"phone", v50}, {"weight_goal", v50},
         {"weight_goal_date", v50}, {"infoServerid", v50}, {"account_name", v50},
         {"current_goal_weight", v50}, {"waistline", v50}, {"hip", v50}, {"qq_openid", v50},
         {"sign", v50}, {"remark", v50}, {"role_type", v50}, {"username_im", v50}}};

    StoreSchema::Table data{QStringLiteral("Data"),
        sameType({"userid", "weight", "valid", "user_serverID", "date", "bodyfat", "subfat",
                  "visfat", "water", "bmr", "bodyage", "muscle", "bmi", "bone", "serverID",
                  "score", "height", "gender", "birthday", "usertype", "scale_type", "waistline",
                  "hip", "resistance", "second_resistance", "sinew", "protein", "body_shape",
                  "fat_free_weight"},
                 v50)};

    StoreSchema::Table friends{QStringLiteral("Friend"),
        {{"user_id", v50}, {"user_name", v50}, {"account_name", v50}, {"avatar", v100},
         {"category_ico", v100}, {"birthday", v50}, {"height", v50}, {"email", v50},
         {"phone", v50}, {"gender", v50}, {"sign", v200}, {"remark", v50}, {"role_type", v50},
         {"waistline", v50}, {"hip", v50}, {"username_im", v50}}};

    StoreSchema::Table experts{QStringLiteral("HealthExpert"),
        {{"user_id", v50}, {"account_name", v50}, {"avatar", v100}, {"role_type", v50},
         {"category_ico", v100}, {"star_rating", v50}, {"username_im", v50}}};

    StoreSchema::Table circles{QStringLiteral("Circle"),
        {{"club_id", v50}, {"club_name", v50}, {"avatar", v100}, {"role_type", v50},
         {"club_type", v50}, {"category_ico", v100}, {"club_member_count", v50},
         {"club_code", v50}, {"username_im", v50}}};

    // What a measurement's save still owes once its row is stored (see DBSaveSteps).
    StoreSchema::Table saveSteps{QStringLiteral("SaveStep"),
        {{"data_id", QStringLiteral("INTEGER")}, {"step", QStringLiteral("TEXT")}, {"detail", QStringLiteral("TEXT")}}};

    return {user, data, friends, experts, circles, saveSteps};
}

} // namespace

QStringList StoreSchema::Table::columnNames() const
{
    QStringList names;
    for (const Column& column : columns)
        names.append(column.name);
    return names;
}

const QList<StoreSchema::Table>& StoreSchema::tables()
{
    static const QList<Table> all = makeTables();
    return all;
}

const StoreSchema::Table& StoreSchema::table(const QString& name)
{
    for (const Table& t : tables()) {
        if (t.name == name)
            return t;
    }
    static const Table none;
    return none;
}

QString StoreSchema::createStatement(const Table& table)
{
    QStringList items{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT  NOT NULL")};
    for (const Column& column : table.columns)
        items.append(column.declaredType.isEmpty() ? column.name
                                                   : column.name + u' ' + column.declaredType);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, items.join(QStringLiteral(", ")));
}

const QList<StoreSchema::Index>& StoreSchema::indexes()
{
    // Every save looks a person's measurement up by time first, and every row of a relation
    // download its person or circle by server id; without these each lookup scans the table.
    static const QList<Index> all{{QStringLiteral("Data_userid_date"), QStringLiteral("Data"), {"userid", "date"}},
                                  {QStringLiteral("User_serverID"), QStringLiteral("User"), {"serverID"}},
                                  {QStringLiteral("Friend_user_id"), QStringLiteral("Friend"), {"user_id"}},
                                  {QStringLiteral("HealthExpert_user_id"), QStringLiteral("HealthExpert"), {"user_id"}},
                                  {QStringLiteral("Circle_club_id"), QStringLiteral("Circle"), {"club_id"}}};
    return all;
}

QString StoreSchema::createStatement(const Index& index)
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
        .arg(index.name, index.table, index.columns.join(QStringLiteral(", ")));
}
