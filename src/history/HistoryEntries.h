#pragma once

// Installs the history and trend chart screens where the analysis tab opens them.
namespace HistoryEntries {
void install();
} // namespace HistoryEntries
