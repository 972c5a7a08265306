#pragma once

// A GLSL program of the current context, for renderers that can do without
// one: every way it can be missing (a GL before 2.0, a shading language
// before 1.20, a missing extension, a compile or link error) gives 0, with
// the reason on stderr.
// The fragment shader's source is its parts one after the other.
unsigned buildProgram(const char* vertexSource, const char* const* fragmentParts, int nbrFragmentParts,
                      const char* requiredExtension);
void deleteProgram(unsigned program);
