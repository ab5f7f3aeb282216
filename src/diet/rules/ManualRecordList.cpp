#include "diet/rules/ManualRecordList.h"

#include "api/QuenvarClientForDietAndSport.h"
#include "diet/rules/DiaryKinds.h"
#include "diet/rules/UnansweredSubmissions.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"

#include <algorithm>

namespace {

QString fetchedKey(ManualRecordList::Kind kind)
{
    return kind == ManualRecordList::Kind::Sport ? QStringLiteral("dietAndSportsHasRequestManuallyAddSportRecord")
                                                 : QStringLiteral("dietAndSportsHasRequestManuallyAddFoodRecord");
}

UnansweredSubmissions::Kind submissionKind(ManualRecordList::Kind kind)
{
    return kind == ManualRecordList::Kind::Sport ? UnansweredSubmissions::Kind::Sport : UnansweredSubmissions::Kind::Food;
}

bool isTicked(const QVariant& record)
{
    return NumberText::intValue(record.toMap().value(QStringLiteral("selected_flag"))) != 0;
}

QVariantMap withFlag(QVariantMap record, bool ticked)
{
    record.insert(QStringLiteral("selected_flag"), ticked ? QStringLiteral("1") : QStringLiteral("0"));
    return record;
}

} // namespace

ManualRecordList::Kind ManualRecordList::currentKind()
{
    return DiaryKinds::selectedTypeIsSport() ? Kind::Sport : Kind::Food;
}

std::shared_ptr<ManualRecordList> ManualRecordList::create(Kind kind)
{
    return std::shared_ptr<ManualRecordList>(new ManualRecordList(kind));
}

bool ManualRecordList::fetchedThisSignIn(Kind kind)
{
    return UserDefaults::standard().boolForKey(fetchedKey(kind));
}

bool ManualRecordList::loadFromFile()
{
    if (!fetchedThisSignIn(m_kind))
        return false;
    reloadFile();
    return true;
}

void ManualRecordList::reloadFile()
{
    m_records = m_kind == Kind::Sport ? QuenvarUserDefault::getDietAndSportsManuallyAddSportRecord()
                                      : QuenvarUserDefault::getDietAndSportsManuallyAddFoodRecord();
}

void ManualRecordList::writeFile() const
{
    if (m_kind == Kind::Sport)
        QuenvarUserDefault::saveDietAndSportsManuallyAddSportRecord(m_records);
    else
        QuenvarUserDefault::saveDietAndSportsManuallyAddFoodRecord(m_records);
}

bool ManualRecordList::stillSameSignIn(const QString& session) const
{
    return !session.isEmpty() && DBUser().getUserSession() == session;
}

void ManualRecordList::send(Request request, QVariantMap params, std::function<void(const QVariant& data)> onData,
                            Done done)
{
    const QString session = DBUser().getUserSession();
    params.insert(QStringLiteral("terminal_user_session_key"), session);
    m_busy = true;
    auto self = shared_from_this();
    sendTo(request, m_kind, params,
           [self, session, onData = std::move(onData), done = std::move(done)](const QVariant& data,
                                                                              const std::optional<ClientError>& error) {
               self->m_busy = false;
               if (!error && self->stillSameSignIn(session))
                   onData(data);
               if (done)
                   done(error);
           });
}

void ManualRecordList::sendTo(Request request, Kind kind, QVariantMap params, ClientCompletionBlock completion)
{
    QuenvarClientForDietAndSport* client = QuenvarClientForDietAndSport::sharedClient();
    const bool sport = kind == Kind::Sport;
    switch (request) {
    case Request::Fetch:
        sport ? client->dietAndSports_getManuallyAddSportRecord(params, std::move(completion))
              : client->dietAndSports_getManuallyAddFoodRecord(params, std::move(completion));
        return;
    case Request::Save:
        sport ? client->dietAndSports_saveOneManuallyAddSportRecord(params, std::move(completion))
              : client->dietAndSports_saveOneManuallyAddFoodRecord(params, std::move(completion));
        return;
    case Request::AddToDay:
        sport ? client->dietAndSports_addMutipleSport(params, std::move(completion))
              : client->dietAndSports_addMutipleFood(params, std::move(completion));
        return;
    case Request::Delete:
        sport ? client->dietAndSports_deleteSportHistoryRecord(params, std::move(completion))
              : client->dietAndSports_deleteFoodHistoryRecord(params, std::move(completion));
        return;
    case Request::ReviewState:
        client->dietANdSports_getUploadCheckStatus(params, std::move(completion));
        return;
    }
    // A technical domain: each screen answers it with its own failure text.
    completion(QVariant(), ClientError(QStringLiteral("UnknownManualRecordRequest"), -1));
}

