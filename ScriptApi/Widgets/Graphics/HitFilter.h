#pragma once

#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "ScriptApi/Math/Vector2.h"

namespace RadirEngine
{
struct Camera;
struct Material;
} // namespace RadirEngine

namespace RadirEngine::UI
{
// Implemented by components that veto pointer hits on the graphics at or below their object.
struct HitFilter : managed::Object
{
    bool IsHitValid(Vector2 screenPoint, Camera* eventCamera);
    static bool IsHitValidOf(managed::Object* filter, Vector2 screenPoint, Camera* eventCamera);
};
RADIR_MANAGED_TYPE(HitFilter);

// Implemented by components that replace the material a graphic on their object draws with.
struct RenderMaterialModifier : managed::Object
{
    Material* ModifyRenderMaterial(Material* baseMaterial);
    static Material* ModifyRenderMaterialOf(managed::Object* modifier, Material* baseMaterial);
};
RADIR_MANAGED_TYPE(RenderMaterialModifier);
} // namespace RadirEngine::UI
