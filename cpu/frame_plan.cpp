/*
 * Turns the mirror and scene state of one frame into a FramePlan. A layer's own placement is
 * inverted and combined with pixelToPlane for its depth, which gives a map from pixels to the
 * layer's coordinates; for clouds, logo and sprites, texturedQuad then derives the texel map,
 * level of detail and pixel bounds. planFrame plans the backdrop first, then walks the wedge
 * passes and appends the sprites of each copy in the order they are to be blended. The plan is
 * reused from frame to frame, so its counters restart here.
 */
#include "cpu/frame_plan.h"

#include "cpu/blend.h"

#include "mirror/mirror_state.h"
#include "mirror/view_field.h"
#include "scene/cloud_layer.h"
#include "scene/gradient.h"
#include "scene/pattern_scene.h"

#include <algorithm>
#include <cmath>

namespace {

// The logo's quad, in the plane of the clouds.
constexpr double kLogoX = 5.0, kLogoY = -5.0, kLogoHalfWidth = 2.0, kLogoHalfHeight = 0.25;
constexpr float kLogoOpacity = 0.15f;
constexpr float kDark[3] = {0.0f, 0.0f, 0.25f};
constexpr float kPale[3] = {0.5f, 0.5f, 1.0f};

// From a pixel to the point it shows in the plane at this distance in front
// of the camera: the projection shows the view's height as twice the
// distance times the field's half height, and a pixel's centre lies half a
// pixel in.
Affine pixelToPlane(int width, int height, double distance)
{
    // The half pixel is already in the constants, so callers pass whole column and row numbers.
    // With half = 12 and a height of 480 a pixel is 0.05 wide, and row 0 lands at y = 11.975, half
    // a pixel below the top edge at 12.
    const double half = distance * viewField(width, height).halfHeight;
    const double unit = 2.0 * half / height;
    return {unit, 0.0, half * (1.0 - width) / height, 0.0, -unit, half * (height - 1.0) / height};
}

// log2 of the larger of the texel steps a pixel makes along x and along y.
double levelOfDetail(const Affine& toTexel)
{
    // Two texels a pixel give 1, one gives 0, and a magnified texture gives a negative level.
    const double rho = std::max(std::hypot(toTexel.xx, toTexel.yx), std::hypot(toTexel.xy, toTexel.yy));
    return std::log2(rho);
}

// The pixels whose centres may lie in the quad: its corners' bounds, and a
// pixel more for rounding.
void bounds(const Affine& toQuad, int viewWidth, int viewHeight, TexturedQuad& q)
{
    // The quad may be turned, so any corner can be the extreme one and all four are mapped back to
    // pixels.
    const Affine toPixel = inverse(toQuad);
    double left = 1e30, right = -1e30, top = 1e30, bottom = -1e30;
    for (const Point c : {Point{-1, -1}, Point{1, -1}, Point{1, 1}, Point{-1, 1}}) {
        const Point p = apply(toPixel, c);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const double w = viewWidth, h = viewHeight;
    // Clamping comes before the cast, so far-off corners cannot overflow an int. A quad wholly
    // left of the view gets left = right = 0, which is empty. Right and bottom are exclusive: a
    // corner at 10.3 gives 13, so pixel 12 is the last one tried.
    q.left = static_cast<int>(std::clamp(std::floor(left) - 1.0, 0.0, w));
    q.right = static_cast<int>(std::clamp(std::ceil(right) + 2.0, 0.0, w));
    q.top = static_cast<int>(std::clamp(std::floor(top) - 1.0, 0.0, h));
    q.bottom = static_cast<int>(std::clamp(std::ceil(bottom) + 2.0, 0.0, h));
}

// The quad [-1, 1] x [-1, 1] with texture coordinates s from s0 to s1 along
// x and t from tBottom (y = -1) to tTop (y = 1).
TexturedQuad texturedQuad(const Affine& toQuad, double s0, double s1, double tBottom, double tTop, int width,
                          int height, int viewWidth, int viewHeight)
{
    // For s from 0 to 1 and a width of 256 both factors are 128, so x = -1 maps to texel 0 and x =
    // 1 to texel 256.
    const Affine quadToTexel{(s1 - s0) / 2.0 * width,       0.0, (s0 + s1) / 2.0 * width,
                             0.0, (tTop - tBottom) / 2.0 * height, (tBottom + tTop) / 2.0 * height};
    const Affine toTexel = quadToTexel * toQuad;
    TexturedQuad q{};
    q.toQuad = toPixelMap(toQuad);
    q.toTexel = toPixelMap(toTexel);
    q.lod = static_cast<float>(levelOfDetail(toTexel));
    q.hasMipmaps = true;
    q.coversView = true;
    bounds(toQuad, viewWidth, viewHeight, q);
    // The map is affine and the quad convex, so when the four corner pixels' centres lie inside,
    // every centre between them does too.
    const Point corners[4] = {{0, 0}, {viewWidth - 1.0, 0}, {0, viewHeight - 1.0}, {viewWidth - 1.0, viewHeight - 1.0}};
    for (const Point& c : corners) {
        const Point p = apply(toQuad, c);
        if (std::abs(p.x) > 1.0 || std::abs(p.y) > 1.0)
            q.coversView = false;
    }
    return q;
}

void setColour(TexturedQuad& q, float r, float g, float b, float a)
{
    q.colour[0] = r;
    q.colour[1] = g;
    q.colour[2] = b;
    q.colour[3] = std::clamp(a, 0.0f, 1.0f);
}

void planClouds(const MirrorState& ms, const TextureSizes& sizes, FramePlan& plan)
{
    const double t = ms.curTime;
    const double c = static_cast<float>(cloudScale(ms.viewWidth, ms.viewHeight));
    const Affine frame = affineScale(c, c) * affineRotation(static_cast<float>(1.5 * t));
    const Affine toQuad = inverse(frame) * pixelToPlane(ms.viewWidth, ms.viewHeight, kEyeDistance);
    const double phases[2] = {cloudPhase(t, 0.0), cloudPhase(t, 0.5)};
    const double centres[2] = {0.5, 1.0};
    // Replaces the true that texturedQuad sets, so magnified clouds are read from level 0 alone.
    const bool hasMipmaps = !cloudsAreMagnified(ms.viewWidth, ms.viewHeight);
    for (int i = 0; i < 2; ++i) {
        const CloudWindow w = cloudWindow(phases[i]);
        // The corners' coordinates as the GL passes hand them over, in float.
        const float s0 = static_cast<float>(centres[i] - w.width / 2.0);
        // The second layer's window is centred on 1.0, so it runs past the texture's edge and
        // relies on repetition: a width of 0.5 gives s from 0.75 to 1.25.
        const float s1 = static_cast<float>(s0 + w.width);
        const float t0 = static_cast<float>(0.5 - w.height / 2.0);
        const float t1 = static_cast<float>(t0 + w.height);
        TexturedQuad& q = plan.clouds[i];
        // t1, the larger value, goes to the quad's bottom edge because picture rows are stored top
        // first.
        q = texturedQuad(toQuad, s0, s1, t1, t0, sizes.width[1], sizes.height[1], ms.viewWidth, ms.viewHeight);
        q.hasMipmaps = hasMipmaps;
        setColour(q, 1.0f, 1.0f, 1.0f, static_cast<float>(w.opacity));
    }
}

void planLogo(const MirrorState& ms, const TextureSizes& sizes, FramePlan& plan)
{
    const double t = ms.curTime;
    // Swings between 1 and 0: at curTime 0 the logo is (1, 0, 0), and half a cycle on, near 31.4,
    // it is (0, 1, 1).
    const float e = static_cast<float>((std::cos(0.1 * t) + 1.0) * 0.5);
    const Affine frame = affineTranslation(kLogoX, kLogoY) * affineScale(kLogoHalfWidth, kLogoHalfHeight);
    const Affine toQuad = inverse(frame) * pixelToPlane(ms.viewWidth, ms.viewHeight, kEyeDistance);
    plan.logo = texturedQuad(toQuad, 0.0, 1.0, 1.0, 0.0, sizes.width[2], sizes.height[2], ms.viewWidth,
                             ms.viewHeight);
    setColour(plan.logo, e, 1.0f - e, 1.0f - e, kLogoOpacity);
}

void planGradient(const MirrorState& ms, FramePlan& plan)
{
    const Affine toSquare = inverse(affineRotation(static_cast<float>(8.0 * ms.curTime))) *
                            pixelToPlane(ms.viewWidth, ms.viewHeight, kEyeDistance - kGradientPlaneZ);
    // Dark along the top edge (y = 32), pale along the bottom one.
    const double h = kGradientHalfSide;
    // Only x carries the parameter: y = h gives 0, y = 0 gives 0.5 and y = -h gives 1. The second
    // row is left at zero.
    const Affine toParameter = Affine{0.0, -1.0 / (2.0 * h), 0.5, 0.0, 0.0, 0.0} * toSquare;
    plan.gradient.toParameter = toPixelMap(toParameter);
    for (int c = 0; c < 3; ++c) {
        plan.gradient.dark[c] = kDark[c];
        plan.gradient.pale[c] = kPale[c];
    }
}

// Rewrites a clip plane in pixel terms by putting the pixel's point into a x + b y. Only the first
// two coefficients are read, so the plane must contain the view axis; the sign is then the same at
// every depth, and one pair of planes serves all sprites of a copy.
PixelPlane pixelPlane(const double plane[4], const Affine& toCopy)
{
    const double a = plane[0], b = plane[1];
    return {static_cast<float>(a * toCopy.xx + b * toCopy.yx), static_cast<float>(a * toCopy.xy + b * toCopy.yy),
            static_cast<float>(a * toCopy.x0 + b * toCopy.y0)};
}

void planSprite(const MirrorState& ms, const Sprite& sprite, bool isFlyThrough, const Affine& copyFrame,
                const TextureSizes& sizes, SpritePlacement& p)
{
    const double s = isFlyThrough ? 2.0f * sprite.scale : sprite.scale;
    // Applied from right to left: the unit quad is scaled, turned, moved to the sprite's place,
    // then carried into the copy's frame.
    const Affine quadToEye = copyFrame * affineTranslation(sprite.pos.x, sprite.pos.y) *
                             affineRotation(-sprite.rotation) * affineScale(s, s);
    // The quad's corners lie one unit in front of its centre.
    const double distance = kEyeDistance - (static_cast<double>(sprite.pos.z) + 1.0);
    const Affine toQuad = inverse(quadToEye) * pixelToPlane(ms.viewWidth, ms.viewHeight, distance);
    p.quad = texturedQuad(toQuad, sprite.texU, static_cast<float>(sprite.texU + sprite.texW),
                          static_cast<float>(sprite.texV + sprite.texH), sprite.texV, sizes.width[0],
                          sizes.height[0], ms.viewWidth, ms.viewHeight);
    setColour(p.quad, 1.0f, 1.0f, 1.0f, sprite.alpha);
    p.modulation = 0;
    // Alpha goes in first and ends in the top byte: white at opacity 0.5 becomes 0x80FFFFFF.
    for (const int c : {3, 0, 1, 2})
        p.modulation = p.modulation << 8 | static_cast<std::uint32_t>(roundToByte(255.0f * p.quad.colour[c]));
    p.tile = sprite.tile;
    const PixelMap& m = p.quad.toTexel;
    auto fixed = [](double v) { return static_cast<std::int32_t>(std::llround(v * 65536.0)); };
    // Starting from the quad's first pixel keeps u0 and v0 near the sprite's own texels, as 32
    // bits hold only 32768 texels either way. The products are taken in double before rounding;
    // 1.5 texels become 98304.
    p.toTexel = {p.quad.left, p.quad.top,
                 fixed(double{m.xx} * p.quad.left + double{m.xy} * p.quad.top + m.x0), fixed(m.xx), fixed(m.xy),
                 fixed(double{m.yx} * p.quad.left + double{m.yy} * p.quad.top + m.y0), fixed(m.yx), fixed(m.yy)};
    p.centreU = (sprite.texU + sprite.texW / 2.0f) * static_cast<float>(sizes.width[0]);
    p.centreV = (sprite.texV + sprite.texH / 2.0f) * static_cast<float>(sizes.height[0]);

    // An empty pixel range takes the sprite out of drawing while its entry keeps its place in the
    // list.
    if (p.quad.colour[3] <= 0.0f)
        p.quad.right = p.quad.left;  // blends to what lies below it
}

}  // namespace

void planFrame(const MirrorState& ms, const PatternScene& scene, bool isFlyThrough, const TextureSizes& sizes,
               FramePlan& plan)
{
    plan.width = ms.viewWidth;
    plan.height = ms.viewHeight;
    planGradient(ms, plan);
    planClouds(ms, sizes, plan);
    planLogo(ms, sizes, plan);

    WedgePlan wedges;
    planWedges(ms, wedges);
    plan.isClipped = wedges.isClipped;
    plan.nbrCopies = 0;
    plan.nbrPlacements = 0;
    const Affine spriteFrame = affineRotation(static_cast<float>(-ms.curTime));
    // Distance 1 is enough for the wedge tests, since their planes pass through the eye.
    const Affine toUnitPlane = pixelToPlane(ms.viewWidth, ms.viewHeight, 1.0);
    for (int i = 0; i < wedges.nbrPasses; ++i) {
        const WedgePass& pass = wedges.passes[i];
        const Affine passFrame = spriteFrame * affineRotation(pass.rotation);
        for (int c = 0; c < pass.nbrCopies; ++c) {
            const WedgeCopy& copy = pass.copies[c];
            // The mirroring acts on x before the pass's rotation, so the copy is flipped across
            // its own axis and then turned into place.
            const Affine copyFrame = copy.isMirrored ? passFrame * affineScale(-1.0, 1.0) : passFrame;
            const Affine toCopy = inverse(copyFrame) * toUnitPlane;
            const bool partial = copy.planes == PlanePair::Partial;
            // The array has room for two copies a pass, so planWedges must not hand out more.
            CopyPlan& cp = plan.copies[plan.nbrCopies];
            cp.planes[0] = pixelPlane(partial ? ms.partialStartPlane : ms.startPlane, toCopy);
            cp.planes[1] = pixelPlane(partial ? ms.partialEndPlane : ms.endPlane, toCopy);
            if (scene.sprites != nullptr)
                for (int s = 0; s < kNbrSprites; ++s) {
                    // The slot still holds an earlier frame's values. planSprite sets every field
                    // but copy, so a field added to SpritePlacement has to be filled there or
                    // here.
                    SpritePlacement& p = plan.placements[plan.nbrPlacements++];
                    planSprite(ms, scene.sprites[s], isFlyThrough, copyFrame, sizes, p);
                    p.copy = plan.nbrCopies;
                }
            // Counted up only after the sprites, which store the current value as their index into
            // copies.
            ++plan.nbrCopies;
        }
    }
}
