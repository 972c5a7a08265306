/*
 * Checks which font file matchFontFile picks for "Comic Sans MS" at 12 points and weight 400,
 * judging the file by what FreeType reads from it and not by its path. The first test runs under
 * the machine's own fontconfig setup. The other two first write a temporary configuration and
 * point FONTCONFIG_FILE at it, then ask systemChoice for fontconfig's own answer, and only then
 * call matchFontFile, so that both answers come from the same configuration.
 */
#include "platform/sdl/font_match.h"
#include "support/font_choice.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// What the font file itself says it is, read with FreeType.
struct FaceInfo {
    std::string family;
    int weight = 0;  // OS/2 weight class, 400 regular
    bool isItalic = false;
};

// Failure shows in the result: if the library or the face can't be opened, the family stays empty
// and the weight 0, which no check for Comic Neue at 400 accepts.
FaceInfo readFace(const FontFile& file)
{
    FaceInfo info;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return info;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) == 0) {
        info.family = face->family_name != nullptr ? face->family_name : "";
        info.isItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        // FT_Get_Sfnt_Table gives null for a font without an OS/2 table, and the weight then stays
        // 0.
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
            info.weight = os2->usWeightClass;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return info;
}

// What fontconfig alone, with the configuration in force and no preference
// of ours, picks for the overlay's face.
std::string systemChoice()
{
    return fontconfigChoice("Comic Sans MS-12:weight=regular:slant=roman");
}

// The system's fontconfig configuration less the alias that the Comic Neue
// package installs for the name, and with Comic Neue itself hidden if asked:
// a machine where only the program prefers it, or one without it.
class FontMatch : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The environment belongs to the whole process, so a value left here would reach later
        // tests, pointing at a directory that the next lines remove.
        unsetenv("FONTCONFIG_FILE");
        if (!directory.empty())
            fs::remove_all(directory);
    }

    void useSystemConfigurationWithout(bool hideComicNeue)
    {
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/tamberlo-fonts-XXXXXX";
        directory = mkdtemp(pattern);
        std::ofstream conf(directory + "/fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
             << "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>\n"
             << "<cachedir>/var/cache/fontconfig</cachedir><cachedir>" << directory << "/cache</cachedir>\n";
        // The files are included one by one because including the whole folder would bring the
        // left-out alias back in.
        for (const auto& entry : fs::directory_iterator("/etc/fonts/conf.d"))
            if (entry.path().extension() == ".conf" && entry.path().filename() != "30-comic-sans.conf")
                conf << "<include ignore_missing=\"yes\">" << entry.path().string() << "</include>\n";
        if (hideComicNeue)
            conf << "<selectfont><rejectfont><pattern><patelt name=\"family\"><string>Comic Neue</string>"
                    "</patelt></pattern></rejectfont></selectfont>\n";
        conf << "</fontconfig>\n";
        // Closing flushes the stream, so the file is complete on disk before the variable names
        // it.
        conf.close();
        setenv("FONTCONFIG_FILE", (directory + "/fonts.conf").c_str(), 1);
    }

    std::string directory;
};

void expectComicNeueRegularUpright()
{
    FontFile file;
    ASSERT_TRUE(matchFontFile("Comic Sans MS", 12, 400, file));
    const FaceInfo face = readFace(file);
    std::printf("overlay face: %s (%s, weight %d%s)\n", file.path.c_str(), face.family.c_str(), face.weight,
                face.isItalic ? ", italic" : "");
    EXPECT_EQ(face.family, "Comic Neue") << file.path;
    EXPECT_EQ(face.weight, 400) << file.path;
    EXPECT_FALSE(face.isItalic) << file.path;
}

TEST_F(FontMatch, ComicNeueRegularUprightStandsInForComicSansMs)
{
    expectComicNeueRegularUpright();
}

TEST_F(FontMatch, TheProgramPrefersComicNeueWhereTheSystemAloneWouldNot)
{
    useSystemConfigurationWithout(false);
    const std::string system = systemChoice();
    std::printf("fontconfig alone picks %s\n", system.c_str());
    // If fontconfig already led to Comic Neue here, the last check would pass without showing any
    // preference of the program's, so the test stops.
    ASSERT_EQ(system.find("comic-neue"), std::string::npos)
        << "this configuration should not lead fontconfig to Comic Neue by itself";
    expectComicNeueRegularUpright();
}

TEST_F(FontMatch, WithoutComicNeueTheSystemsOwnChoiceIsKept)
{
    useSystemConfigurationWithout(true);
    const std::string system = systemChoice();
    FontFile file;
    ASSERT_TRUE(matchFontFile("Comic Sans MS", 12, 400, file));
    std::printf("without Comic Neue: %s (fontconfig alone: %s)\n", file.path.c_str(), system.c_str());
    EXPECT_EQ(file.path, system);
    EXPECT_NE(readFace(file).family, "Comic Neue");
    EXPECT_FALSE(file.path.empty());
}

}  // namespace
