#pragma once

#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

// API levels (ApiLevelGLES): 1 GL ES 2.0, 2 GL ES 3.0, 3-4 GL ES 3.1, 6-13 desktop core profiles.
inline bool IsApiLevelES(int level)
{
    return level >= 1 && level <= 4;
}
inline bool IsApiLevelES3(int level)
{
    return level >= 2 && level <= 4;
}
inline bool IsApiLevelDesktop(int level)
{
    return level >= 6 && level <= 13;
}
