#pragma once

#include <QVariantMap>

// The account owner is kept twice: as the store's User row "1" and as the current-user file.
// Every start compares the file with the row and writes the file again from the row when they
// differ, so the file is written in the row's form from the first.
namespace AccountOwnerRecord {

// Saves the owner's row, then the current-user file as the row reads back from the store, or as
// given when the store cannot give it back.
void save(const QVariantMap& owner);

} // namespace AccountOwnerRecord
