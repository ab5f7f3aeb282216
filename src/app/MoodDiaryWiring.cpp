#include "app/MoodDiaryWiring.h"

#include "app/DamagedFileAlert.h"
#include "diary/MoodDiaryViewController.h"
#include "diary/rules/MoodDiaryManager.h"
#include "reports/AnalysisViewController.h"
#include "ui/Destinations.h"

namespace MoodDiaryWiring {

void install()
{
    Destinations::moodDiary.install([] { return new MoodDiaryViewController; });
    AnalysisViewController::setMoodDiaryMergeHandler(
        [](const QString& userServerId) { MoodDiaryManager(userServerId).mergeAllDiariesIfDownloadFailure(); });
    DamagedFileAlert::sayWhenHeard(MoodDiaryManager::filesSetAside(), QStringLiteral("moodDiaryFilesDamaged"));
}

} // namespace MoodDiaryWiring
