#pragma once

// Whether a loaded file belongs to the GL stack as Debian's Mesa brings it: the driver, its
// compiler and the libraries only they load. Only the file's name (and a "/dri/" folder) counts.
bool IsGLStackLibrary(const char* path);
