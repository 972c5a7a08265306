/*
 * Holds the GLSL sources that draw a frame in one pass: each pixel works out its backdrop, then
 * blends in the sprites of the one copy it lies in. A fragment shader is the header, one variant's
 * defines and the body, in that order, because GLSL wants #version first and #extension before
 * other code. The vertex shader hands on two vectors per corner: sky places the gradient and the
 * clouds, place the logo and the sprites. The renderer picks programs by the variants' positions
 * in their array, so that order has to match its indices.
 */
#include "mirror/one_pass_shader.h"

// Corners arrive in normalised device coordinates, so the modelview and projection matrices play
// no part. With w at 1 everywhere, sky and place are interpolated in straight lines across the
// screen. That is exact because each of their values is a turn, scale and shift of the screen
// position, the depth being constant within each plane. A pixel in the logo's box or the sprites'
// circle therefore gets the same values as it would from the full-screen quad. A value that is not
// such a straight-line function of position has to be worked out per pixel in the fragment shader
// instead.
const char* const kOnePassVertexSource = R"(#version 120
varying vec4 sky;
varying vec4 place;
void main()
{
    gl_Position = vec4(gl_Vertex.xy, 0.0, 1.0);
    sky = gl_MultiTexCoord0;
    place = gl_MultiTexCoord1;
}
)";

// The part of the screen a program draws decides what it needs: the logo
// only inside the logo's box, the sprites only within the circle they can
// reach. A software rasteriser pays for every texture read of a shader at
// every pixel, whatever ifs guard it, so each part gets only its own.
const char* const kOnePassVariants[kNbrOnePassVariants] = {
    "#define WITH_LOGO\n#define WITH_SPRITES\n",
    "#define WITH_SPRITES\n",
    "",
};

// Blending is done here in floating point, in the designed order: gradient
// (or the clear colour where the square does not reach), two cloud layers,
// logo, then the sprites of the one copy the pixel lies in.
const char* const kOnePassFragmentHeader = R"(#version 120
#extension GL_ARB_shader_texture_lod : require
)";

// Worked at a wedge angle of 60 degrees: a pixel at direction 0 has psi 150, so k is 2, an even
// copy; turned back by 120 degrees and flipped in x it lands at 300, inside the plain wedge from
// 270 to 330. If sprites 1 and 4 cover it, covering is 2 + 16 = 18: h is 4, leaving 2, then 1,
// leaving 0. With a at 0.5 for both, they add 0.5 and 0.25 of their colours and the backdrop keeps
// 0.25. The 10 in arrays and loops must follow kNbrSprites, the count the renderer uploads.
const char* const kOnePassFragmentSource = R"(
uniform sampler2D picture;
uniform sampler2D clouds;
uniform sampler2D logo;
uniform float gradientHalfSide;
uniform float gradientReach;    // the edge colours carry on out to here
uniform vec4 layerWindows[2];   // s0, t1, width, height of each cloud layer
uniform vec2 layerOpacities;
uniform vec4 logoColour;        // rgb, opacity
uniform vec2 logoSteps;         // logo texture coordinates' steps per pixel in x and y
uniform vec4 fold;              // wedge angle in radians, copies, 1 when mirrored
uniform vec4 screenSteps;       // the sprite-frame direction's step per pixel in x (xy), in y (zw)
uniform vec4 spritePlace[10];   // centre seen at unit depth (xy), tile centre (zw)
uniform vec4 spriteMap[10];     // rows of the map from direction to texture coordinates
uniform vec4 spriteLook[10];    // half the tile (xy), opacity (z)
varying vec4 sky;
varying vec4 place;

const float kHalfTurn = 3.14159265;

vec3 over(vec3 below, vec3 colour, float alpha)
{
    return below + (colour - below) * alpha;
}

vec3 cloudLayer(vec3 below, int i, bool inside)
{
    vec4 w = layerWindows[i];
    vec2 st = vec2(w.x + (sky.z + 1.0) * 0.5 * w.z, w.y - (sky.w + 1.0) * 0.5 * w.w);
    float a = texture2D(clouds, st).a * layerOpacities[i];
    return inside ? over(below, vec3(1.0), a) : below;
}

