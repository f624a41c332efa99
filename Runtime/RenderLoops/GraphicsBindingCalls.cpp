/*
 * Serves script calls for GUI texture drawing, cull inversion and clearing by turning their
 * arguments into native ones and passing them on to the drawing code or the current device. The
 * script-facing functions are reached through the table handed to the scripting bridge, so each
 * name and signature there must match the script side. Resetting the device's cached state is a
 * separate entry point for native code.
 */
#include "Runtime/RenderLoops/GraphicsBindingCalls.h"

#include "Runtime/Cameras/Drawing/DrawUtil.h"
#include "Runtime/Cameras/Drawing/RenderMatrixStack.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/Mono/InternalCallTable.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/RenderLoops/DrawGUITexture.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/Texturing/Texture.h"

namespace
{
// A null cached pointer is answered before the cast, so a draw without a texture or material
// passes null on.
template<class T> T* NativeOrNull(ScriptingObjectPtr wrapper)
{
    Object* native = ScriptingObjectGetCachedPtr(wrapper);
    return native != nullptr ? Object::DynamicCast<T>(native) : nullptr;
}

void GraphicsDrawTexture(const InternalDrawTextureArguments* arguments)
{
    DrawGUITexture(arguments->screenRect, NativeOrNull<Texture>(arguments->texture), arguments->sourceRect,
        arguments->leftBorder, arguments->rightBorder, arguments->topBorder, arguments->bottomBorder, arguments->color,
        NativeOrNull<Radir::Material>(arguments->mat));
}

void GLSetInvertCulling(bool invert)
{
    GetGfxDevice()->SetInvertCulling(invert);
}

// Colour is one bit; depth always clears the stencil with it.
uint32_t GLClearMask(bool clearDepth, bool clearColor)
{
    // Clearing only depth gives the depth and stencil flags; clearing neither gives 0.
    return (clearColor ? uint32_t(kGfxClearColor) : 0u)
        | (clearDepth ? uint32_t(kGfxClearDepth | kGfxClearStencil) : 0u);
}

void GLInternalClear(bool clearDepth, bool clearColor, const ColorRGBAf* backgroundColor, float depth)
{
    ClearViewport(GLClearMask(clearDepth, clearColor), *backgroundColor, depth, 0, GetDefaultPassContext());
}
} // namespace

void InvalidateGraphicsState()
{
    // The matrices are read before the state is dropped and put back after; the order must stay.
    SaveDeviceMatrices();
    GetGfxDevice()->InvalidateState();
    RestoreDeviceMatrices();
}

void RegisterGraphicsBindingCalls()
{
    static const InternalCallEntry calls[] = {
        RADIR_ENGINE_CALL("Graphics::DrawTexture", GraphicsDrawTexture),
        RADIR_ENGINE_CALL("GL::set_invertCulling", GLSetInvertCulling),
        RADIR_ENGINE_CALL("GL::INTERNAL_CALL_Internal_Clear", GLInternalClear),
    };
    ScriptingAddInternalCalls(calls);
}
