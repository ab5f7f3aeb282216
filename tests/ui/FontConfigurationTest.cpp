#include "ui/FontConfiguration.h"

#include <QCoreApplication>
#include <QFile>

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The face and rendering a configuration chooses for a request, in fontconfig's request syntax.
std::string choice(FcConfig* config, const char* request)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string text = "no face";
    if (match) {
        FcChar8* described = FcPatternFormat(
            match, reinterpret_cast<const FcChar8*>("%{family[0]} %{style[0]} antialias=%{antialias} hinting=%{hinting} "
                                                    "hintstyle=%{hintstyle} embolden=%{embolden} matrix=%{matrix}"));
        text = reinterpret_cast<const char*>(described);
        FcStrFree(described);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return text;
}

// The program's own configuration, a handful of rules, chooses for the app's requests what the
// system's several hundred choose.
TEST(FontConfigurationTest, ProgramsOwnChoosesWhatTheSystemChooses)
{
    const QString own = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/") + FontConfiguration::fileName();
    ASSERT_TRUE(QFile::exists(own)) << own.toStdString();
    FcConfig* system = FcInitLoadConfigAndFonts();
    FcConfig* program = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoad(program, reinterpret_cast<const FcChar8*>(QFile::encodeName(own).constData()), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(program));
    for (const char* request :
         {"Sans Serif", "sans-serif", "serif", "monospace", "DEz1ed:pixelsize=14", "WenQuanYi Micro Hei:pixelsize=9",
          "WenQuanYi Micro Hei:pixelsize=30", "WenQuanYi Micro Hei:bold", "WenQuanYi Micro Hei:italic",
          "WenQuanYi Micro Hei Mono", "DejaVu Sans:pixelsize=12", "DejaVu Sans:pixelsize=6", "emoji", "DejaVu Sans:bold", "Noto Color Emoji:pixelsize=20",
          "Noto Color Emoji:pixelsize=36", "AppleColorEmoji", ":lang=zh"})
        EXPECT_EQ(choice(program, request), choice(system, request)) << request;
    FcConfigDestroy(program);
    FcConfigDestroy(system);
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
    const QString own = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/") + FontConfiguration::fileName();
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
