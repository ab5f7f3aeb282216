#pragma once

#include "FoodLibraryCatalogue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

#include <optional>

struct DevServerContext;

// The food and sport library as the app browses, searches and records it: the seeded catalogue,
// and every food, dish and sport the keeper accepted from the users' submissions, with the
// picture, nutrients and materials it was sent with. A submission is an item while it stands
// accepted (a later refusal takes it out again); its id is the submission's plus
// `acceptedIdBase`, above every seeded one. Read afresh for every request.
class LibraryItems
{
public:
    using Kind = FoodLibraryCatalogue::Kind;
    using Item = FoodLibraryCatalogue::Item;

    static constexpr int acceptedIdBase = 1000;

    explicit LibraryItems(const DevServerContext& context);

    // The seeded items, then the accepted ones in the order they were sent.
    const QList<Item>& all() const { return m_items; }
    // The item of that id; a food's id finds a dish too (they share the food ids).
    const Item* find(Kind kind, int id) const;
    // The seeded categories, and those only accepted items fill, in the order of their ids.
    QJsonArray categories(Kind kind) const;
    // The record as the lists send it, its picture's address filled in.
    QJsonObject record(const Item& item) const;

    // An accepted submission ("kind" food, menu or sport; "entry" the fields it was sent with)
    // as a library item; nothing for one whose category no form offers.
    static std::optional<Item> fromSubmission(qint64 submissionId, const QString& kind, const QJsonObject& entry,
                                              const QString& submitterName);

private:
    const DevServerContext& m_context;
    QList<Item> m_items;
};
