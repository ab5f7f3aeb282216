#pragma once

#include "api/ClientCompletionBlock.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

class RequestGuard;
class TextField;

// A search of the whole library, foods and dishes or sports by the current list: the hub's and the
// lists' "搜索" and the further pages of a search.
namespace LibraryItemSearch {

// "foods" or "sports": where a reply keeps its records.
QString recordsKey();
void send(QVariantMap& parameters, ClientCompletionBlock reply);

// The field's text exactly as typed, page 1, one search at a time; an empty field is refused with
// its alert. `found` gets the searched text and the first page once the request has ended.
void run(RequestGuard& request, TextField* field,
         std::function<void(const QString& content, const QVariantList& records)> found);

} // namespace LibraryItemSearch
