#pragma once

// GLSL 1.20 sources of the one-pass kaleidoscope. Vertices are given in
// normalised device coordinates; each carries, in gl_MultiTexCoord0, the point's
// place on the gradient square (xy) and on the cloud square (zw), and in
// gl_MultiTexCoord1 its logo texture coordinates (xy) and its direction in
// the sprites' frame, per unit of depth in front of the eye (zw). Every
// plane of the picture is parallel to the screen, so all of them are affine
// in the screen position and the corners' values interpolate exactly.
extern const char* const kOnePassVertexSource;

// The fragment shader is the header, one of the variants, then the source.
enum OnePassVariant { kWithLogoAndSprites, kWithSprites, kBackdropOnly, kNbrOnePassVariants };
extern const char* const kOnePassFragmentHeader;
extern const char* const kOnePassVariants[kNbrOnePassVariants];
extern const char* const kOnePassFragmentSource;