void ManualRecordList::fetch(Done done)
{
    auto self = shared_from_this();
    send(Request::Fetch, {}, [self](const QVariant& data) {
        self->m_records = data.toMap().value(QStringLiteral("history_ary")).toList();
        self->writeFile();
        UserDefaults::standard().setBool(true, fetchedKey(self->m_kind));
        UserDefaults::standard().synchronize();
        UnansweredSubmissions::settled(submissionKind(self->m_kind));
    }, std::move(done));
}

bool ManualRecordList::hasUnansweredSubmissions() const
{
    return !UnansweredSubmissions::noted(submissionKind(m_kind)).isEmpty();
}

bool ManualRecordList::hasSubmissionOut(int row) const
{
    return UnansweredSubmissions::isRunning(submissionKind(m_kind), record(row).value(QStringLiteral("id")).toString());
}

void ManualRecordList::settleSubmissions(Done done)
{
    auto self = shared_from_this();
    send(Request::Fetch, {}, [self](const QVariant& data) {
        // The file, not the list in memory: a form may have written its answer meanwhile.
        self->reloadFile();
        self->m_records = UnansweredSubmissions::markedAsTheServerLists(
            self->m_records, data.toMap().value(QStringLiteral("history_ary")).toList());
        self->writeFile();
        UnansweredSubmissions::settled(submissionKind(self->m_kind));
    }, std::move(done));
}

void ManualRecordList::setTicked(int row, bool ticked)
{
    // Every change starts from the file: a submission form answered meanwhile wrote its record
    // there, and the whole list is written back.
    reloadFile();
    if (row < 0 || row >= m_records.size())
        return;
    m_records[row] = withFlag(m_records.at(row).toMap(), ticked);
    writeFile();
}

void ManualRecordList::clearTicks()
{
    reloadFile();
    for (QVariant& record : m_records)
        if (isTicked(record))
            record = withFlag(record.toMap(), false);
    writeFile();
}

QList<int> ManualRecordList::tickedRows() const
{
    QList<int> rows;
    for (int row = 0; row < m_records.size(); ++row)
        if (isTicked(m_records.at(row)))
            rows.append(row);
    return rows;
}

bool ManualRecordList::nameIsSendable(const QString& name)
{
    return !name.contains(QLatin1Char(','));
}

int ManualRecordList::firstRowNamed(const QString& name) const
{
    for (int row = 0; row < m_records.size(); ++row)
        if (m_records.at(row).toMap().value(QStringLiteral("name")).toString() == name)
            return row;
    return -1;
}

void ManualRecordList::save(const QString& name, int kcal, const QString& id, int row, Done done)
{
    QVariantMap sent{{"name", name}, {"code", DiaryKinds::requestCodeOfSelectedType()}, {"calorie", NumberText::integer(kcal)}};
    if (!id.isEmpty())
        sent.insert(QStringLiteral("id"), id);
    const QString key = m_kind == Kind::Sport ? QStringLiteral("sport_history_params") : QStringLiteral("food_history_params");
    const QString nestedKey = m_kind == Kind::Sport ? QStringLiteral("sport") : QStringLiteral("food");
    auto self = shared_from_this();
    // A change keeps its place by the record's id, whatever rows moved meanwhile.
    send(Request::Save, {{key, QVariantList{sent}}}, [self, sent, id, row, nestedKey](const QVariant& data) {
        const QString name = sent.value(QStringLiteral("name")).toString();
        const QString calorie = sent.value(QStringLiteral("calorie")).toString();
        self->reloadFile();
        if (id.isEmpty()) {
            const QVariantList ids = data.toMap().value(QStringLiteral("data_id_ary")).toList();
            const QVariantMap created{{"name", name},
                                      {"calorie", calorie},
                                      {"upload_flag", "0"},
                                      {"id", NumberText::integer(NumberText::intValue(ids.value(0)))},
                                      {"check_status", "0"},
                                      {"selected_flag", "1"}};
            self->m_records.prepend(created);
            for (int r = 1; r < self->m_records.size(); ++r) {
                if (self->m_records.at(r).toMap().value(QStringLiteral("name")).toString() == name) {
                    self->m_records.removeAt(r);
                    break;
                }
            }
        } else {
            int at = -1;
            for (int r = 0; r < self->m_records.size(); ++r)
                if (self->m_records.at(r).toMap().value(QStringLiteral("id")).toString() == id)
                    at = r;
            if (at < 0 && row >= 0 && row < self->m_records.size())
                at = row;
            if (at < 0)
                return;
            QVariantMap record = self->m_records.at(at).toMap();
            record.insert(QStringLiteral("name"), name);
            record.insert(QStringLiteral("calorie"), calorie);
            if (record.contains(nestedKey)) {
                QVariantMap nested = record.value(nestedKey).toMap();
                nested.insert(QStringLiteral("name"), name);
                record.insert(nestedKey, nested);
            }
            self->m_records[at] = record;
        }
        self->writeFile();
    }, std::move(done));
}

