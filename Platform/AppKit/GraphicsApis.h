#pragma once

// The graphics frameworks as the host finds them at run time. This machine has no Metal: its
// framework does not load and no system device exists. OpenGL ES contexts of API 2 and 3 can be
// made; the graphics device renders through them once it exists.

// Loads the framework bundle at the path; false when it cannot be loaded.
bool LoadFrameworkBundle(const char* path);
void UnloadFrameworkBundle(const char* path);
// The system's default Metal device, looked up by name in the loaded program; null here.
void* CreateSystemDefaultMetalDevice();

struct PlatformGLContext
{
    int api; // 2 or 3
};
// Null for an API other than 2 or 3.
PlatformGLContext* CreatePlatformGLContext(int api);
void DestroyPlatformGLContext(PlatformGLContext* context);
