#pragma once

// The mood diary's screens and store as other features reach them: the diary screen behind
// Destinations::moodDiary, the analysis tab's rebuild of the merged file, and the alert that
// tells of a diary file found damaged, over whatever screen shows then.
namespace MoodDiaryWiring {

void install();

} // namespace MoodDiaryWiring
