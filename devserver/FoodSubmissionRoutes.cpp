#include "FoodSubmissionRoutes.h"

#include "FileStore.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

struct SubmissionCategory
{
    int id;
    const char* name;
};

const SubmissionCategory kSubmissionFoodCategories[] = {{1, "谷薯类"}, {2, "蔬菜类"}, {3, "水果类"}, {4, "肉蛋类"}, {5, "奶豆类"}, {6, "零食饮料"}};
const SubmissionCategory kSubmissionDishCategories[] = {{21, "家常菜"}, {22, "汤羹"}, {23, "主食"}, {24, "甜点"}};
const SubmissionCategory kSubmissionSportCategories[] = {{41, "有氧运动"}, {42, "无氧运动"}, {43, "球类运动"}, {44, "日常活动"}};

QString submissionCategoryKey(const QString& kind)
{
    if (kind == QLatin1String("food"))
        return QStringLiteral("food_category_id");
    if (kind == QLatin1String("menu"))
        return QStringLiteral("menu_category_id");
    return QStringLiteral("exercise_category_id");
}

bool isWholeNumberText(const QString& text)
{
    bool ok = false;
    text.toLongLong(&ok);
    return ok;
}

} // namespace

void FoodSubmissionRoutes::addRoutes(RouteTable& routes)
{
    const QString library = QStringLiteral("v5/foods_and_sports/");
    route(routes, "PUT", library + QStringLiteral("select_food_category.json"), &FoodSubmissionRoutes::foodCategories);
    route(routes, "PUT", library + QStringLiteral("select_menu_category.json"), &FoodSubmissionRoutes::dishCategories);
    route(routes, "PUT", library + QStringLiteral("select_exercise_category.json"), &FoodSubmissionRoutes::sportCategories);
    route(routes, "PUT", library + QStringLiteral("upload_food.json"), &FoodSubmissionRoutes::uploadFood);
    route(routes, "PUT", library + QStringLiteral("upload_menu.json"), &FoodSubmissionRoutes::uploadDish);
    route(routes, "PUT", library + QStringLiteral("upload_sport.json"), &FoodSubmissionRoutes::uploadSport);
    route(routes, "PUT", library + QStringLiteral("get_upload_check_status.json"), &FoodSubmissionRoutes::reviewState);
}

QJsonArray FoodSubmissionRoutes::categories(const QString& kind)
{
    QJsonArray list;
    auto add = [&list](const auto& table) {
        for (const SubmissionCategory& category : table)
            list.append(QJsonObject{{QStringLiteral("category_id"), category.id},
                                    {QStringLiteral("name"), QString::fromUtf8(category.name)}});
    };
    if (kind == QLatin1String("food"))
        add(kSubmissionFoodCategories);
    else if (kind == QLatin1String("menu"))
        add(kSubmissionDishCategories);
    else
        add(kSubmissionSportCategories);
    return list;
}

QJsonArray FoodSubmissionRoutes::bracketList(const ApiRequest& request, const QString& name)
{
    const QString prefix = name + QStringLiteral("[][");
    QJsonArray list;
    // Gathered in a sorted map and turned into JSON once: inserting each field into a JSON
    // object would move the keys after it every time.
    QVariantMap element;
    for (const auto& [field, value] : request.fields) {
        if (!field.startsWith(prefix) || !field.endsWith(QLatin1Char(']')))
            continue;
        const QString key = field.mid(prefix.size(), field.size() - prefix.size() - 1);
        if (element.contains(key)) {
            list.append(QJsonObject::fromVariantMap(element));
            element.clear();
        }
        element.insert(key, value);
    }
    if (!element.isEmpty())
        list.append(QJsonObject::fromVariantMap(element));
    return list;
}

ApiReply FoodSubmissionRoutes::categoryReply(const ApiRequest& request, const QString& kind, const QString& listKey)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    return ApiReply::success(QJsonObject{{listKey, categories(kind)}});
}

