#pragma once

#include <QString>

class DevServerDatabase;

// The dev server's schema, built by numbered steps (see the top of DevServerMigrations.cpp for
// how to add one). The database keeps how many steps it has run (PRAGMA user_version); opening
// a data folder runs the ones after, in order, each once and in its own transaction.
namespace DevServerMigrations {

// Brings the database to the newest schema. False with the reason when a step fails (the
// folder keeps the steps that succeeded) or the folder was made by a newer server.
bool run(DevServerDatabase& database, QString* error);

// The version a folder has once every step has run.
int latestVersion();

// The version the database is at now.
int versionOf(DevServerDatabase& database);

} // namespace DevServerMigrations
