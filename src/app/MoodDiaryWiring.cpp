#include "app/MoodDiaryWiring.h"

#include "diary/MoodDiaryViewController.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/kit/AlertView.h"
#include "reports/AnalysisViewController.h"
#include "ui/Destinations.h"
#include "ui/Localizable.h"

#include <QCoreApplication>

namespace MoodDiaryWiring {

void install()
{
    Destinations::moodDiary.install([] { return new MoodDiaryViewController; });
    AnalysisViewController::setMoodDiaryMergeHandler(
        [](const QString& userServerId) { MoodDiaryManager(userServerId).mergeAllDiariesIfDownloadFailure(); });
    // Once for the process: the listener lives as long as the application.
    static const bool tellsOfDamage = [] {
        MoodDiaryManager::filesSetAside().listen(qApp, [] {
            (new AlertView(Localizable::text(QStringLiteral("warm_alert")),
                           Localizable::text(QStringLiteral("moodDiaryFilesDamaged")), Localizable::text(QStringLiteral("ok")),
                           {}))
                ->show();
        });
        return true;
    }();
    Q_UNUSED(tellsOfDamage);
}

} // namespace MoodDiaryWiring
