/*
 * Keeps one table of functions supplied by the host and wraps its entries so that engine code can
 * call them without testing for null. A missing entry makes a wrapper do nothing or return a
 * neutral value, except in NotifyGfxInited, where it counts as success.
 */
#include "Runtime/Platform/iOS/HostCallbacks.h"

namespace
{
HostCallbacks gHostCallbacks;
} // namespace

void SetHostCallbacks(const HostCallbacks& callbacks)
{
    // The whole table is replaced: an entry left null in the new one removes the earlier callback.
    // The caller's struct is copied and need not outlive the call.
    gHostCallbacks = callbacks;
}

const HostCallbacks& GetHostCallbacks()
{
    // The reference is to the live table, so a later SetHostCallbacks shows through it.
    return gHostCallbacks;
}

bool NotifyGfxInited()
{
    // Defaults to true because HostApiInitEngineGraphics ends the process on false; a host without
    // this callback must still start.
    return gHostCallbacks.notifyGfxInited == nullptr || gHostCallbacks.notifyGfxInited();
}

void NotifyPresent(const RadirFrameStats& stats)
{
    if (gHostCallbacks.notifyPresent != nullptr)
        gHostCallbacks.notifyPresent(stats);
}

void NotifyFrameRateChange(int targetFrameRate)
{
    if (gHostCallbacks.notifyFrameRateChange != nullptr)
        gHostCallbacks.notifyFrameRateChange(targetFrameRate);
}

void InitMainDisplayRendering()
{
    if (gHostCallbacks.initMainDisplayRendering != nullptr)
        gHostCallbacks.initMainDisplayRendering();
}

int GetDisplayScreens(void** screens, int capacity)
{
    // With no callback the count is 0 and the array is left unwritten, so callers should read only
    // as many entries as the count reports.
    return gHostCallbacks.getDisplayScreens != nullptr ? gHostCallbacks.getDisplayScreens(screens, capacity) : 0;
}

int RadirSelectedRenderingAPI()
{
    return gHostCallbacks.selectedRenderingApi != nullptr ? gHostCallbacks.selectedRenderingApi() : 0;
}

PlatformGLContext* GetEAGLContext()
{
    return gHostCallbacks.getEAGLContext != nullptr ? gHostCallbacks.getEAGLContext() : nullptr;
}

void* GetMetalDevice()
{
    return gHostCallbacks.getMetalDevice != nullptr ? gHostCallbacks.getMetalDevice() : nullptr;
}

bool GetMetalBundle()
{
    // Here a missing callback means false, the opposite of NotifyGfxInited.
    return gHostCallbacks.getMetalBundle != nullptr && gHostCallbacks.getMetalBundle();
}

void CallQuitHandler()
{
    if (gHostCallbacks.callQuitHandler != nullptr)
        gHostCallbacks.callQuitHandler();
}

void StartMotionSensors()
{
    if (gHostCallbacks.startMotionSensors != nullptr)
        gHostCallbacks.startMotionSensors();
}

void PushMotionValues()
{
    if (gHostCallbacks.pushMotionValues != nullptr)
        gHostCallbacks.pushMotionValues();
}
