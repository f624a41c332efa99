/*
 * Answers framework and Metal requests with failure, and hands out heap-allocated GL context
 * records that the caller must give back to the destroy function.
 */
#include "Platform/AppKit/GraphicsApis.h"

bool LoadFrameworkBundle(const char* /*path*/)
{
    return false;
}

void UnloadFrameworkBundle(const char* /*path*/)
{
}

void* CreateSystemDefaultMetalDevice()
{
    return nullptr;
}

PlatformGLContext* CreatePlatformGLContext(int api)
{
    if (api != 2 && api != 3)
        return nullptr;
    return new PlatformGLContext {api};
}

void DestroyPlatformGLContext(PlatformGLContext* context)
{
    delete context;
}
