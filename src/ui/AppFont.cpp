#include "ui/AppFont.h"

#include "ui/StartUpWarmUp.h"

#include <QDir>
#include <QFontDatabase>

namespace {

const char* const kSystemFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const char* const kSystemFontFamily = "WenQuanYi Micro Hei";

enum class LoadState { NotTried, Loaded, Failed };
LoadState g_state = LoadState::NotTried;
// The family behind the name, as the font database holds it.
QString g_family;

QString registerFontFile(const QString& path)
{
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0)
        return QString();
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A collection holds a proportional and a monospaced face: texts want the proportional one.
    for (const QString& family : families)
        if (!family.contains(QLatin1String("Mono")))
            return family;
    return families.value(0);
}

QString loadFirstAvailableFamily()
{
    const QDir bundled(QStringLiteral(":/fonts"));
    const QStringList files =
        bundled.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                          QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const QString family = registerFontFile(bundled.filePath(file));
        if (!family.isEmpty())
            return family;
    }
    // Installed, the system already lists it: registering the file again would parse the whole
    // collection before the first window.
    if (QFontDatabase::hasFamily(QString::fromLatin1(kSystemFontFamily)))
        return QString::fromLatin1(kSystemFontFamily);
    return registerFontFile(QString::fromLatin1(kSystemFontPath));
}

} // namespace

QString AppFont::familyName()
{
    return QStringLiteral("DEz1ed");
}

bool AppFont::load()
{
    if (g_state == LoadState::NotTried) {
        StartUpWarmUp::waitForFonts();
        const QString family = loadFirstAvailableFamily();
        if (family.isEmpty()) {
            g_state = LoadState::Failed;
        } else {
            g_family = family;
            QFont::insertSubstitution(familyName(), family);
            QFont::insertSubstitution(QStringLiteral("AppleColorEmoji"), QStringLiteral("Noto Color Emoji"));
            g_state = LoadState::Loaded;
        }
    }
    return g_state == LoadState::Loaded;
}

bool AppFont::isLoaded()
{
    return g_state == LoadState::Loaded;
}

QFont AppFont::font(qreal points)
{
    // By the family the database holds, not by the name: a name no face carries makes Qt sort
    // fontconfig's fallbacks for it, and then for the face it substitutes, once for each script
    // the text is written in, before it takes the face it would have taken by its family.
    QFont f(load() ? g_family : familyName());
    f.setPixelSize(qMax(1, qRound(points)));
    return f;
}

QFont AppFont::emojiFont(qreal points)
{
    load();
    QFont f(QStringLiteral("AppleColorEmoji"));
    f.setPixelSize(qMax(1, qRound(points)));
    return f;
}
