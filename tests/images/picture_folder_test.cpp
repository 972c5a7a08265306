// The search of a folder of pictures: subfolders, names, links that loop
// or lead nowhere, thousands of other files, a path that is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "images/picture_folder.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a fresh directory of its own, so exact counts of names and notes hold
// whatever other tests create.
class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/tamberlo-folder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    void touch(const fs::path& name)
    {
        // An ofstream does not create missing folders. The content is a single letter, so files
        // are listed here by name, not for holding a real picture.
        fs::create_directories((root / name).parent_path());
        std::ofstream(root / name) << "x";
    }

    std::vector<std::string> listedNames(std::vector<std::string>& notes)
    {
        std::vector<std::string> names;
        for (const fs::path& p : listPictures(root, notes))
            names.push_back(p.lexically_relative(root).string());
        // Directory order is unspecified, so the names are sorted before comparing. The relative
        // path is purely lexical, so a file reached through a link keeps the link's name.
        std::sort(names.begin(), names.end());
        return names;
    }

    static bool hasNote(const std::vector<std::string>& notes, const std::string& part)
    {
        return std::any_of(notes.begin(), notes.end(), [&](const std::string& n) { return n.find(part) != std::string::npos; });
    }

    fs::path root;
};

TEST_F(PictureFolder, PicturesOfTheFolderAndItsSubfoldersByTheirNames)
{
    // Ten files: six are listed, notes.txt and f.jpg.xmp make the two in the note, and the hidden
    // file and the one in a hidden folder are in neither.
    for (const char* name : {"a.jpg", "b.JPEG", "deep/er/c.png", "deep/d.Jpe", "e.jfif", "notes.txt", "f.jpg.xmp",
                             ".hidden.jpg", ".thumbnails/g.jpg", "deep/h.PNG"})
        touch(name);
    std::vector<std::string> notes;
    const std::vector<std::string> names = listedNames(notes);
    const std::vector<std::string> expected = {"a.jpg", "b.JPEG", "deep/d.Jpe", "deep/er/c.png", "deep/h.PNG", "e.jfif"};
    EXPECT_EQ(names, expected);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("2 files not named as JPEG or PNG pictures"), std::string::npos) << notes[0];
}

TEST_F(PictureFolder, LinksAreFollowedOnceAndBrokenOrLoopingOnesPassedOver)
{
    touch("real/a.jpg");
    // Points at the root itself, so a search that followed it every time would never end.
    fs::create_directory_symlink(".", root / "loop");
    fs::create_directory_symlink("real", root / "again");
    fs::create_symlink("nowhere.jpg", root / "broken.jpg");
    // The two links name each other, so resolving either fails without reaching a file.
    fs::create_symlink("ring2.jpg", root / "ring1.jpg");
    fs::create_symlink("ring1.jpg", root / "ring2.jpg");
    fs::create_symlink("real/a.jpg", root / "linked.jpg");
    std::vector<std::string> notes;
    const std::vector<std::string> names = listedNames(notes);
    // The folder is searched once, by whichever name comes first.
    ASSERT_EQ(names.size(), 2u);
    // Either name of the folder may be met first. linked.jpg is listed in both cases although it
    // leads to the same file: only folders are searched once, files are not merged.
    const bool viaLink = names == std::vector<std::string>{"again/a.jpg", "linked.jpg"};
    const bool viaFolder = names == std::vector<std::string>{"linked.jpg", "real/a.jpg"};
    EXPECT_TRUE(viaLink || viaFolder) << names[0] << ", " << names[1];
    EXPECT_TRUE(hasNote(notes, "loop': passed over: a link to a folder already searched"));
    EXPECT_TRUE(hasNote(notes, "broken.jpg': passed over: No such file or directory"));
    EXPECT_TRUE(hasNote(notes, "ring1.jpg': passed over: Too many levels of symbolic links"));
    EXPECT_TRUE(hasNote(notes, "ring2.jpg': passed over: Too many levels of symbolic links"));
    EXPECT_EQ(notes.size(), 5u);  // the loop, the second name of real, the broken link and the ring
}

TEST_F(PictureFolder, ThousandsOfFilesAreOneNote)
{
    for (int i = 0; i < 3000; ++i)
        touch("many/file" + std::to_string(i) + ".dat");
    // One picture among the 3000 others shows that they do not end the search.
    touch("many/one.png");
    std::vector<std::string> notes;
    EXPECT_EQ(listedNames(notes), std::vector<std::string>{"many/one.png"});
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("3000 files not named as JPEG or PNG"), std::string::npos) << notes[0];
}

TEST_F(PictureFolder, AFileIsItselfWhateverItsNameAndAMissingPathANote)
{
    // An extension the folder search would not accept: a path naming a file directly skips that
    // test.
    touch("picture.data");
    std::vector<std::string> notes;
    EXPECT_EQ(listPictures(root / "picture.data", notes), std::vector<fs::path>{root / "picture.data"});
    EXPECT_TRUE(notes.empty());
    // The same notes vector is used again; it was empty, so the one note below comes from this
    // call.
    EXPECT_TRUE(listPictures(root / "not-there", notes).empty());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("not-there': no such file or folder"), std::string::npos) << notes[0];
}

}  // namespace
