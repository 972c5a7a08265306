#pragma once

#include "png_file.h"

#include "mirror/mirror_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct OffscreenGL;

// Each test takes its snapshots in a fresh, empty working directory, with
// the counter back at the start of a run.
class SnapshotDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a GL context of that size and puts frame (top row first, RGB)
    // into its back buffer, exactly.
    void showFrame(int width, int height, const std::vector<unsigned char>& frame);

    std::vector<std::string> entries(const std::string& dir = ".") const;

    std::string dir;
    OffscreenGL* gl = nullptr;

private:
    std::string startDir;
};

// What the snapshot reads of the mirror system: the viewport size.
MirrorState viewport(int width, int height);

// writeSnapshot, and back when the file is saved (or its failure told).
void saveSnapshotNow(const MirrorState& ms);

// Distinct in every row and every column over the sizes the tests use, so a
// shifted, flipped or sheared read shows.
std::vector<unsigned char> patternFrame(int width, int height);

// Incompressible, for a file too big for a small disk.
std::vector<unsigned char> noiseFrame(int width, int height);

// Where two top-first RGB frames first differ, or "" if they agree.
std::string firstDifference(const std::vector<unsigned char>& got,
                            const std::vector<unsigned char>& want, int width);
