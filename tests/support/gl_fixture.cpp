/*
 * Gives each test a fresh context, so no GL state carries over.
 */
#include "support/gl_fixture.h"

#include "platform/offscreen_gl.h"

void GLTest::SetUp()
{
    gl = createOffscreenGL(kWidth, kHeight);
    ASSERT_NE(gl, nullptr) << "no offscreen GL context";
}

void GLTest::TearDown()
{
    destroyOffscreenGL(gl);
    gl = nullptr;
}
