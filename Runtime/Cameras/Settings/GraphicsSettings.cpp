/*
 * Holds the project-wide render path shaders and ties the render manager and a graphics device
 * callback to the lifetime of the class. A setting chosen by kind goes to GetBuiltinShaderMaterial
 * along with the caller's cached pointer; the shader's active pass count is checked there before a
 * material is created or reused. The instance itself is looked up in the game manager table.
 */
#include "Runtime/Cameras/Settings/GraphicsSettings.h"

#include "Runtime/Cameras/Camera/RenderManager.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubShader.h"

#include <cstdio>

RADIR_IMPLEMENT_OBJECT_CLASS(GraphicsSettings)
RADIR_IMPLEMENT_RUN_TRANSFER(GraphicsSettings)

namespace
{
// Utility materials are hidden and never saved.
constexpr int kUtilityMaterialHideFlags = 61;

// One-frame renderers hold device buffers: none may outlive a device event.
void ClearIntermediateRenderersCallback(int /*eventType*/, int /*deviceType*/)
{
    ClearAllIntermediateRenderers();
}
} // namespace

GraphicsSettings::GraphicsSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
{
}

GraphicsSettings::~GraphicsSettings() = default;

void GraphicsSettings::InitializeClass()
{
    InitializeRenderManager();
    CallbackArray<void(int, int)>& deviceEvents = GetGlobalCallbacks().graphicsDeviceEvent;
    // The check keeps a single registration if the initialiser runs again, so the one Unregister
    // in CleanupClass is enough.
    if (!deviceEvents.IsRegistered(&ClearIntermediateRenderersCallback))
        deviceEvents.Register(&ClearIntermediateRenderersCallback);
}

void GraphicsSettings::CleanupClass()
{
    // Undoes InitializeClass in reverse: the callback goes first, so no device event reaches it
    // while the render manager is torn down.
    GetGlobalCallbacks().graphicsDeviceEvent.Unregister(&ClearIntermediateRenderersCallback);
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
    return m_Deferred;
}

int GraphicsSettings::WarmUpPreloadedShaders()
{
    // Unresolvable entries are skipped; no stored object is a variant collection.
    return 0;
}

void PrepareAlwaysIncludedShaders(GraphicsSettings& settings)
{
    for (const PPtr<Shader>& reference : settings.m_AlwaysIncludedShaders)
    {
        if (Shader* shader = reference)
            shader->EnsureParsed();
    }
}

GraphicsSettings* GetGraphicsSettingsPtr()
{
    return static_cast<GraphicsSettings*>(GetGameManagerPtr(kGraphicsSettingsSlot));
}

GraphicsSettings& GetGraphicsSettings()
{
    // Unlike GetGraphicsSettingsPtr, this dereferences the result at once, so the manager must
    // already be in its slot.
    return *static_cast<GraphicsSettings*>(GetGameManager(kGraphicsSettingsSlot));
}

int ActiveSubShaderPassCount(const Shader& shader)
{
    const ShaderDef::RuntimeShader* runtime = shader.GetRuntimeShader();
    // An index outside the list counts as no active subshader: with 2 subshaders, -1 and 2 both
    // give 0, while 1 gives the second one's pass count.
    if (runtime == nullptr || runtime->activeSubShader < 0 || size_t(runtime->activeSubShader) >= runtime->subShaders.size())
        return 0;
    return runtime->subShaders[size_t(runtime->activeSubShader)]->passCount;
}

Material* GetBuiltinShaderMaterial(const BuiltinShaderSettings& settings, Material*& cached, int minimumPasses)
{
    Shader* shader = settings.m_Shader;
    if (shader == nullptr)
        return nullptr;
    // Tested on every call and ahead of the cache, so a shader with too few passes yields null
    // even when a material is already cached; `cached` keeps its value.
    if (ActiveSubShaderPassCount(*shader) < minimumPasses)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "This custom render path shader needs to have at least %i passes.",
            minimumPasses);
        RADIR_LOG_ERROR_OBJECT(message, shader->GetInstanceID());
        return nullptr;
    }
    if (cached != nullptr)
    {
        // The setting may name another shader since the last call; the same material is then
        // switched over, so the caller's pointer stays the same.
        if (cached->GetShader() != shader)
            cached->SetShader(shader);
        return cached;
    }
    cached = Material::CreateMaterial(*shader, kUtilityMaterialHideFlags);
    return cached;
}
