/*
 * Gives scripts access to what renderers have in common: enabled state, shadows, materials and
 * sorting. Each accessor is a single internal call with the renderer as first argument, and no
 * state is kept on this side, so a read reflects what the engine holds at that moment. The class
 * is registered as a base that concrete renderers extend.
 */
#include "ScriptApi/Rendering/Renderer.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "ScriptApi/Rendering/Material.h"

namespace RadirEngine
{
bool Renderer::get_enabled()
{
    return RADIR_INTERNAL_CALL(bool (*)(Renderer*), "RadirEngine.Renderer::get_enabled()")(this);
}

void Renderer::set_shadowCastingMode(ShadowCastingMode mode)
{
    RADIR_INTERNAL_CALL(void (*)(Renderer*, ShadowCastingMode),
        "RadirEngine.Renderer::set_shadowCastingMode(RadirEngine.ShadowCastingMode)")(this, mode);
}

void Renderer::set_receiveShadows(bool receive)
{
    RADIR_INTERNAL_CALL(void (*)(Renderer*, bool), "RadirEngine.Renderer::set_receiveShadows(System.Boolean)")(
        this, receive);
}

// Not a plain read: the first call can give the renderer a new material, after which changes made
// through the result stay with this renderer. Use get_sharedMaterial to look without causing a
// copy.
Material* Renderer::get_material()
{
    return RADIR_INTERNAL_CALL(Material * (*)(Renderer*), "RadirEngine.Renderer::get_material()")(this);
}

// Returns the assigned material itself, so a change made through it shows on other renderers that
// share it.
Material* Renderer::get_sharedMaterial()
{
    return RADIR_INTERNAL_CALL(Material * (*)(Renderer*), "RadirEngine.Renderer::get_sharedMaterial()")(this);
}

void Renderer::set_sharedMaterial(Material* material)
{
    RADIR_INTERNAL_CALL(void (*)(Renderer*, Material*), "RadirEngine.Renderer::set_sharedMaterial(RadirEngine.Material)")(
        this, material);
}

// The layer is set by name here but read back as an id by get_sortingLayerID;
// SortingLayer::GetLayerValueFromID turns such an id into a place in the drawing order.
void Renderer::set_sortingLayerName(managed::String* name)
{
    RADIR_INTERNAL_CALL(void (*)(Renderer*, managed::String*), "RadirEngine.Renderer::set_sortingLayerName(System.String)")(
        this, name);
}

int32_t Renderer::get_sortingLayerID()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Renderer*), "RadirEngine.Renderer::get_sortingLayerID()")(this);
}

int32_t Renderer::get_sortingOrder()
{
    return RADIR_INTERNAL_CALL(int32_t(*)(Renderer*), "RadirEngine.Renderer::get_sortingOrder()")(this);
}

void Renderer::set_sortingOrder(int32_t order)
{
    RADIR_INTERNAL_CALL(void (*)(Renderer*, int32_t), "RadirEngine.Renderer::set_sortingOrder(System.Int32)")(
        this, order);
}

RADIR_MANAGED_ENUM(ShadowCastingMode, "RadirEngine.Rendering", "ShadowCastingMode")

RADIR_MANAGED_CLASS(Renderer, Component, "RadirEngine", "Renderer")
{
    // The builder is not told to seal this class, because SpriteRenderer derives from it.
    RADIR_METHOD(get_enabled);
    RADIR_METHOD(set_shadowCastingMode);
    RADIR_METHOD(set_receiveShadows);
    RADIR_METHOD(get_material);
    RADIR_METHOD(get_sharedMaterial);
    RADIR_METHOD(set_sharedMaterial);
    RADIR_METHOD(set_sortingLayerName);
    RADIR_METHOD(get_sortingLayerID);
    RADIR_METHOD(get_sortingOrder);
    RADIR_METHOD(set_sortingOrder);
}
} // namespace RadirEngine
