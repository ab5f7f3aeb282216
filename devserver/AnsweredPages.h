#pragma once

#include "DevServerDatabase.h"

#include <QByteArray>
#include <QHash>

#include <optional>

// Answers kept between requests, each under a key that holds every input of it but the database,
// and good only while the database holds what they were read from: the first write to the file,
// through this server or any other connection, drops them all. Used within a read transaction,
// so that a kept answer and the stamp it is checked against are of one state of the file.
class AnsweredPages
{
public:
    // At most `budget` bytes of keys and answers are kept.
    explicit AnsweredPages(DevServerDatabase& database, qsizetype budget = 16 * 1024 * 1024)
        : m_database(database), m_budget(budget)
    {
    }

    // The answer kept under `key`, when the file is still as it was read for it.
    std::optional<QByteArray> find(const QByteArray& key);
    // Keeps an answer just read from the file as it is now; one larger than the budget is not kept.
    void keep(const QByteArray& key, const QByteArray& answer);

private:
    // Drops every answer read from another state of the file than the present one.
    void dropStale();

    DevServerDatabase& m_database;
    const qsizetype m_budget;
    DevServerDatabase::StateStamp m_readAt;
    QHash<QByteArray, QByteArray> m_answers;
    qsizetype m_bytes = 0;  // of the keys and answers kept
};
