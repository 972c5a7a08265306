// XScreenSaver's image settings as ~/.xscreensaver holds them.
#include "app/saver_image_settings.h"

#include <gtest/gtest.h>

namespace {

TEST(SaverImageSettings, TheFolderOnlyWhenRandomImagesAreChosen)
{
    const struct {
        const char* text;
        const char* folder;
    } cases[] = {
        // As xscreensaver-settings writes them.
        {"chooseRandomImages:\tTrue\nimageDirectory:\t/home/ann/Photos\n", "/home/ann/Photos"},
        {"imageDirectory:\t~/Pictures\nchooseRandomImages:\tTrue\n", "/home/ann/Pictures"},
        {"chooseRandomImages:\tFalse\nimageDirectory:\t/home/ann/Photos\n", ""},
        {"chooseRandomImages:\tTrue\nimageDirectory:\t\n", ""},
        {"chooseRandomImages:\tTrue\n", ""},
        {"imageDirectory:\t/srv/pictures\n", ""},  // XScreenSaver's default is False
        {"", ""},
        // Resource spellings the X resource manager takes too, and spaces.
        {"*chooseRandomImages: on\n*imageDirectory:  /media/photos with spaces  \n", "/media/photos with spaces"},
        {"xscreensaver.chooseRandomImages: yes\r\nxscreensaver.imageDirectory: /p\r\n", "/p"},
        {"chooseRandomImages: true\nimageDirectory: ~\n", "/home/ann"},
        // The last of a setting counts; other resources are left alone.
        {"chooseRandomImages: True\nchooseRandomImages: False\nimageDirectory: /p\n", ""},
        {"grabDesktopImages: True\nchooseRandomImages: True\nimageDirectory: /p\ntextMode: url\n", "/p"},
        {"programs: \\\n  GL: tamberlo --root \\n\\\n  chooseRandomImages: nonsense\nchooseRandomImages: True\n"
         "imageDirectory: /p\n",
         "/p"},
        {"chooseRandomImagesX: True\nimageDirectory: /p\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chosenImageFolder(c.text, "/home/ann"), c.folder) << c.text;
}

}  // namespace
