/*
 * Turns libjpeg's fatal errors into a jump back to the loader's setjmp, which must have run before
 * any call that can fail.
 */
#include "images/jpeg_error.h"

#include <cstddef>
#include <type_traits>

static_assert(std::is_standard_layout_v<JpegErrorManager> && offsetof(JpegErrorManager, pub) == 0,
              "the exit finds the jump buffer from the standard members");

void jpegErrorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->recovery, 1);
}

jpeg_error_mgr* useJpegErrorManager(JpegErrorManager& manager)
{
    jpeg_std_error(&manager.pub);
    // Must follow jpeg_std_error, which fills in the whole table and would put back the exit that
    // ends the process.
    manager.pub.error_exit = jpegErrorExit;
    return &manager.pub;
}

void refuseJpeg(j_common_ptr cinfo, const char* reason)
{
    std::fprintf(stderr, "tamberlo: picture refused: %s\n", reason);
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->recovery, 1);
}
