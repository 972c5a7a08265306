// The scene's designed drawing, read back: the backdrop's gradient, logo and
// clouds, and one sprite, each against what the geometry says a pixel must
// show. The scene's three textures are swapped for small ones of the test's
// own, so that each layer shows alone and its placement can be read off.
#include "images/texture_image.h"
#include "mirror/mirror_system.h"
#include "platform/offscreen_gl.h"
#include "scene/display_mode.h"
#include "scene/pattern_scene.h"
#include "scene/sprite.h"
#include "support/frame_player.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// An ordinary 4 : 3 view.
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kTolerance = 3;  // levels of 255

struct Rgb {
    double r, g, b;  // 0 to 1
};

// Pixels per unit in a plane at a distance from the camera (90-degree view).
double pixelsPerUnit(double distance)
{
    return kHeight / 2.0 / distance;
}

// The window position of a point of the plane at that distance.
void toWindow(double x, double y, double distance, double* wx, double* wy)
{
    *wx = kWidth / 2.0 + x * pixelsPerUnit(distance);
    *wy = kHeight / 2.0 + y * pixelsPerUnit(distance);
}

// The gradient square behind a window pixel at time t: dark blue (0, 0, 0.25)
// along its top edge, pale blue (0.5, 0.5, 1) along the bottom, turned
// counter-clockwise by 8 t degrees, in the plane 15.5 units away.
Rgb gradientAt(double t, double wx, double wy)
{
    const double x = (wx - kWidth / 2.0) / pixelsPerUnit(15.5);
    const double y = (wy - kHeight / 2.0) / pixelsPerUnit(15.5);
    const double turn = 8.0 * t * M_PI / 180.0;
    const double squareY = -x * std::sin(turn) + y * std::cos(turn);
    const double f = (32.0 - squareY) / 64.0;
    return {0.5 * f, 0.5 * f, 0.25 + 0.75 * f};
}

GLuint makeTexture(int width, int height, GLenum format, const std::vector<unsigned char>& texels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE,
                 texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return name;
}

GLuint transparent() { return makeTexture(1, 1, GL_ALPHA, {0}); }
GLuint opaque() { return makeTexture(1, 1, GL_ALPHA, {255}); }

class SceneDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        gl = createOffscreenGL(kWidth, kHeight);
        ASSERT_NE(gl, nullptr);
        resetDisplayMode();
        ms = std::make_unique<MirrorSystem>(kWidth, kHeight);
        ASSERT_NE(ms->scene->textures, nullptr);
        useTextures(transparent(), transparent(), transparent());
        for (int i = 0; i < 10; ++i)
            hide(sprite(i));
    }

    void TearDown() override
    {
        ms.reset();
        resetDisplayMode();
        destroyOffscreenGL(gl);
    }

    // In place of the scene's, which go; the scene deletes these with itself.
    void useTextures(GLuint picture, GLuint clouds, GLuint logo)
    {
        TextureImage* textures = ms->scene->textures;
        for (int i = 0; i < 3; ++i)
            if (textures[i].textureId != 0)
                glDeleteTextures(1, &textures[i].textureId);
        textures[0].textureId = picture;
        textures[1].textureId = clouds;
        textures[2].textureId = logo;
    }

    Sprite& sprite(int i) { return ms->scene->sprites[i]; }

    // Behind the camera, where nothing of it is drawn.
    static void hide(Sprite& s)
    {
        s.pos = Vec3{0.0f, 0.0f, 50.0f};
        s.scale = 1.0f;
        s.rotation = 0.0f;
        s.alpha = 1.0f;
    }

    // Backdrop and sprites as a frame draws them at time t, without mirrors.
    void drawAt(float t)
    {
        ms->curTime = t;
        glClearColor(0, 0, 0, 1);
        drawUnmirrored(*ms);
        pixels.assign(kWidth * kHeight * 3, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    }

    const unsigned char* at(double wx, double wy) const
    {
        const int x = static_cast<int>(std::floor(wx));
        const int y = static_cast<int>(std::floor(wy));
        return &pixels[(static_cast<size_t>(y) * kWidth + x) * 3];
    }

    void expectColour(double wx, double wy, const Rgb& expected, const std::string& what) const
    {
        const unsigned char* p = at(wx, wy);
        const double want[3] = {expected.r, expected.g, expected.b};
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], want[c] * 255.0, kTolerance)
                << what << ", channel " << c << " at window (" << wx << ", " << wy << ")";
    }

    bool isWhiteAt(double x, double y) const
    {
        double wx = 0.0, wy = 0.0;
        toWindow(x, y, 5.5, &wx, &wy);
        const unsigned char* p = at(wx, wy);
        return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
    }

    OffscreenGL* gl = nullptr;
    std::unique_ptr<MirrorSystem> ms;
    std::vector<unsigned char> pixels;
};

