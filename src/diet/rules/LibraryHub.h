#pragma once

#include "api/ClientCompletionBlock.h"

#include <QVariantMap>

// Opening the food and sport library from a day: the categories and the user's collection of
// one side, asked of the server, become the hub page's lists.
namespace LibraryHub {

// The sport categories, or the food and dish categories, with the collection.
void requestCategories(bool sport, ClientCompletionBlock block);
// The hub's properties from that reply, passed on as the server sent them.
QVariantMap pageProperties(const QVariantMap& reply, bool sport);

} // namespace LibraryHub