ApiReply FoodSubmissionRoutes::foodCategories(const ApiRequest& request)
{
    return categoryReply(request, QStringLiteral("food"), QStringLiteral("food_category"));
}

ApiReply FoodSubmissionRoutes::dishCategories(const ApiRequest& request)
{
    return categoryReply(request, QStringLiteral("menu"), QStringLiteral("menu_category"));
}

ApiReply FoodSubmissionRoutes::sportCategories(const ApiRequest& request)
{
    return categoryReply(request, QStringLiteral("sport"), QStringLiteral("exercise_category"));
}

ApiReply FoodSubmissionRoutes::uploadFood(const ApiRequest& request)
{
    return submit(request, QStringLiteral("food"));
}

ApiReply FoodSubmissionRoutes::uploadDish(const ApiRequest& request)
{
    return submit(request, QStringLiteral("menu"));
}

ApiReply FoodSubmissionRoutes::uploadSport(const ApiRequest& request)
{
    return submit(request, QStringLiteral("sport"));
}

ApiReply FoodSubmissionRoutes::submit(const ApiRequest& request, const QString& kind)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    const bool sport = kind == QLatin1String("sport");
    const QString historyKey = sport ? QStringLiteral("sport_history_id") : QStringLiteral("food_history_id");
    const QString category = submissionCategoryKey(kind);
    if (std::optional<ApiReply> refusal =
            missing(request, {historyKey, QStringLiteral("name"), category, QStringLiteral("per_calorie"),
                              QStringLiteral("description")}))
        return *refusal;

    const auto malformed = [this](const QString& why) {
        m_context.log.line(QStringLiteral("  refused: %1").arg(why));
        return ApiReply::refusal(ApiReply::MalformedRequest, RefusalText::malformed);
    };
    const qint64 historyId = request.value(historyKey).toLongLong();
    if (!isWholeNumberText(request.value(historyKey)) || historyId <= 0)
        return malformed(historyKey);
    const int categoryId = request.value(category).toInt();
    const QJsonArray offered = categories(kind);
    const bool known = std::any_of(offered.begin(), offered.end(), [categoryId](const QJsonValue& item) {
        return item.toObject().value(QStringLiteral("category_id")).toInt() == categoryId;
    });
    if (!known)
        return malformed(category);
    const QString heatText = request.value(QStringLiteral("per_calorie"));
    const qint64 heat = heatText.toLongLong();
    if (!isWholeNumberText(heatText) || heat <= 0 || heat > heatLimit)
        return malformed(QStringLiteral("per_calorie"));
    const QString picture = request.text(QStringLiteral("local_image"));
    if (!picture.isEmpty() && (!FileStore::isSafeKey(picture) || !m_context.files.load(picture)))
        return malformed(QStringLiteral("local_image"));

    // The first value of each plain field, gathered in a sorted map (see bracketList).
    QVariantMap fields;
    for (const auto& [field, value] : request.fields) {
        if (field.contains(QLatin1Char('[')) || field == QLatin1String("terminal_user_session_key") || fields.contains(field))
            continue;
        fields.insert(field, value);
    }
    QJsonObject entry = QJsonObject::fromVariantMap(fields);
    if (!sport) {
        entry.insert(QStringLiteral("nutrition"), bracketList(request, QStringLiteral("nutrition")));
        if (kind == QLatin1String("menu"))
            entry.insert(QStringLiteral("menu_materials"), bracketList(request, QStringLiteral("menu_materials")));
    }
    const QString entryText = QString::fromUtf8(QJsonDocument(entry).toJson(QJsonDocument::Compact));

    qint64 submissionId = 0;
    if (request.has(QStringLiteral("id"))) {
        // Only a submission of the same account, of the same library, may be replaced.
        submissionId = request.value(QStringLiteral("id")).toLongLong();
        const QVariantMap earlier = m_context.database.row(
            QStringLiteral("SELECT account_id, kind FROM library_submissions WHERE id = ?"), {submissionId});
        const QString earlierKind = earlier.value(QStringLiteral("kind")).toString();
        const bool sameLibrary = sport ? earlierKind == QLatin1String("sport") : earlierKind != QLatin1String("sport");
        if (earlier.isEmpty() || earlier.value(QStringLiteral("account_id")).toLongLong() != session.accountId
            || !sameLibrary)
            return ApiReply::refusal(ApiReply::Forbidden, RefusalText::forbidden);
    }
    // One submission of a record at a time: while one is under review or once one was accepted,
    // another (new or sent again under an earlier id) is refused and nothing is stored.
    const QVariantMap standing = m_context.database.row(
        QStringLiteral("SELECT check_status FROM library_submissions WHERE account_id = ? AND history_id = ?"
                       " AND (kind = 'sport') = ? ORDER BY id DESC LIMIT 1"),
        {session.accountId, historyId, sport ? 1 : 0});
    const int status = standing.value(QStringLiteral("check_status")).toInt();
    if (!standing.isEmpty() && status == kSubmissionUnderReview)
        return ApiReply::refusal(ApiReply::AlreadyTaken, QStringLiteral("该记录正在审核中，请勿重复上传！"));
    if (!standing.isEmpty() && status == kSubmissionAccepted)
        return ApiReply::refusal(ApiReply::AlreadyTaken, QStringLiteral("该记录已审核通过，无需再次上传！"));

    if (submissionId > 0) {
        if (!m_context.database.execute(
                QStringLiteral("UPDATE library_submissions SET kind = ?, history_id = ?, entry = ?, check_status = 1, check_demo = ''"
                               " WHERE id = ?"),
                {kind, historyId, entryText, submissionId}))
            return failed();
    } else {
        if (!m_context.database.execute(
                QStringLiteral("INSERT INTO library_submissions (account_id, kind, history_id, entry, created_at)"
                               " VALUES (?, ?, ?, ?, ?)"),
                {session.accountId, kind, historyId, entryText,
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}))
            return failed();
        submissionId = m_context.database.lastInsertId();
    }
    // The keeper reviews it by this number (--accept-submission, --refuse-submission).
    m_context.log.line(QStringLiteral("  %1 submission %2 under review").arg(kind).arg(submissionId));
    return ApiReply::success(QJsonObject{{QStringLiteral("id"), submissionId}});
}