TEST_F(SceneDrawing, TheGradientRunsFromDarkAtTheTopToPaleAtTheBottomTurningCounterClockwise)
{
    for (const float t : {0.0f, 5.0f, 11.25f, 30.0f}) {
        drawAt(t);
        for (int j = 1; j < 6; ++j)
            for (int i = 1; i < 8; ++i) {
                const double wx = i * kWidth / 8.0 + 0.5, wy = j * kHeight / 6.0 + 0.5;
                expectColour(wx, wy, gradientAt(t, wx, wy), "gradient at " + std::to_string(t) + " s");
            }
    }
    // A quarter turn puts the dark edge on the left.
    drawAt(11.25f);
    EXPECT_LT(at(10.5, 120.5)[2] + 40, at(310.5, 120.5)[2]);
}

TEST_F(SceneDrawing, TheLogoSitsRightOfCentreBelowAndDriftsFromRedToCyan)
{
    useTextures(transparent(), transparent(), opaque());
    const struct {
        float t;
        double e;  // red share of the logo's colour
    } moments[] = {{0.0f, 1.0}, {15.707963f, 0.5}, {31.415927f, 0.0}, {50.0f, (std::cos(5.0) + 1.0) * 0.5}};
    for (const auto& m : moments) {
        drawAt(m.t);
        const std::string when = " at " + std::to_string(m.t) + " s";
        // Inside the 4 x 0.5 rectangle round (5, -5) in the plane z = 0.
        for (const auto& [x, y] : {std::pair{5.0, -5.0}, {3.15, -5.0}, {6.85, -5.0}, {5.0, -5.18}, {5.0, -4.82}}) {
            double wx = 0.0, wy = 0.0;
            toWindow(x, y, 5.5, &wx, &wy);
            const Rgb g = gradientAt(m.t, wx, wy);
            const Rgb tinted = {0.85 * g.r + 0.15 * m.e, 0.85 * g.g + 0.15 * (1 - m.e), 0.85 * g.b + 0.15 * (1 - m.e)};
            expectColour(wx, wy, tinted, "logo" + when);
        }
        // Just outside it, the gradient alone.
        for (const auto& [x, y] : {std::pair{2.85, -5.0}, {7.15, -5.0}, {5.0, -5.32}, {5.0, -4.68}, {-5.0, -5.0}}) {
            double wx = 0.0, wy = 0.0;
            toWindow(x, y, 5.5, &wx, &wy);
            expectColour(wx, wy, gradientAt(m.t, wx, wy), "beside the logo" + when);
        }
    }
}

TEST_F(SceneDrawing, TheCloudsFillTheLongerSideTurnAndTheSecondLayerIsCentredOnTheImageEdge)
{
    // One column of sixteen opaque: the layers show where the window's s
    // lies in the first sixteenth of a repeat of the image.
    std::vector<unsigned char> column(16, 0);
    column[0] = 255;
    useTextures(transparent(), makeTexture(16, 1, GL_ALPHA, column), transparent());

    // At 0 s the first layer is invisible and the second fully opaque, its
    // window s from 0.875 to 1.125 across the square's width: white from the
    // centre to half the square's half side, 7.75 x 4/3 units.
    drawAt(0.0f);
    const double band = 0.5 * 7.75 * kWidth / kHeight;
    for (const double x : {0.3, 2.5, band - 0.2})
        for (const double y : {-4.0, 0.0, 4.0})
            EXPECT_TRUE(isWhiteAt(x, y)) << "in the band at (" << x << ", " << y << ")";
    for (const double x : {-0.3, -2.5, band + 0.2, 6.8})
        for (const double y : {-4.0, 0.0, 4.0})
            EXPECT_FALSE(isWhiteAt(x, y)) << "beside the band at (" << x << ", " << y << ")";

    // At 20 s the phases are those of 0 s and the layers have turned 30
    // degrees counter-clockwise: the band's edge runs along 120 degrees.
    drawAt(20.0f);
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const struct {
        double x, y;
        bool isWhite;
    } turned[] = {
        {2.5 * c, 2.5 * s, true}, {0.0, 3.0, true},  {3.0, -3.0, true},    {-2.5 * c, -2.5 * s, false},
        {0.0, -3.0, false},       {-3.0, 3.0, false}, {-1.0, -1.0, false}, {band * c + 0.3, band * s + 0.3, false},
    };
    for (const auto& p : turned)
        EXPECT_EQ(isWhiteAt(p.x, p.y), p.isWhite) << "at (" << p.x << ", " << p.y << ") after 20 s";
}

