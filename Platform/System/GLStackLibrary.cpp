/*
 * Looks for the folder anywhere in the path, then compares the last path component with a list of
 * prefixes.
 */
#include "Platform/System/GLStackLibrary.h"

#include <cstring>
#include <initializer_list>

bool IsGLStackLibrary(const char* path)
{
    if (std::strstr(path, "/dri/") != nullptr)
        return true;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash != nullptr ? slash + 1 : path;
    // Prefixes cover version suffixes and relatives: "libGL" matches both libGL.so.1 and
    // libGLX.so.0.
    for (const char* prefix : {"libLLVM", "libgallium", "libGL", "libEGL", "libglapi", "libgbm", "libz3.", "libdrm",
             "libelf", "libsensors", "libxshmfence", "libxcb", "libX11", "libwayland"})
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}
