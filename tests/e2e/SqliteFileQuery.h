#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One query on an SQLite file through a read-only connection of its own, as another program sees
// the file while the app writes it. Each row's columns as text; nothing when the file cannot be
// read.
QList<QStringList> querySqliteFile(const QString& path, const char* sql);