ApiReply FoodSubmissionRoutes::reviewState(const ApiRequest& request)
{
    const Sessions::Check session = m_context.sessions.require(request);
    if (session.refusal)
        return *session.refusal;
    if (std::optional<ApiReply> refusal = missing(request, {QStringLiteral("record_id"), QStringLiteral("upload_type")}))
        return *refusal;
    const QString kind = request.value(QStringLiteral("upload_type"));
    const QString recordText = request.value(QStringLiteral("record_id"));
    if ((kind != QLatin1String("food") && kind != QLatin1String("menu") && kind != QLatin1String("sport"))
        || !isWholeNumberText(recordText))
        return ApiReply::malformed();
    // A manual food may have been sent as a food or as a dish; the food list asks by its present kind.
    const bool sport = kind == QLatin1String("sport");
    const QVariantMap submission = m_context.database.row(
        QStringLiteral("SELECT id, check_status, check_demo FROM library_submissions WHERE account_id = ? AND history_id = ?"
                       " AND (kind = 'sport') = ? ORDER BY id DESC LIMIT 1"),
        {session.accountId, recordText.toLongLong(), sport ? 1 : 0});
    if (submission.isEmpty())
        return ApiReply::refusal(ApiReply::NotFound, QStringLiteral("没有找到该记录的上传！"));
    const int status = submission.value(QStringLiteral("check_status")).toInt();
    QJsonObject state{{QStringLiteral("check_status"), status}};
    if (status == kSubmissionRefused) {
        state.insert(QStringLiteral("id"), submission.value(QStringLiteral("id")).toLongLong());
        state.insert(QStringLiteral("check_demo"), submission.value(QStringLiteral("check_demo")).toString());
    }
    return ApiReply::success(state);
}
