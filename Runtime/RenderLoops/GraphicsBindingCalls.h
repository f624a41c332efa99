#pragma once

#include "Runtime/CoreServices/Math/ColorRGBA32.h"
#include "Runtime/CoreServices/Math/Rectf.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstdint>

// What the immediate-mode GUI hands to "RadirEngine.Graphics::DrawTexture", as scripts lay it
// out (RadirEngine.InternalDrawTextureArguments).
struct InternalDrawTextureArguments
{
    Rectf screenRect;
    ScriptingObjectPtr texture;
    Rectf sourceRect;
    int32_t leftBorder;
    int32_t rightBorder;
    int32_t topBorder;
    int32_t bottomBorder;
    ColorRGBA32 color;
    ScriptingObjectPtr mat;
};
static_assert(sizeof(InternalDrawTextureArguments) == 72, "the script record's layout");

// An outside renderer used the device: its cached state is dropped, while the world, view and
// projection matrices it had before are kept. Main thread.
void InvalidateGraphicsState();

// The internal calls of "RadirEngine.Graphics" (texture drawing) and "RadirEngine.GL" for the
// scripting bridge's list.
void RegisterGraphicsBindingCalls();