vec3 backdrop()
{
    vec3 colour = vec3(0.0);
    float across = clamp((sky.y + gradientHalfSide) / (2.0 * gradientHalfSide), 0.0, 1.0);
    if (all(lessThanEqual(abs(sky.xy), vec2(gradientReach))))
        colour = mix(vec3(0.5, 0.5, 1.0), vec3(0.0, 0.0, 0.25), across);
    bool inClouds = all(lessThanEqual(abs(sky.zw), vec2(1.0)));
    colour = cloudLayer(colour, 0, inClouds);
    colour = cloudLayer(colour, 1, inClouds);
    // Explicit derivatives: the screen's are not defined in the loop.
#ifdef WITH_LOGO
    float inLogo = all(greaterThanEqual(place.xy, vec2(0.0))) && all(lessThanEqual(place.xy, vec2(1.0))) ? 1.0 : 0.0;
    for (float n = 0.0; n < inLogo; n += 1.0) {
        float a = texture2DGradARB(logo, place.xy, vec2(logoSteps.x, 0.0), vec2(0.0, logoSteps.y)).a;
        colour = over(colour, logoColour.rgb, a * logoColour.a);
    }
#endif
    return colour;
}

// The direction q in the frame of the copy it falls in, with the screen's
// steps turned alike. The copies are wedges counter-clockwise from the ray
// at 270 degrees less one wedge: an even copy k is the mirrored copy of the
// pass turned by k wedges, an odd one the plain copy of the pass before.
// False beyond the last copy, in the gap a count a hair short of whole
// leaves.
bool foldIntoCopy(inout vec2 q, inout vec2 dx, inout vec2 dy)
{
    float a = fold.x;
    float psi = mod(atan(q.y, q.x) + 0.5 * kHalfTurn + a, 2.0 * kHalfTurn);
    float k = floor(psi / a);
    float odd = mod(k, 2.0);
    float r = -(k - odd) * a;
    mat2 turn = mat2(cos(r), sin(r), -sin(r), cos(r));
    vec2 flip = vec2(odd > 0.5 ? 1.0 : -1.0, 1.0);
    q = flip * (turn * q);
    dx = flip * (turn * dx);
    dy = flip * (turn * dy);
    return k < fold.y;
}

vec2 spriteOffset(int j, vec2 q)
{
    vec4 m = spriteMap[j];
    vec2 d = q - spritePlace[j].xy;
    return vec2(dot(m.xy, d), dot(m.zw, d));
}

// The sprites over the backdrop in drawing order, composited front to back
// (the same sum): the loop takes the highest covering sprite first and ends
// where no covering one is left or an opaque texel hides the rest, so most
// pixels read the picture once or not at all.
vec3 sprites(vec3 colour)
{
    vec2 q = place.zw;
    vec2 dx = screenSteps.xy;
    vec2 dy = screenSteps.zw;
    if (fold.z > 0.5 && !foldIntoCopy(q, dx, dy))
        return colour;
    // Which sprites cover the pixel, one bit each; exact in a float.
    float covering = 0.0;
    float bit = 1.0;
    for (int j = 0; j < 10; ++j) {
        vec2 off = spriteOffset(j, q);
        if (all(lessThanEqual(abs(off), spriteLook[j].xy)))
            covering += bit;
        bit *= 2.0;
    }
    vec3 sum = vec3(0.0);
    float through = 1.0;
    for (int n = 0; n < 10; ++n) {
        if (covering < 0.5 || through <= 0.0)
            break;
        // The highest bit: 2^h <= covering < 2^(h + 1), with room for rounding.
        float h = floor(log2(covering + 0.5));
        covering = floor(covering - exp2(h) + 0.5);
        // Picked by comparison, not by index: an index that differs from
        // pixel to pixel costs a software rasteriser a gather per component.
        vec4 m = vec4(0.0), p = vec4(0.0), look = vec4(0.0);
        for (int j = 0; j < 10; ++j) {
            bool here = h == float(j);
            m = here ? spriteMap[j] : m;
            p = here ? spritePlace[j] : p;
            look = here ? spriteLook[j] : look;
        }
        vec2 d = q - p.xy;
        // Level of detail from the sprite's own scale: across a seam the
        // screen's derivatives would mix two copies.
        vec2 gx = vec2(dot(m.xy, dx), dot(m.zw, dx));
        vec2 gy = vec2(dot(m.xy, dy), dot(m.zw, dy));
        vec4 texel = texture2DGradARB(picture, p.zw + vec2(dot(m.xy, d), dot(m.zw, d)), gx, gy);
        float a = texel.a * look.z;
        sum += through * a * texel.rgb;
        through *= 1.0 - a;
    }
    return sum + through * colour;
}

void main()
{
#ifdef WITH_SPRITES
    gl_FragColor = vec4(sprites(backdrop()), 1.0);
#else
    gl_FragColor = vec4(backdrop(), 1.0);
#endif
}
)";
