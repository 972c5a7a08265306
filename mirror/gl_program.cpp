// Builds a GLSL program from source in the current context, or gives 0 after printing the reason.
// The GL version, the shading language and the extension are checked first, so no shader function
// is called on a GL too old to have it. Then both stages are compiled and linked, and the shader
// objects are released whether or not that worked.
#define GL_GLEXT_PROTOTYPES 1
#include "mirror/gl_program.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <cstring>

// "major.minor" at the start of a version string, as one number: 2.1 is 201.
static int versionOf(const GLubyte* text)
{
    int major = 0, minor = 0;
    // Null, or text that starts with letters instead of a number, gives 0, which fails every
    // minimum asked for in buildProgram.
    if (text == nullptr || std::sscanf(reinterpret_cast<const char*>(text), "%d.%d", &major, &minor) != 2)
        return 0;
    return major * 100 + minor;
}

static bool hasExtension(const char* name)
{
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (all == nullptr)
        return false;
    const size_t length = std::strlen(name);
    // One extension's name can be the front of another's, as GL_EXT_texture is of
    // GL_EXT_texture3D. A hit counts only between spaces or the ends of the list; after a miss the
    // search goes on one character further.
    for (const char* at = std::strstr(all, name); at != nullptr; at = std::strstr(at + 1, name)) {
        const bool starts = at == all || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

static GLuint compile(GLenum kind, const char* const* parts, int nbrParts)
{
    const GLuint shader = glCreateShader(kind);
    // With no array of lengths, GL reads each part up to its terminating null and joins them in
    // order.
    glShaderSource(shader, nbrParts, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "tamberlo: a shader does not compile here: %s\n", log);
    glDeleteShader(shader);
    return 0;
}

unsigned buildProgram(const char* vertexSource, const char* const* fragmentParts, int nbrFragmentParts,
                      const char* requiredExtension)
{
    const int gl = versionOf(glGetString(GL_VERSION));
    if (gl < 200) {
        std::fprintf(stderr, "tamberlo: OpenGL %s has no shaders\n",
                     gl > 0 ? reinterpret_cast<const char*>(glGetString(GL_VERSION)) : "(unknown)");
        return 0;
    }
    if (versionOf(glGetString(GL_SHADING_LANGUAGE_VERSION)) < 120) {
        std::fprintf(stderr, "tamberlo: the shading language here is older than 1.20\n");
        return 0;
    }
    if (requiredExtension != nullptr && !hasExtension(requiredExtension)) {
        std::fprintf(stderr, "tamberlo: %s is missing\n", requiredExtension);
        return 0;
    }
    // Drops errors left by earlier calls. What follows is judged by compile and link status, not
    // by glGetError.
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLuint vertex = compile(GL_VERTEX_SHADER, &vertexSource, 1);
    // A failed vertex shader has already printed its log, so the fragment stage is skipped and
    // program stays 0.
    const GLuint fragment = vertex != 0 ? compile(GL_FRAGMENT_SHADER, fragmentParts, nbrFragmentParts) : 0;
    GLuint program = 0;
    if (fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            std::fprintf(stderr, "tamberlo: a shader program does not link here: %s\n", log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // The program keeps what it needs of them.
    if (vertex != 0)
        glDeleteShader(vertex);
    if (fragment != 0)
        glDeleteShader(fragment);
    return program;
}

void deleteProgram(unsigned program)
{
    // Zero makes no GL call, so a program that was never built can be passed even where GL has no
    // shaders.
    if (program != 0)
        glDeleteProgram(program);
}
