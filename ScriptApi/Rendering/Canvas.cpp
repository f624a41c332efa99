/*
 * Forwards canvas properties to the engine through internal calls and keeps the static event
 * raised before canvases render. Subscribing and unsubscribing replace the delegate in one static
 * field shared by all canvases, after a check of its exact class. SendWillRenderCanvases invokes
 * whatever that field holds, and ForceUpdateCanvases is a script's way to the same path. The last
 * blocks register the delegate and the canvas with the scripting runtime.
 */
#include "ScriptApi/Rendering/Canvas.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Material.h"

namespace RadirEngine
{
namespace
{
// The event field holds exactly a WillRenderCanvases; a combination of another delegate class
// is refused rather than stored.
WillRenderCanvases* AsWillRenderCanvases(managed::MulticastDelegate* combined)
{
    // Null passes through, since an empty event is stored as null. The comparison is for the exact
    // class, which is enough because WillRenderCanvases is registered as sealed. The test must
    // precede the static_cast, which checks nothing at run time.
    if (combined != nullptr && combined->GetClass() != managed::ClassOf<WillRenderCanvases>())
        managed::RaiseInvalidCast("Specified cast is not valid.");
    return static_cast<WillRenderCanvases*>(combined);
}
} // namespace

void WillRenderCanvases::Invoke()
{
    managed::InvokeDelegateWith(this);
}

void Canvas::add_willRenderCanvases(WillRenderCanvases* value)
{
    // The field is assigned only after the check has passed, so a refused combination leaves the
    // earlier handlers in place.
    willRenderCanvases = AsWillRenderCanvases(managed::CombineDelegates(willRenderCanvases, value));
}

void Canvas::remove_willRenderCanvases(WillRenderCanvases* value)
{
    // The result replaces the field even when it is null, which is the state
    // SendWillRenderCanvases skips.
    willRenderCanvases = AsWillRenderCanvases(managed::RemoveDelegate(willRenderCanvases, value));
}

int32_t Canvas::get_renderMode()
{
    // The mode crosses as a plain int32_t, with no enum type on this side.
    return RADIR_INTERNAL_CALL(int32_t(*)(Canvas*), "RadirEngine.Canvas::get_renderMode()")(this);
}

bool Canvas::get_isRootCanvas()
{
    return RADIR_INTERNAL_CALL(bool (*)(Canvas*), "RadirEngine.Canvas::get_isRootCanvas()")(this);
}

Camera* Canvas::get_worldCamera()
{
    return RADIR_INTERNAL_CALL(Camera * (*)(Canvas*), "RadirEngine.Canvas::get_worldCamera()")(this);
}

float Canvas::get_scaleFactor()
{
    return RADIR_INTERNAL_CALL(float (*)(Canvas*), "RadirEngine.Canvas::get_scaleFactor()")(this);
}

void Canvas::set_scaleFactor(float value)
{
    // The text in parentheses is part of the engine name, so a change of parameter type must be
    // made in the name, the function pointer type and the declaration together.
    RADIR_INTERNAL_CALL(void (*)(Canvas*, float), "RadirEngine.Canvas::set_scaleFactor(System.Single)")(this, value);
}

float Canvas::get_referencePixelsPerUnit()
{
    return RADIR_INTERNAL_CALL(float (*)(Canvas*), "RadirEngine.Canvas::get_referencePixelsPerUnit()")(this);
}

void Canvas::set_referencePixelsPerUnit(float value)
{
    RADIR_INTERNAL_CALL(void (*)(Canvas*, float), "RadirEngine.Canvas::set_referencePixelsPerUnit(System.Single)")(
        this, value);
}

bool Canvas::get_pixelPerfect()
{
    return RADIR_INTERNAL_CALL(bool (*)(Canvas*), "RadirEngine.Canvas::get_pixelPerfect()")(this);
}

int32_t Canvas::get_renderOrder()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Canvas*), "RadirEngine.Canvas::get_renderOrder()")(this);
}

