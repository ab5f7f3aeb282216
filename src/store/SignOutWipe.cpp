#include "store/SignOutWipe.h"

#include "platform/foundation/AppHome.h"
#include "store/ChartPeriodRebuild.h"
#include "store/ParsedMonthFiles.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace QuenvarUserDefault {

void ClearAll(const QStringList& alsoKeptSettings)
{
    // A rebuild still running would write the leaving account's charts after the wipe.
    ChartPeriodRebuild::discardPending();
    for (const char* name : {"VistorUser", "currentUser", "currentUserInfo", "currentLoginUserInfo",
                             "ExperiencerUser", "currentBUser"})
        saveDictionaryToLoc(QLatin1String(name), std::nullopt);
    deleteAllUsersDiaries();
    QuenvarDB().clearAllDataFromDB(alsoKeptSettings);
}

void deleteAllUsersDiaries()
{
    QStringList doomed;
    QDirIterator it(AppHome::documentFilePath(QStringLiteral("moodDiaryDirectory")),
                    QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        // The folder's compact copy holds the merged list too.
        if (name == QLatin1String("currentUserAllDiries") || name == QLatin1String("uploadedFilePath")
            || name == ParsedMonthFiles::fileName())
            doomed.append(path);
    }
    for (const QString& path : doomed) {
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

} // namespace QuenvarUserDefault
