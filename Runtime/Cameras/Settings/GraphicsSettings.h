#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>

namespace Radir
{
class Material;
}
using Radir::Material;

// The stored name of the preloaded variant collections' references: the collections are not
// engine objects here, so none of them resolves to a loaded object.
struct ShaderVariantCollectionReference
{
    static constexpr const char* kClassName = "ShaderVariantCollection";
};

// A render path's shader: mode 0 switches the stage off where a render loop checks it.
struct BuiltinShaderSettings
{
    int32_t m_Mode = 1;
    PPtr<Shader> m_Shader;

    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Mode, "m_Mode");
        transfer.Transfer(m_Shader, "m_Shader");
    }
};

struct PlatformShaderSettingsProxy
{
    bool& useScreenSpaceShadows;
    static const char* GetTypeString() { return "PlatformShaderSettings"; }
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(useScreenSpaceShadows, "useScreenSpaceShadows");
        transfer.Align();
    }
};

// The project-wide graphics settings (global manager slot 6): the deferred paths' shaders, the
// always-included shaders, the preloaded variant collections and screen-space shadows.
//
// The class initialiser creates the render manager and its clean-up destroys it.
// Threads: main thread only.
class GraphicsSettings : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(GraphicsSettings, GlobalGameManager, 30)

public:
    static constexpr int kClassVersion = 5;

    enum BuiltinShaderKind : int
    {
        kDeferredShading = 0,
        kDeferredReflections = 1,
        kLegacyDeferred = 2,
    };

    GraphicsSettings(MemoryLabel label, ObjectCreationMode mode);
    ~GraphicsSettings() override;

    void ResetAfterAdd() override;
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();

    // Kind 1 the deferred reflections, 2 the legacy deferred, anything else the deferred setting.
    BuiltinShaderSettings& GetBuiltinShaderSettings(int kind);
    // Warms up each preloaded collection that resolves to a loaded object; returns how many.
    // Variant collections are not stored objects in this engine yet, so this warms nothing.
    int WarmUpPreloadedShaders();

    BuiltinShaderSettings m_Deferred;
    BuiltinShaderSettings m_DeferredReflections;
    BuiltinShaderSettings m_LegacyDeferred;
    dynamic_array<PPtr<Shader>> m_AlwaysIncludedShaders = dynamic_array<PPtr<Shader>>(kMemRenderer);
    dynamic_array<PPtr<ShaderVariantCollectionReference>> m_PreloadedShaders
        = dynamic_array<PPtr<ShaderVariantCollectionReference>>(kMemRenderer);
    bool m_UseScreenSpaceShadows = false;
};

GraphicsSettings* GetGraphicsSettingsPtr();
GraphicsSettings& GetGraphicsSettings();

// Loads and parses each always-included shader that resolves, so none is parsed on first use;
// the graphics start-up calls it once the error shader exists.
void PrepareAlwaysIncludedShaders(GraphicsSettings& settings);

// Passes of the shader's active subshader; 0 without a runtime shader or an active subshader.
int ActiveSubShaderPassCount(const Shader& shader);

// The render loops' material for a setting's shader; `cached` is kept by the caller. Null when
// the setting has no shader or the shader has fewer than `minimumPasses` passes (logged).
Material* GetBuiltinShaderMaterial(const BuiltinShaderSettings& settings, Material*& cached, int minimumPasses);

template<class TransferFunction> void GraphicsSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kClassVersion);
    transfer.Transfer(m_Deferred, "m_Deferred");
    transfer.Transfer(m_DeferredReflections, "m_DeferredReflections");
    transfer.Transfer(m_LegacyDeferred, "m_LegacyDeferred");
    transfer.Transfer(m_AlwaysIncludedShaders, "m_AlwaysIncludedShaders");
    transfer.Transfer(m_PreloadedShaders, "m_PreloadedShaders");
    PlatformShaderSettingsProxy shaderSettings {m_UseScreenSpaceShadows};
    transfer.Transfer(shaderSettings, "m_ShaderSettings");
}
