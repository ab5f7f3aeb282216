#pragma once

// The mood diary's screens and store as other features reach them: the diary screen behind
// Destinations::moodDiary, and the analysis tab's rebuild of the merged file.
namespace MoodDiaryWiring {

void install();

} // namespace MoodDiaryWiring
