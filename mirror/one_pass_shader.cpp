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
uniform sampler2D clouds;
uniform sampler2D logo;
uniform float gradientHalfSide;
uniform float gradientReach;    // the edge colours carry on out to here
uniform vec4 layerWindows[2];   // s0, t1, width, height of each cloud layer
uniform vec2 layerOpacities;
uniform vec4 logoColour;        // rgb, opacity
varying vec4 sky;
varying vec4 place;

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

void main()
{
    gl_FragColor = vec4(backdrop(), 1.0);
}
)";