// A picture of 4 x 4 texels whose lower right quarter, tile 6, holds red and
// green in its first stored row and yellow and cyan in its second.
GLuint quarterPicture()
{
    std::vector<unsigned char> texels(4 * 4 * 4, 0);
    auto set = [&](int row, int column, unsigned char r, unsigned char g, unsigned char b) {
        unsigned char* t = &texels[(row * 4 + column) * 4];
        t[0] = r;
        t[1] = g;
        t[2] = b;
        t[3] = 255;
    };
    set(2, 2, 255, 0, 0);
    set(2, 3, 0, 255, 0);
    set(3, 2, 255, 255, 0);
    set(3, 3, 0, 255, 255);
    return makeTexture(4, 4, GL_RGBA, texels);
}

// Where the four colours of the tile lie on screen, as the mean offset of
// their pixels from the view centre.
struct Placement {
    double x[4], y[4];
    int count[4];
};

Placement placementOf(const std::vector<unsigned char>& pixels)
{
    static const int colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {255, 255, 0}, {0, 255, 255}};
    Placement p = {};
    for (int j = 0; j < kHeight; ++j)
        for (int i = 0; i < kWidth; ++i) {
            const unsigned char* px = &pixels[(static_cast<size_t>(j) * kWidth + i) * 3];
            for (int k = 0; k < 4; ++k) {
                int d = 0;
                for (int c = 0; c < 3; ++c)
                    d += std::abs(px[c] - colours[k][c]);
                if (d > 30)
                    continue;
                p.x[k] += i + 0.5 - kWidth / 2.0;
                p.y[k] += j + 0.5 - kHeight / 2.0;
                ++p.count[k];
            }
        }
    for (int k = 0; k < 4; ++k)
        if (p.count[k] > 0) {
            p.x[k] /= p.count[k];
            p.y[k] /= p.count[k];
        }
    return p;
}

TEST_F(SceneDrawing, ASpriteShowsItsTileUprightTurnsClockwiseAndFliesThroughAtTwiceItsSize)
{
    useTextures(quarterPicture(), transparent(), transparent());
    Sprite& s = sprite(0);
    s.pos = Vec3{0.0f, 0.0f, 0.0f};
    s.scale = 1.0f;
    s.texU = s.texV = 0.5f;
    s.texW = s.texH = 0.5f;
    s.alpha = 1.0f;

    // The quad's corners lie 1 unit (times the drawn scale) from its centre,
    // in the plane 4.5 units from the camera. Quadrants: x right, y up.
    const double unit = pixelsPerUnit(4.5);
    const struct {
        const char* name;
        bool isFlyThrough;
        float rotation;
        float time;  // the sprite frame turns clockwise a degree a second
        int quadrant[4][2];  // of red, green, yellow, cyan
    } cases[] = {
        {"upright", false, 0.0f, 0.0f, {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}},
        {"a quarter turn", false, 90.0f, 0.0f, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}},
        {"in a frame turned a quarter", false, 0.0f, 90.0f, {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}},
        {"flying through", true, 0.0f, 0.0f, {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        isFlyThrough = c.isFlyThrough;
        s.rotation = c.rotation;
        drawAt(c.time);
        const Placement p = placementOf(pixels);
        const double size = c.isFlyThrough ? 2.0 : 1.0;
        for (int k = 0; k < 4; ++k) {
            // A quadrant of side `size` units, its centre half a side out.
            const double side = size * unit;
            EXPECT_NEAR(p.count[k], side * side, 0.1 * side * side) << "colour " << k;
            EXPECT_NEAR(p.x[k], c.quadrant[k][0] * side / 2.0, 2.0) << "colour " << k;
            EXPECT_NEAR(p.y[k], c.quadrant[k][1] * side / 2.0, 2.0) << "colour " << k;
        }
    }
}

}  // namespace
