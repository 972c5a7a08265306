#pragma once

#include <filesystem>
#include <string>
#include <vector>

// At most this many pictures are taken from one folder: more would only
// cost memory for a list never seen through.
constexpr std::size_t kMaxListedPictures = 100000;

// The pictures a path names: the file itself (whatever its name), or the
// files of the folder and its subfolders named as JPEG or PNG pictures.
// Folder links are followed once each; hidden files and folders (names
// starting with a dot) are left out. What is passed over on the way
// (unreadable folders, broken or looping links, files of other kinds) goes
// into `notes`, one line each, without the program's name.
std::vector<std::filesystem::path> listPictures(const std::filesystem::path& path, std::vector<std::string>& notes);

// Paths to and from the UTF-8 text the program prints and takes, the same
// on every system.
std::filesystem::path pathFromUtf8(const std::string& text);
std::string utf8Of(const std::filesystem::path& path);

// True for the names a JPEG or a PNG goes by (.jpg, .jpeg, .jpe, .jfif, .png,
// in any case).
bool isPictureName(const std::filesystem::path& path);
