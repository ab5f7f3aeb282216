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
    explicit AnsweredPages(DevServerDatabase& database, int capacity = 128) : m_database(database), m_capacity(capacity) {}

    // The answer kept under `key`, when the file is still as it was read for it.
    std::optional<QByteArray> find(const QByteArray& key);
    // Keeps an answer just read from the file as it is now.
    void keep(const QByteArray& key, const QByteArray& answer);

private:
    // Drops every answer read from another state of the file than the present one.
    void dropStale();

    DevServerDatabase& m_database;
    const int m_capacity;
    DevServerDatabase::StateStamp m_readAt;
    QHash<QByteArray, QByteArray> m_answers;
};
