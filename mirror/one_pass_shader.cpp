#include "mirror/one_pass_shader.h"

const char* const kOnePassVertexSource = R"(#version 120
varying vec4 sky;
varying vec4 place;
void main()
{
    gl_Position = gl_Vertex;
    sky = gl_MultiTexCoord0;
    place = gl_MultiTexCoord1;
}
)";

// Blending is done here in floating point, in the designed order: gradient
// (or the clear colour where the square does not reach), two cloud layers,
// logo, then the sprites of the one copy the pixel lies in.
const char* const kOnePassFragmentSource = R"(#version 120
#extension GL_ARB_shader_texture_lod : require
uniform sampler2D picture;
uniform sampler2D clouds;
uniform sampler2D logo;
uniform float gradientHalfSide;
uniform float gradientReach;    // the edge colours carry on out to here
uniform vec4 layerWindows[2];   // s0, t1, width, height of each cloud layer
uniform vec2 layerOpacities;
uniform vec4 logoColour;        // rgb, opacity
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
    float logoAlpha = texture2D(logo, place.xy).a * logoColour.a;
    bool inLogo = all(greaterThanEqual(place.xy, vec2(0.0))) && all(lessThanEqual(place.xy, vec2(1.0)));
    return inLogo ? over(colour, logoColour.rgb, logoAlpha) : colour;
}

// The copies are wedges counter-clockwise from the ray at 270 degrees less
// one wedge: an even copy k is the mirrored copy of the pass turned by k
// wedges, an odd one the plain copy of the pass before. Beyond the last copy
// (the gap a count a hair short of whole leaves) there are no sprites.
vec3 sprites(vec3 colour)
{
    vec2 q = place.zw;
    vec2 dx = screenSteps.xy;
    vec2 dy = screenSteps.zw;
    if (fold.z > 0.5) {
        float a = fold.x;
        float psi = mod(atan(q.y, q.x) + 0.5 * kHalfTurn + a, 2.0 * kHalfTurn);
        float k = floor(psi / a);
        if (k >= fold.y)
            return colour;
        float odd = mod(k, 2.0);
        float r = -(k - odd) * a;
        mat2 turn = mat2(cos(r), sin(r), -sin(r), cos(r));
        vec2 flip = vec2(odd > 0.5 ? 1.0 : -1.0, 1.0);
        q = flip * (turn * q);
        dx = flip * (turn * dx);
        dy = flip * (turn * dy);
    }
    for (int j = 0; j < 10; ++j) {
        vec4 p = spritePlace[j];
        vec4 m = spriteMap[j];
        vec4 look = spriteLook[j];
        vec2 d = q - p.xy;
        vec2 off = vec2(dot(m.xy, d), dot(m.zw, d));
        if (abs(off.x) <= look.x && abs(off.y) <= look.y) {
            // Level of detail from the sprite's own scale: across a seam the
            // screen's derivatives would mix two copies.
            vec2 gx = vec2(dot(m.xy, dx), dot(m.zw, dx));
            vec2 gy = vec2(dot(m.xy, dy), dot(m.zw, dy));
            vec4 texel = texture2DGradARB(picture, p.zw + off, gx, gy);
            colour = over(colour, texel.rgb, texel.a * look.z);
        }
    }
    return colour;
}

void main()
{
    gl_FragColor = vec4(sprites(backdrop()), 1.0);
}
)";
