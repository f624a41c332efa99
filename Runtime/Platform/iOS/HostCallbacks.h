#pragma once

struct PlatformGLContext;
struct RadirFrameStats;

// The host functions the engine side calls back into: the application delegate lives in the
// program above this library and installs them at launch. A missing one is skipped (queries
// answer 0). Main thread only.
struct HostCallbacks
{
    // False when the host could not build what it renders into (the main display's surface).
    bool (*notifyGfxInited)() = nullptr;
    void (*notifyPresent)(const RadirFrameStats& stats) = nullptr;
    void (*notifyFrameRateChange)(int targetFrameRate) = nullptr;
    void (*initMainDisplayRendering)() = nullptr;
    int (*selectedRenderingApi)() = nullptr;
    // What the rendering-API choice kept: the GL context, or the Metal device and bundle.
    PlatformGLContext* (*getEAGLContext)() = nullptr;
    void* (*getMetalDevice)() = nullptr;
    bool (*getMetalBundle)() = nullptr;
    // The host's motion sensors: started once graphics are up, read into the engine each frame.
    void (*startMotionSensors)() = nullptr;
    void (*pushMotionValues)() = nullptr;
    // The screens that have a display, in screen order: fills up to capacity, answers the count.
    int (*getDisplayScreens)(void** screens, int capacity) = nullptr;
    // After the engine shut down on a script's quit request.
    void (*callQuitHandler)() = nullptr;
};

void SetHostCallbacks(const HostCallbacks& callbacks);
const HostCallbacks& GetHostCallbacks();

bool NotifyGfxInited();
void NotifyPresent(const RadirFrameStats& stats);
void NotifyFrameRateChange(int targetFrameRate);
void InitMainDisplayRendering();
int RadirSelectedRenderingAPI();
PlatformGLContext* GetEAGLContext();
void* GetMetalDevice();
bool GetMetalBundle();
void CallQuitHandler();
int GetDisplayScreens(void** screens, int capacity);
void StartMotionSensors();
void PushMotionValues();
