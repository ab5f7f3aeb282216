#pragma once

#include <QStringList>

// The sign-out wipe: everything of the signed-in account leaves the phone, while the phone's
// own settings, a few shared files and measurements never uploaded stay (see QuenvarDB).
namespace QuenvarUserDefault {

void ClearAll(const QStringList& alsoKeptSettings = {});
// Removes the mood diary's index files, for every user; the entries themselves stay.
void deleteAllUsersDiaries();

} // namespace QuenvarUserDefault
