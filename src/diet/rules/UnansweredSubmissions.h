#pragma once

#include "diet/rules/ManualRecordWriteBack.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// Manual records sent to the library whose answer has not reached the record yet. A note is
// written before a submission leaves and dropped once its answer is written into the record; a
// note still there at the next opening of the list (the app ended before the answer, or the
// connection was lost) means the list asks the server which of its records were submitted.
// The notes live in user defaults ("dietAndSportsUnansweredSubmissions"), so the sign-out wipe
// takes them too.
class UnansweredSubmissions
{
public:
    using Kind = ManualRecordWriteBack::Kind;

    // Noted, and running in this app until `answered` or `failed`; a record without an id is not.
    static void sent(Kind kind, const QString& recordId);
    // Its answer is in the record: the note goes.
    static void answered(Kind kind, const QString& recordId);
    // No answer in this app: the note stays for the server's list to settle.
    static void failed(Kind kind, const QString& recordId);

    static QStringList noted(Kind kind);
    // Sent by this app and its answer not in yet.
    static bool isRunning(Kind kind, const QString& recordId);
    // The server's list was read: every note of the kind goes, but those still running here.
    static void settled(Kind kind);

    // The phone's records with "upload_flag" "1" and the server's "check_status" wherever the
    // server's list, matched by "id", says the record was submitted; all else as on the phone.
    static QVariantList markedAsTheServerLists(const QVariantList& phone, const QVariantList& server);

private:
    static void store(const QStringList& notes);
};
