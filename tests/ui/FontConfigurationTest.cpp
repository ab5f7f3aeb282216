#include "ui/FontConfiguration.h"

#include <QCoreApplication>
#include <QFile>

#include <fontconfig/fontconfig.h>

#include <gtest/gtest.h>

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

FcConfig* programsOwn()
{
    const QString own = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/") + FontConfiguration::fileName();
    if (!QFile::exists(own))
        return nullptr;
    FcConfig* program = FcConfigCreate();
    if (!FcConfigParseAndLoad(program, reinterpret_cast<const FcChar8*>(QFile::encodeName(own).constData()), FcTrue)
        || !FcConfigBuildFonts(program)) {
        FcConfigDestroy(program);
        return nullptr;
    }
    return program;
}

// The program's own configuration, a handful of rules, chooses for the app's requests what the
// system's several hundred choose.
TEST(FontConfigurationTest, ProgramsOwnChoosesWhatTheSystemChooses)
{
    FcConfig* program = programsOwn();
    ASSERT_TRUE(program);
    FcConfig* system = FcInitLoadConfigAndFonts();
    for (const char* request :
         {"Sans Serif", "sans-serif", "serif", "monospace", "DEz1ed:pixelsize=14", "WenQuanYi Micro Hei:pixelsize=9",
          "WenQuanYi Micro Hei:pixelsize=30", "WenQuanYi Micro Hei:bold", "WenQuanYi Micro Hei:italic",
          "WenQuanYi Micro Hei Mono", "DejaVu Sans:pixelsize=12", "DejaVu Sans:pixelsize=6", "emoji", "DejaVu Sans:bold", "Noto Color Emoji:pixelsize=20",
          "Noto Color Emoji:pixelsize=36", "AppleColorEmoji", ":lang=zh"})
        EXPECT_EQ(choice(program, request), choice(system, request)) << request;
    FcConfigDestroy(program);
    FcConfigDestroy(system);
}

// Qt reads a face's hint style and never whether to hint it, so a face the configuration draws
// unhinted must have the style "none" too, or Qt has it auto-hinted after all.
TEST(FontConfigurationTest, ProgramsOwnGivesUnhintedFacesNoHintStyle)
{
    FcConfig* program = programsOwn();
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
