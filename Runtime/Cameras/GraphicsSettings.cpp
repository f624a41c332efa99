/*
 * Holds the project's graphics settings and supplies materials for the built-in shaders they
 * select. Work on materials and shader collections goes through a process-wide table of function
 * pointers, which has to be set before warm-up or material creation can achieve anything. The
 * class hooks also start and stop the render manager, tying its lifetime to this class.
 */
#include "Runtime/Cameras/GraphicsSettings.h"

#include "Runtime/Cameras/RenderManager.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <cstdio>

RADIR_IMPLEMENT_OBJECT_CLASS(GraphicsSettings)
RADIR_IMPLEMENT_RUN_TRANSFER(GraphicsSettings)

namespace
{
BuiltinShaderMaterialHooks gBuiltinShaderMaterialHooks;

// Utility materials are hidden and never saved.
constexpr int kUtilityMaterialHideFlags = 61;
} // namespace

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

GraphicsSettings::~GraphicsSettings() = default;

void GraphicsSettings::InitializeClass()
{
    InitializeRenderManager();
}

void GraphicsSettings::CleanupClass()
{
    CleanupRenderManager();
}

void GraphicsSettings::ResetAfterAdd()
{
    Super::ResetAfterAdd();
    m_Deferred.m_Mode = 1;
    m_DeferredReflections.m_Mode = 1;
    m_LegacyDeferred.m_Mode = 1;
    m_UseScreenSpaceShadows = false;
}

BuiltinShaderSettings& GraphicsSettings::GetBuiltinShaderSettings(int kind)
{
    if (kind == kDeferredReflections)
        return m_DeferredReflections;
    if (kind == kLegacyDeferred)
        return m_LegacyDeferred;
    // Any kind other than the two tested above falls back to the deferred settings, so an unknown
    // value raises no error.
    return m_Deferred;
}

int GraphicsSettings::WarmUpPreloadedShaders()
{
    int warmed = 0;
    if (gBuiltinShaderMaterialHooks.warmUpCollection == nullptr)
        return 0;
    for (const PPtr<ShaderVariantCollectionReference>& collection : m_PreloadedShaders)
    {
        // Null entries are skipped, and only collections for which the hook returns true are
        // counted.
        if (!collection.IsNull() && gBuiltinShaderMaterialHooks.warmUpCollection(collection.GetInstanceID()))
            ++warmed;
    }
    return warmed;
}

GraphicsSettings* GetGraphicsSettingsPtr()
{
    return static_cast<GraphicsSettings*>(GetGameManagerPtr(kGraphicsSettingsSlot));
}

GraphicsSettings& GetGraphicsSettings()
{
    // Yields a reference, so call it only where the manager exists; GetGraphicsSettingsPtr returns
    // a pointer that can be tested first.
    return *static_cast<GraphicsSettings*>(GetGameManager(kGraphicsSettingsSlot));
}

void SetBuiltinShaderMaterialHooks(const BuiltinShaderMaterialHooks& hooks)
{
    // Copies the whole table, so each call replaces every hook, including those left null in the
    // new one.
    gBuiltinShaderMaterialHooks = hooks;
}

Material* GetBuiltinShaderMaterial(const BuiltinShaderSettings& settings, Material*& cached, int minimumPasses)
{
    Shader* shader = settings.m_Shader;
    if (shader == nullptr)
        return nullptr;
    const BuiltinShaderMaterialHooks& hooks = gBuiltinShaderMaterialHooks;
    // A missing hook counts as zero passes, so any positive minimum then fails with the error
    // below.
    const int passes = hooks.activePassCount != nullptr ? hooks.activePassCount(*shader) : 0;
    if (passes < minimumPasses)
    {
        // Room enough for any int: the text takes 62 characters and the number at most 11, plus
        // the terminator.
        char message[96];
        std::snprintf(message, sizeof(message), "This custom render path shader needs to have at least %i passes.",
            minimumPasses);
        RADIR_LOG_ERROR_OBJECT(message, shader->GetInstanceID());
        return nullptr;
    }
    if (cached != nullptr)
    {
        // The settings may have picked another shader since the material was cached, so it is
        // retargeted in place and the caller's pointer stays valid.
        if (hooks.materialShader != nullptr && hooks.setMaterialShader != nullptr && hooks.materialShader(*cached) != shader)
            hooks.setMaterialShader(*cached, *shader);
        return cached;
    }
    if (hooks.createMaterial != nullptr)
        cached = hooks.createMaterial(*shader, kUtilityMaterialHideFlags);
    // Still null when there is no creation hook, so callers must handle null even for a shader
    // with enough passes.
    return cached;
}
