#include "scale/rules/ScaleModelTable.h"

namespace {

enum class Match { Exact, Prefix };

struct Row
{
    Match match;
    const char* names[2];
    int modelCode;
};

// The order matters: "Quenvar-KM72P" must not be taken for a "Quenvar-KM72", and the prefixes
// come after the exact names they share a beginning with.
const Row kRows[] = {
    {Match::Exact, {"Quenvar-KM72", "Quenvar-KM74"}, -402},
    {Match::Exact, {"Quenvar-KM72P", "Quenvar-KM72P1"}, -401},
    {Match::Exact, {"Quenvar-KM86R", nullptr}, -400},
    {Match::Exact, {"Quenvar-KM93R", nullptr}, -403},
    {Match::Prefix, {"Quenvar-KM86S", nullptr}, -405},
    {Match::Prefix, {"Quenvar-KM86T", nullptr}, -406},
    {Match::Prefix, {"Quenvar-KM86U", nullptr}, -407},
    {Match::Exact, {"KM93P", nullptr}, -408},
    {Match::Prefix, {"Quenvar-KM86V", nullptr}, -409},
    {Match::Exact, {"Quenvar-KM86W", nullptr}, -410},
};

bool fits(const Row& row, const QString& name)
{
    for (const char* candidate : row.names) {
        if (!candidate)
            continue;
        const QLatin1String text(candidate);
        if (row.match == Match::Exact ? name == text : name.startsWith(text))
            return true;
    }
    return false;
}

} // namespace

bool ScaleModelTable::passesNameFilter(const QString& name)
{
    return name.startsWith(QLatin1String("Quenvar")) || name == QLatin1String("KM93P");
}

ScaleModelTable::Recognition ScaleModelTable::recognise(const QString& name)
{
    for (const Row& row : kRows) {
        if (fits(row, name))
            return {row.modelCode, name, true};
    }
    return {-499, QStringLiteral("UNKNOW"), false};
}
