#pragma once

#include <cstdint>
#include <string>

struct CpuRenderer;
struct MirrorSystem;

// The user's pictures in the sprites, for the run: a loader thread, the
// timer that asks it for the next picture, and the fade that shows each
// change in steps as their time comes, into whichever renderer draws.
struct UserPictures;

// What the last change cost, for the benchmarks (steady-clock nanoseconds).
struct PictureChangeTimes {
    std::int64_t requested = 0;  // the timer fired or Down was pressed
    std::int64_t decoding = 0;   // reading and decoding the file
    std::int64_t rebuilding = 0; // cutting the discs and building the first step's chains
    std::int64_t shown = 0;      // the first step handed to the renderer
};

// Pictures from `path` (a file or a folder), a new one every `seconds`;
// the order and the cut regions drawn from `seed`. isCpuDrawn tells which
// renderer takes them. Never null.
UserPictures* startUserPictures(const std::string& path, int seconds, unsigned seed, bool isCpuDrawn);
void stopUserPictures(UserPictures* pictures);

// A window pass begins (F1 made a new window and kaleidoscope): the next
// step puts the picture shown into its texture and takes its clock.
void userPicturesInNewWindow(UserPictures& pictures);

// The next picture now (Down).
void requestNextPicture(UserPictures& pictures);

// Once a frame, before it is drawn, on the clock of ms: asks for the next
// picture when its time is up and hands each step of a change to the
// renderer when its time comes (GL: into the scene's picture texture, which
// needs the pass's context current; the CPU: into cpu). Takes only what is
// ready: never waits, allocates nothing.
void stepUserPictures(UserPictures& pictures, MirrorSystem& ms, CpuRenderer* cpu);

// The file name of the picture shown, null while the ornaments are.
const char* shownPictureName(const UserPictures& pictures);

// For a stepped clock: waits, within seconds, until the loader has nothing
// in hand, so that the next stepUserPictures finds its work done.
bool settleUserPictures(UserPictures& pictures, double seconds);

PictureChangeTimes lastPictureChange(const UserPictures& pictures);

// The run's, when it shows the user's pictures.
extern UserPictures* gUserPictures;
