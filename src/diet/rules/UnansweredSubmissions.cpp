#include "diet/rules/UnansweredSubmissions.h"

#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"

#include <QHash>
#include <QSet>

namespace {

const QString kKey = QStringLiteral("dietAndSportsUnansweredSubmissions");

QString note(UnansweredSubmissions::Kind kind, const QString& recordId)
{
    return (kind == UnansweredSubmissions::Kind::Sport ? QStringLiteral("sport:") : QStringLiteral("food:")) + recordId;
}

QString prefix(UnansweredSubmissions::Kind kind)
{
    return note(kind, QString());
}

QStringList allNotes()
{
    return UserDefaults::standard().objectForKey(kKey).toStringList();
}

// Submissions of this app still waiting for their answer.
QSet<QString>& running()
{
    static QSet<QString> notes;
    return notes;
}

} // namespace

void UnansweredSubmissions::store(const QStringList& notes)
{
    if (notes.isEmpty())
        UserDefaults::standard().removeObjectForKey(kKey);
    else
        UserDefaults::standard().setObject(notes, kKey);
    UserDefaults::standard().synchronize();
}

void UnansweredSubmissions::sent(Kind kind, const QString& recordId)
{
    if (recordId.isEmpty())
        return;
    const QString sentNote = note(kind, recordId);
    running().insert(sentNote);
    QStringList notes = allNotes();
    if (!notes.contains(sentNote))
        store(notes << sentNote);
}

void UnansweredSubmissions::answered(Kind kind, const QString& recordId)
{
    const QString answeredNote = note(kind, recordId);
    running().remove(answeredNote);
    QStringList notes = allNotes();
    if (notes.removeAll(answeredNote) > 0)
        store(notes);
}

void UnansweredSubmissions::failed(Kind kind, const QString& recordId)
{
    running().remove(note(kind, recordId));
}

QStringList UnansweredSubmissions::noted(Kind kind)
{
    QStringList ids;
    for (const QString& each : allNotes())
        if (each.startsWith(prefix(kind)))
            ids.append(each.mid(prefix(kind).size()));
    return ids;
}

bool UnansweredSubmissions::isRunning(Kind kind, const QString& recordId)
{
    return !recordId.isEmpty() && running().contains(note(kind, recordId));
}

void UnansweredSubmissions::settled(Kind kind)
{
    QStringList notes = allNotes();
    const qsizetype before = notes.size();
    notes.removeIf([kind](const QString& each) { return each.startsWith(prefix(kind)) && !running().contains(each); });
    if (notes.size() != before)
        store(notes);
}

QVariantList UnansweredSubmissions::markedAsTheServerLists(const QVariantList& phone, const QVariantList& server)
{
    QHash<QString, QVariantMap> submitted;
    for (const QVariant& value : server) {
        const QVariantMap record = value.toMap();
        const QString id = record.value(QStringLiteral("id")).toString();
        if (!id.isEmpty() && NumberText::intValue(record.value(QStringLiteral("upload_flag"))) != 0)
            submitted.insert(id, record);
    }
    QVariantList marked;
    for (const QVariant& value : phone) {
        QVariantMap record = value.toMap();
        const auto found = submitted.constFind(record.value(QStringLiteral("id")).toString());
        if (found != submitted.constEnd()) {
            record.insert(QStringLiteral("upload_flag"), QStringLiteral("1"));
            record.insert(QStringLiteral("check_status"), NumberText::integer(
                                                             NumberText::intValue(found->value(QStringLiteral("check_status")))));
        }
        marked.append(record);
    }
    return marked;
}
