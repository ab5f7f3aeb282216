#pragma once

#include <QString>

#include <optional>

// The weather-service texts and the diary's weather numbers they stand for (1 to 8). Texts are
// compared whole; a text in no row is weather 1. No text at all (a reply without one) selects
// nothing, so the weather shown stays.
namespace WeatherTable {

std::optional<int> weatherTypeForText(const QString& text);

} // namespace WeatherTable
