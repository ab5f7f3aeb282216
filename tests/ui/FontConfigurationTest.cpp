#include "ui/FontConfiguration.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

FcPattern* matchFor(FcConfig* config, const char* request)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// How a configuration hints the face it chooses: the style, or "unhinted" where it says not to
// hint at all, whatever style it also names.
std::string hinting(FcPattern* match)
{
    FcBool hinted = FcTrue;
    int style = -1;
    FcPatternGetBool(match, FC_HINTING, 0, &hinted);
    FcPatternGetInteger(match, FC_HINT_STYLE, 0, &style);
    return hinted ? "hintstyle=" + std::to_string(style) : std::string("unhinted");
}

// The face and rendering a configuration chooses for a request, in fontconfig's request syntax.
std::string choice(FcConfig* config, const char* request)
{
    FcPattern* match = matchFor(config, request);
    if (!match)
        return "no face";
    FcChar8* described = FcPatternFormat(
        match, reinterpret_cast<const FcChar8*>("%{family[0]} %{style[0]} antialias=%{antialias} embolden=%{embolden} "
                                                "matrix=%{matrix}"));
    std::string text = reinterpret_cast<const char*>(described) + (" " + hinting(match));
    FcStrFree(described);
    FcPatternDestroy(match);
    return text;
}

QString programsOwnFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/") + FontConfiguration::fileName();
}

// The faces the program's configuration asks for, as the packages setup.sh installs give them.
const char* const kFacesAskedFor[] = {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono", "WenQuanYi Micro Hei",
                                      "Noto Color Emoji"};

// A font folder of the test's own holding only the faces the program asks for, and configurations
// that find fonts there alone: a face anyone installed besides on the machine (fonts-noto-mono,
// which many desktop packages bring, makes Noto Sans Mono the system's monospace) changes neither
// the program's choice nor the system rules' choice. The user's own font folders and
// configuration (HOME, XDG_*) point into an empty folder while a configuration is read.
class FixedFontFolder
{
public:
    FixedFontFolder()
    {
        FcConfig* machine = FcInitLoadConfigAndFonts();
        for (const char* family : kFacesAskedFor) {
            FcPattern* pattern = FcPatternCreate();
            FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
            FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FAMILY, nullptr);
            FcFontSet* faces = FcFontList(machine, pattern, objects);
            for (int i = 0; faces && i < faces->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                    continue;
                const QString path = QFile::decodeName(reinterpret_cast<const char*>(file));
                QFile::link(path, m_fonts.filePath(QFileInfo(path).fileName()));
                m_found << QString::fromLatin1(family);
            }
            if (faces)
                FcFontSetDestroy(faces);
            FcObjectSetDestroy(objects);
            FcPatternDestroy(pattern);
        }
        FcConfigDestroy(machine);
    }

    // The families of kFacesAskedFor that the machine has no face of.
    QStringList missing() const
    {
        QStringList absent;
        for (const char* family : kFacesAskedFor)
            if (!m_found.contains(QString::fromLatin1(family)))
                absent << QString::fromLatin1(family);
        return absent;
    }

    FcConfig* programsOwn() const { return load(programsOwnFile()); }
    // The machine's own rules (the system's configuration and the rule files it includes).
    FcConfig* systemRules() const { return load(QStringLiteral("/etc/fonts/fonts.conf")); }

private:
    // The configuration with its font and cache folders replaced by the test's, its relative
    // includes made absolute; null when it cannot be read.
    FcConfig* load(const QString& path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        QString text = QString::fromUtf8(file.readAll());
        text.remove(QRegularExpression(QStringLiteral("<(dir|cachedir)\\b[^>]*>[^<]*</\\1>")));
        text.replace(QRegularExpression(QStringLiteral("(<include\\b[^>]*>)\\s*([^/<~\\s][^<]*)</include>")),
                     QStringLiteral("\\1") + QFileInfo(path).absolutePath() + QStringLiteral("/\\2</include>"));
        text.replace(QRegularExpression(QStringLiteral("<fontconfig>")),
                     QStringLiteral("<fontconfig><dir>%1</dir><cachedir>%2</cachedir>").arg(m_fonts.path(), m_cache.path()));
        const QString rewritten = m_cache.filePath(QFileInfo(path).fileName() + QStringLiteral(".fixed"));
        QFile out(rewritten);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return nullptr;
        out.write(text.toUtf8());
        out.close();

        const char* const userPlaces[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"};
        QList<std::optional<QByteArray>> saved;
        for (const char* name : userPlaces) {
            saved << (qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
            qputenv(name, QFile::encodeName(m_home.path()));
        }
        FcConfig* config = FcConfigCreate();
        if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(QFile::encodeName(rewritten).constData()), FcTrue)
            || !FcConfigBuildFonts(config)) {
            FcConfigDestroy(config);
            config = nullptr;
        }
        for (int i = 0; i < saved.size(); ++i) {
            if (saved.at(i))
                qputenv(userPlaces[i], *saved.at(i));
            else
                qunsetenv(userPlaces[i]);
        }
        return config;
    }

    QTemporaryDir m_fonts;
    QTemporaryDir m_cache;
    QTemporaryDir m_home;
    QSet<QString> m_found;
};

