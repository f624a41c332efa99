/*
 * Exposes two managed interfaces to native code. Each native method body only raises a
 * missing-method error, because the method is registered as abstract and the implementing class
 * supplies the real one. Native callers go through the static Of functions, which cast a plain
 * object and dispatch virtually to that implementation.
 */
#include "ScriptApi/Widgets/Graphics/HitFilter.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/VirtualCall.h"
#include "ScriptApi/Rendering/Camera.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Widgets/WidgetsNames.h"

namespace RadirEngine::UI
{
bool HitFilter::IsHitValid(Vector2, Camera*)
{
    managed::RaiseMissingMethod("IsHitValid");
}

bool HitFilter::IsHitValidOf(managed::Object* filter, Vector2 screenPoint, Camera* eventCamera)
{
    // The cast is unchecked, so the caller must already know that the object implements HitFilter.
    return managed::CallVirtual<&HitFilter::IsHitValid>(static_cast<HitFilter*>(filter), screenPoint, eventCamera);
}

Material* RenderMaterialModifier::ModifyRenderMaterial(Material*)
{
    managed::RaiseMissingMethod("ModifyRenderMaterial");
}

Material* RenderMaterialModifier::ModifyRenderMaterialOf(managed::Object* modifier, Material* baseMaterial)
{
    return managed::CallVirtual<&RenderMaterialModifier::ModifyRenderMaterial>(
        static_cast<RenderMaterialModifier*>(modifier), baseMaterial);
}

RADIR_MANAGED_INTERFACE(HitFilter, kWidgetsNamespace, "HitFilter")
{
    RADIR_METHOD(IsHitValid).Abstract();
}

RADIR_MANAGED_INTERFACE(RenderMaterialModifier, kWidgetsNamespace, "RenderMaterialModifier")
{
    RADIR_METHOD(ModifyRenderMaterial).Abstract();
}
} // namespace RadirEngine::UI
