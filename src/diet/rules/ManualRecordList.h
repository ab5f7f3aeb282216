#pragma once

#include "api/ClientCompletionBlock.h"
#include "api/ClientError.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// The account owner's own foods or sports, a name and whole kilocalories each, kept in a file in
// Documents after the first successful load of a sign-in. The server is asked first; the list
// and its file change only when it agrees. A reply that arrives after the list page was left
// still lands here (the request holds the list), but not after a sign-out or another sign-in:
// then it writes nothing.
class ManualRecordList : public std::enable_shared_from_this<ManualRecordList>
{
public:
    enum class Kind { Food, Sport };
    // What the list asks the server; each goes to the kind's own address.
    enum class Request { Fetch, Save, AddToDay, Delete, ReviewState };
    using Done = std::function<void(const std::optional<ClientError>& error)>;

    // By "dietAndSportsCurrentSelectedType": above 6 the sports, else the foods.
    static Kind currentKind();
    static std::shared_ptr<ManualRecordList> create(Kind kind);

    Kind kind() const { return m_kind; }
    const QVariantList& records() const { return m_records; }
    QVariantMap record(int row) const { return m_records.value(row).toMap(); }
    bool busy() const { return m_busy; }

    // The file when this sign-in loaded the kind already (true), else nothing (false).
    bool loadFromFile();
    // Asks the server; on success the list, its file and the loaded flag.
    void fetch(Done done);
    static bool fetchedThisSignIn(Kind kind);
    // A submission of one of the kind's records went out and its answer never reached the file.
    bool hasUnansweredSubmissions() const;
    // The row's record was sent to the library and no answer is in it yet.
    bool hasSubmissionOut(int row) const;
    // Asks the server's list and marks the records it says were submitted; the file keeps
    // everything else it holds (the forms' entries, ticks, order).
    void settleSubmissions(Done done);

    void setTicked(int row, bool ticked);
    void clearTicks();
    QList<int> tickedRows() const;
    // Names are sent joined by ",": one holding a comma cannot be told apart.
    static bool nameIsSendable(const QString& name);
    int firstRowNamed(const QString& name) const;

    // A new record (no id) or a change of one (with the record's "id"), in whole kilocalories.
    void save(const QString& name, int kcal, const QString& id, int row, Done done);
    // The ticked records onto the day: hands on the entries the server gave ids to.
    void addTickedToDay(const QString& dayRecordId, std::function<void(const QVariantList& entries)> handOn,
                        Done done);
    // Deletes the ticked records by name; false when a ticked name holds a comma (nothing sent).
    bool deleteTicked(Done done);
    // The review state of a submitted record: "check_status", "id", "check_demo".
    void askReviewState(int row, std::function<void(const QVariantMap& state)> answer, Done done);

    // Re-reads the file (a submission form rewrote it).
    void reloadFile();

    // Pure parts, also for tests.
    static QVariantList dayEntries(const QVariantList& records, Kind kind, const QString& code);
    static QVariantList withDataIds(QVariantList entries, const QVariantList& dataIds);
    static QString uploadType(const QVariantMap& record, Kind kind);
    // Sends `request` of `kind`; a request it does not know is not sent and fails at once.
    static void sendTo(Request request, Kind kind, QVariantMap params, ClientCompletionBlock completion);

private:
    explicit ManualRecordList(Kind kind) : m_kind(kind) {}
    void writeFile() const;
    bool stillSameSignIn(const QString& session) const;
    void send(Request request, QVariantMap params,
              std::function<void(const QVariant& data)> onData, Done done);

    Kind m_kind;
    QVariantList m_records;
    bool m_busy = false;
};
