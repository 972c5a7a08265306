/*
 * Turns a path the user gave into a list of picture files, searching folders and the folders
 * inside them. Trouble with one folder or entry becomes a note and the search goes on, so the list
 * can be partial or empty with the reasons in notes. Files are chosen by extension; their contents
 * are not opened here.
 */
#include "images/picture_folder.h"

#include <set>
#include <system_error>

namespace fs = std::filesystem;

bool isPictureName(const fs::path& path)
{
    std::string extension = utf8Of(path.extension());
    // Lowers ASCII letters by hand, so the result does not depend on the locale and bytes of other
    // UTF-8 characters stay as they are.
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension == ".jpg" || extension == ".jpeg" || extension == ".jpe" || extension == ".jfif" ||
           extension == ".png";
}

fs::path pathFromUtf8(const std::string& text)
{
    // A char8_t string makes the path read the bytes as UTF-8, whatever the platform's narrow
    // encoding is.
    return fs::path(std::u8string(text.begin(), text.end()));
}

std::string utf8Of(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

static std::string quoted(const fs::path& path)
{
    std::string text(1, '\'');
    text += utf8Of(path);
    text += '\'';
    return text;
}

std::vector<fs::path> listPictures(const fs::path& path, std::vector<std::string>& notes)
{
    std::vector<fs::path> pictures;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found || error) {
        notes.push_back(quoted(path) + ": " +
                        (status.type() == fs::file_type::not_found ? std::string("no such file or folder")
                                                                   : error.message()));
        return pictures;
    }
    // A path that is no folder is taken whatever its extension, since the user named it directly.
    if (!fs::is_directory(status)) {
        pictures.push_back(path);
        return pictures;
    }

    // Holds resolved paths, so a link back to a parent folder is recognised and the search cannot
    // circle.
    std::set<fs::path> searched;
    // Folders still to search, used as a stack: the one found last is searched next, without
    // recursion.
    std::vector<fs::path> folders{path};
    std::size_t otherFiles = 0;
    bool isFull = false;
    while (!folders.empty() && !isFull) {
        const fs::path folder = folders.back();
        folders.pop_back();
        const fs::path real = fs::canonical(folder, error);
        if (error) {
            notes.push_back(quoted(folder) + ": passed over: " + error.message());
            continue;
        }
        if (!searched.insert(real).second) {
            notes.push_back(quoted(folder) + ": passed over: a link to a folder already searched");
            continue;
        }
        fs::directory_iterator it(folder, error), end;
        if (error) {
            notes.push_back(quoted(folder) + ": passed over: " + error.message());
            continue;
        }
        for (; it != end; it.increment(error)) {
            if (error)
                break;
            const fs::path& entry = it->path();
            // Matches a dot at position 0, so hidden files and folders are skipped and not counted
            // among the other files.
            if (utf8Of(entry.filename()).rfind('.', 0) == 0)
                continue;
            // Kept apart from error, which the loop reserves for the iterator: one unreadable
            // entry must not end the folder's search.
            std::error_code entryError;
            // This status follows links, so a linked folder is queued like a real one and checked
            // against searched later.
            const fs::file_status entryStatus = it->status(entryError);
            if (entryError) {
                notes.push_back(quoted(entry) + ": passed over: " + entryError.message());
                continue;
            }
            if (fs::is_directory(entryStatus)) {
                folders.push_back(entry);
            } else if (fs::is_regular_file(entryStatus) && isPictureName(entry)) {
                pictures.push_back(entry);
                if (pictures.size() == kMaxListedPictures) {
                    notes.push_back(quoted(path) + ": only the first " + std::to_string(kMaxListedPictures) +
                                    " pictures are taken");
                    // The break leaves this folder, and the flag stops the outer loop from taking
                    // up those still waiting.
                    isFull = true;
                    break;
                }
            } else {
                ++otherFiles;
            }
        }
        // A failed step to the next entry ends the loop above and is reported here; pictures found
        // before it stay in the list.
        if (error)
            notes.push_back(quoted(folder) + ": not searched to its end: " + error.message());
    }
    // One total for the whole search, so a folder full of other files gives a single note.
    if (otherFiles > 0)
        notes.push_back(quoted(path) + ": " + std::to_string(otherFiles) + " file" + (otherFiles == 1 ? "" : "s") +
                        " not named as JPEG or PNG pictures (.jpg, .jpeg, .png) passed over");
    return pictures;
}
