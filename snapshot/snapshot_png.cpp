#include "snapshot/snapshot_png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

static void setText(png_text& entry, int compression, const char* key, const char* text)
{
    entry.compression = compression;
    entry.key = const_cast<char*>(key);
    entry.text = const_cast<char*>(text);
}

// What the library's callbacks reach through its error pointer.
struct Encoding {
    char* failure;
    std::atomic<long>* rowsDone;
};

// The library's message is kept for the caller's one line, instead of a
// line of the library's own that would not name the file.
static void keepError(png_structp png, png_const_charp message)
{
    auto* encoding = static_cast<Encoding*>(png_get_error_ptr(png));
    std::snprintf(encoding->failure, kEncodeFailureSize, "libpng: %s", message);
    png_longjmp(png, 1);
}

static void countRow(png_structp png, png_uint_32, int)
{
    if (std::atomic<long>* rowsDone = static_cast<Encoding*>(png_get_error_ptr(png))->rowsDone)
        rowsDone->fetch_add(1, std::memory_order_relaxed);
}

// The encoded file, grown in memory as libpng hands it out.
struct MemoryFile {
    unsigned char* data;
    std::size_t size, capacity;
};

static void writeBytes(png_structp png, png_bytep bytes, png_size_t length)
{
    auto* file = static_cast<MemoryFile*>(png_get_io_ptr(png));
    if (length > file->capacity - file->size) {
        std::size_t capacity = file->capacity > 0 ? file->capacity : 64 * 1024;
        while (capacity - file->size < length)
            capacity *= 2;
        auto* grown = static_cast<unsigned char*>(std::realloc(file->data, capacity));
        if (grown == nullptr) {
            auto* encoding = static_cast<Encoding*>(png_get_error_ptr(png));
            std::snprintf(encoding->failure, kEncodeFailureSize, "out of memory for the encoded file");
            png_longjmp(png, 1);
        }
        file->data = grown;
        file->capacity = capacity;
    }
    std::memcpy(file->data + file->size, bytes, length);
    file->size += length;
}

static void flushNothing(png_structp) {}

// A warning does not stop the snapshot; were it told, a snapshot that
// then fails would take more than its one line.
static void dropWarning(png_structp, png_const_charp) {}

// Everything libpng touches lives in the caller's frame, so nothing needs a
// destructor between the recovery point and a long jump back to it.
static bool encodeTo(MemoryFile* out, const char* title, unsigned char** rows, int width, int height,
                     char (&failure)[kEncodeFailureSize], std::atomic<long>* rowsDone)
{
    Encoding encoding{failure, rowsDone};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoding, keepError, dropWarning);
    if (png == nullptr) {
        std::snprintf(failure, sizeof failure, "out of memory for the PNG writer");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure, sizeof failure, "out of memory for the PNG header");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, writeBytes, flushNothing);
    png_set_write_status_fn(png, countRow);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_text text[3] = {};
    setText(text[0], PNG_TEXT_COMPRESSION_NONE, "Title", title);
    setText(text[1], PNG_TEXT_COMPRESSION_NONE, "Author", "Orvandel");
    setText(text[2], PNG_TEXT_COMPRESSION_zTXt, "Description", "Kaleidoscope Snapshot");
    png_set_text(png, info, text, 3);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool encodeSnapshotPng(const char* title, unsigned char** rows, int width, int height, unsigned char** data,
                       std::size_t* size, char (&failure)[kEncodeFailureSize], std::atomic<long>* rowsDone)
{
    // Into memory: the file itself is written afterwards, where every
    // failure can be told once.
    MemoryFile out{nullptr, 0, 0};
    if (!encodeTo(&out, title, rows, width, height, failure, rowsDone)) {
        std::free(out.data);
        return false;
    }
    *data = out.data;
    *size = out.size;
    return true;
}