bool Canvas::get_overrideSorting()
{
    return RADIR_INTERNAL_CALL(bool (*)(Canvas*), "RadirEngine.Canvas::get_overrideSorting()")(this);
}

void Canvas::set_overrideSorting(bool value)
{
    RADIR_INTERNAL_CALL(void (*)(Canvas*, bool), "RadirEngine.Canvas::set_overrideSorting(System.Boolean)")(this, value);
}

int32_t Canvas::get_sortingOrder()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Canvas*), "RadirEngine.Canvas::get_sortingOrder()")(this);
}

void Canvas::set_sortingOrder(int32_t value)
{
    RADIR_INTERNAL_CALL(void (*)(Canvas*, int32_t), "RadirEngine.Canvas::set_sortingOrder(System.Int32)")(this, value);
}

int32_t Canvas::get_sortingLayerID()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Canvas*), "RadirEngine.Canvas::get_sortingLayerID()")(this);
}

void Canvas::set_sortingLayerID(int32_t value)
{
    RADIR_INTERNAL_CALL(void (*)(Canvas*, int32_t), "RadirEngine.Canvas::set_sortingLayerID(System.Int32)")(this, value);
}

Material* Canvas::GetDefaultCanvasMaterial()
{
    // Static on the engine side too: the name has an empty parameter list and no canvas is passed.
    return RADIR_INTERNAL_CALL(Material * (*)(), "RadirEngine.Canvas::GetDefaultCanvasMaterial()")();
}

void Canvas::SendWillRenderCanvases()
{
    // Reads the field once, so the delegate tested is the one invoked. A handler that subscribes
    // or unsubscribes during the call replaces the field, not this local.
    if (WillRenderCanvases* handlers = willRenderCanvases)
        handlers->Invoke();
}

void Canvas::ForceUpdateCanvases()
{
    // Handlers run synchronously, before this returns; with no subscribers the call does nothing.
    // A handler that calls it again re-enters the whole list.
    SendWillRenderCanvases();
}

RADIR_MANAGED_CLASS(WillRenderCanvases, managed::MulticastDelegate, "", "WillRenderCanvases")
{
    // Nesting supplies the outer name, so the class is registered with an empty namespace.
    builder.NestedIn<Canvas>();
    builder.Sealed();
    // Registered as virtual although the C++ method is called directly from
    // SendWillRenderCanvases.
    RADIR_METHOD(Invoke).Virtual();
}

RADIR_MANAGED_CLASS(Canvas, Behaviour, "RadirEngine", "Canvas")
{
    builder.Sealed();
    // Private, so scripts change the event through the add and remove methods, where the class
    // check is made.
    RADIR_STATIC_FIELD(willRenderCanvases).Private();
    RADIR_METHOD(add_willRenderCanvases);
    RADIR_METHOD(remove_willRenderCanvases);
    RADIR_METHOD(get_renderMode);
    RADIR_METHOD(get_isRootCanvas);
    RADIR_METHOD(get_worldCamera);
    RADIR_METHOD(get_scaleFactor);
    RADIR_METHOD(set_scaleFactor);
    RADIR_METHOD(get_referencePixelsPerUnit);
    RADIR_METHOD(set_referencePixelsPerUnit);
    RADIR_METHOD(get_pixelPerfect);
    RADIR_METHOD(get_renderOrder);
    RADIR_METHOD(get_overrideSorting);
    RADIR_METHOD(set_overrideSorting);
    RADIR_METHOD(get_sortingOrder);
    RADIR_METHOD(set_sortingOrder);
    RADIR_METHOD(get_sortingLayerID);
    RADIR_METHOD(set_sortingLayerID);
    RADIR_METHOD(GetDefaultCanvasMaterial);
    RADIR_METHOD(SendWillRenderCanvases);
    RADIR_METHOD(ForceUpdateCanvases);
}
} // namespace RadirEngine
