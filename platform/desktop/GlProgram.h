// Shader programs and buffers of the desktop renderer (inside the back end only).
#pragma once
#include <epoxy/gl.h>

#include <string>

namespace desktop::gl {

// A linked program from vertex and fragment source; 0 with `error` set on failure.
GLuint buildProgram(const char* vs, const char* fs, std::string& error);

} // namespace desktop::gl