// The program's own configuration, a handful of rules, chooses for the app's requests what the
// system's several hundred choose, among the faces the program asks for.
TEST(FontConfigurationTest, ProgramsOwnChoosesWhatTheSystemChooses)
{
    const FixedFontFolder fonts;
    ASSERT_EQ(fonts.missing(), QStringList()) << "installed by setup.sh";
    FcConfig* program = fonts.programsOwn();
    FcConfig* system = fonts.systemRules();
    ASSERT_TRUE(program);
    ASSERT_TRUE(system);
    for (const char* request :
         {"Sans Serif", "sans-serif", "serif", "monospace", "DEz1ed:pixelsize=14", "WenQuanYi Micro Hei:pixelsize=9",
          "WenQuanYi Micro Hei:pixelsize=30", "WenQuanYi Micro Hei:bold", "WenQuanYi Micro Hei:italic",
          "WenQuanYi Micro Hei Mono", "DejaVu Sans:pixelsize=12", "DejaVu Sans:pixelsize=6", "emoji", "DejaVu Sans:bold", "Noto Color Emoji:pixelsize=20",
          "Noto Color Emoji:pixelsize=36", "AppleColorEmoji", ":lang=zh", "monospace:lang=zh"})
        EXPECT_EQ(choice(program, request), choice(system, request)) << request;
    FcConfigDestroy(program);
    FcConfigDestroy(system);
}

// Qt reads a face's hint style and never whether to hint it, so a face the configuration draws
// unhinted must have the style "none" too, or Qt has it auto-hinted after all.
TEST(FontConfigurationTest, ProgramsOwnGivesUnhintedFacesNoHintStyle)
{
    const FixedFontFolder fonts;
    FcConfig* program = fonts.programsOwn();
    ASSERT_TRUE(program);
    const struct {
        const char* request;
        bool hinted;
    } cases[] = {{"WenQuanYi Micro Hei:pixelsize=14", false},
                 {"WenQuanYi Micro Hei:pixelsize=18:bold", false},
                 {"DejaVu Sans:pixelsize=6", false},
                 {"DejaVu Sans:pixelsize=14", true}};
    for (const auto& c : cases) {
        FcPattern* match = matchFor(program, c.request);
        ASSERT_TRUE(match) << c.request;
        FcBool hinted = FcTrue;
        int style = -1;
        FcPatternGetBool(match, FC_HINTING, 0, &hinted);
        FcPatternGetInteger(match, FC_HINT_STYLE, 0, &style);
        EXPECT_EQ(bool(hinted), c.hinted) << c.request;
        if (c.hinted)
            EXPECT_NE(style, FC_HINT_NONE) << c.request;
        else
            EXPECT_EQ(style, FC_HINT_NONE) << c.request;
        FcPatternDestroy(match);
    }
    FcConfigDestroy(program);
}

// The configuration files a configuration read, enabled or only listed.
std::vector<std::string> filesRead(FcConfig* config)
{
    std::vector<std::string> files;
    FcConfigFileInfoIter it;
    FcConfigFileInfoIterInit(config, &it);
    do {
        FcChar8* name = nullptr;
        FcChar8* description = nullptr;
        FcBool enabled = FcFalse;
        if (FcConfigFileInfoIterGet(config, &it, &name, &description, &enabled)) {
            files.emplace_back(reinterpret_cast<const char*>(name));
            FcStrFree(name);
            FcStrFree(description);
        }
    } while (FcConfigFileInfoIterNext(config, &it));
    return files;
}

// Loading the current configuration reads the file FONTCONFIG_FILE names and no other (the sample
// configurations fontconfig ships cost start-up time and choose nothing); a file that cannot be
// read still leaves a working configuration. The process's own configuration is put back after.
TEST(FontConfigurationTest, LoadsTheNamedFileAloneAsTheCurrentConfiguration)
{
    const QString own = programsOwnFile();
    const std::string ownPath = QFile::encodeName(own).toStdString();
    FcConfig* before = FcConfigReference(nullptr);
    const QByteArray variable = qgetenv("FONTCONFIG_FILE");
    const bool variableSet = qEnvironmentVariableIsSet("FONTCONFIG_FILE");

    qputenv("FONTCONFIG_FILE", QByteArray::fromStdString(ownPath));
    EXPECT_TRUE(FontConfiguration::loadCurrent());
    FcConfig* current = FcConfigReference(nullptr);
    EXPECT_NE(current, before);
    EXPECT_EQ(filesRead(current), std::vector<std::string>{ownPath});
    EXPECT_NE(choice(current, "sans-serif"), "no face");
    FcConfigDestroy(current);

    qputenv("FONTCONFIG_FILE", "/nonexistent/fonts.conf");
    EXPECT_TRUE(FontConfiguration::loadCurrent());
    current = FcConfigReference(nullptr);
    EXPECT_NE(choice(current, "sans-serif"), "no face");
    FcConfigDestroy(current);

    if (variableSet)
        qputenv("FONTCONFIG_FILE", variable);
    else
        qunsetenv("FONTCONFIG_FILE");
    FcConfigSetCurrent(before);
    FcConfigDestroy(before);
}

} // namespace