QVariantList ManualRecordList::dayEntries(const QVariantList& records, Kind kind, const QString& code)
{
    const QString idKey = kind == Kind::Sport ? QStringLiteral("sport_id") : QStringLiteral("food_id");
    QVariantList entries;
    for (const QVariant& value : records) {
        if (!isTicked(value))
            continue;
        const QVariantMap record = value.toMap();
        entries.append(QVariantMap{{"name", record.value(QStringLiteral("name"))},
                                   {"calorie", record.value(QStringLiteral("calorie"))},
                                   {"code", code},
                                   {idKey, "0"}});
    }
    return entries;
}

QVariantList ManualRecordList::withDataIds(QVariantList entries, const QVariantList& dataIds)
{
    // Only as far as the ids go: an entry without an id could never be changed or deleted.
    const int count = std::min<int>(entries.size(), dataIds.size());
    QVariantList handed;
    for (int i = 0; i < count; ++i) {
        QVariantMap entry = entries.at(i).toMap();
        entry.remove(QStringLiteral("code"));
        entry.insert(QStringLiteral("data_id"), NumberText::integer(NumberText::intValue(dataIds.at(i))));
        handed.append(entry);
    }
    return handed;
}

void ManualRecordList::addTickedToDay(const QString& dayRecordId,
                                      std::function<void(const QVariantList& entries)> handOn, Done done)
{
    const QVariantList entries = dayEntries(m_records, m_kind, DiaryKinds::requestCodeOfSelectedType());
    const QString key = m_kind == Kind::Sport ? QStringLiteral("sport_params") : QStringLiteral("food_params");
    send(Request::AddToDay,
         {{"food_sport_record_id", NumberText::integer(NumberText::intValue(dayRecordId))}, {key, entries}},
         [entries, handOn = std::move(handOn)](const QVariant& data) {
             handOn(withDataIds(entries, data.toMap().value(QStringLiteral("data_id_ary")).toList()));
         },
         std::move(done));
}

bool ManualRecordList::deleteTicked(Done done)
{
    QStringList names;
    for (int row : tickedRows())
        names.append(record(row).value(QStringLiteral("name")).toString());
    for (const QString& name : std::as_const(names))
        if (!nameIsSendable(name))
            return false;
    auto self = shared_from_this();
    // The reply removes the records it was sent for, by name: rows may have moved meanwhile.
    send(Request::Delete, {{"names", names.join(QLatin1Char(','))}}, [self, names](const QVariant&) {
        self->reloadFile();
        for (int r = self->m_records.size() - 1; r >= 0; --r)
            if (names.contains(self->m_records.at(r).toMap().value(QStringLiteral("name")).toString()))
                self->m_records.removeAt(r);
        self->writeFile();
    }, std::move(done));
    return true;
}

QString ManualRecordList::uploadType(const QVariantMap& record, Kind kind)
{
    if (kind == Kind::Sport)
        return QStringLiteral("sport");
    return NumberText::intValue(record.value(QStringLiteral("food_type"))) != 0 ? QStringLiteral("menu")
                                                                               : QStringLiteral("food");
}

void ManualRecordList::askReviewState(int row, std::function<void(const QVariantMap& state)> answer, Done done)
{
    const QVariantMap r = record(row);
    send(Request::ReviewState,
         {{"record_id", NumberText::integer(NumberText::intValue(r.value(QStringLiteral("id"))))},
          {"upload_type", uploadType(r, m_kind)}},
         [answer = std::move(answer)](const QVariant& data) { answer(data.toMap()); }, std::move(done));
}
