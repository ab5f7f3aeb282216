#pragma once

#include <QString>
#include <QVariantList>

#include <optional>

// The nutrients per 100 g a food submission can carry: 22 rows numbered 3 to 24, each a record
// of "nutrition_id", "serial_number", "name", "value" (as typed, "" while not filled) and "unit".
class NutrientComponents
{
public:
    static constexpr int firstNumber = 3;
    static constexpr int lastNumber = 24;
    static constexpr int rowHeight = 35;

    // The 22 rows in their order, all empty.
    static QVariantList all();
    // The rows the entry page shows: the earlier records first, as they were, then every nutrient
    // they do not name yet.
    static QVariantList merged(const QVariantList& earlier);

    // A value counts when its leading number is above zero ("1.2.", "3abc" count; "0", ".", "" do not).
    static bool isFilled(const QString& value);
    // The records whose "value" counts, in their order, every key kept.
    static QVariantList filled(const QVariantList& rows);

    // A key on a value field, judged on the text before it: a text that begins with a point is
    // emptied, a second point is taken off again; either way the key is dropped.
    struct KeyVerdict
    {
        bool accepted = true;
        std::optional<QString> newText;
    };
    static KeyVerdict judgeKey(const QString& presentText);

    // Where the table scrolls when the value field of `row` begins editing: its bottom 280 points
    // below the table's top; nothing for the first eight rows.
    static std::optional<int> editingOffset(int row);
};
