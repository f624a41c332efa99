#pragma once

#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/Materials/NameToObjectMap.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <string_view>

// The registry of shaders that may be found by the name their text declares (global manager
// slot 4). Filled by the build; the player only reads it. Main thread.
class ScriptMapper : public GlobalGameManager
{
    RADIR_OBJECT_CLASS(ScriptMapper, GlobalGameManager, 94)

public:
    // Set on transfers that leave the registry out unless m_PreloadShaders asks for it.
    static constexpr uint32_t kTransferSkipsShaderRegistry = 1u << 25;

    ScriptMapper(MemoryLabel label, ObjectCreationMode mode);
    ~ScriptMapper() override;

    // The shader registered under the name, else under the name's alternate name; null when
    // neither finds a loadable shader.
    Shader* FindShader(std::string_view name) const;

    NameToObjectMap& GetShaders() { return m_Shaders; }
    bool GetPreloadShaders() const { return m_PreloadShaders; }
    void SetPreloadShaders(bool preload) { m_PreloadShaders = preload; }

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

private:
    bool m_PreloadShaders = false;
    NameToObjectMap m_Shaders {this};
};

template<class TransferFunction> void ScriptMapper::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Decided on the value held before this read: the flag is stored after the registry.
    if ((transfer.GetFlags() & kTransferSkipsShaderRegistry) == 0 || m_PreloadShaders)
        transfer.Transfer(m_Shaders, "m_Shaders");
    transfer.Transfer(m_PreloadShaders, "m_PreloadShaders");
}

ScriptMapper& GetScriptMapper();
ScriptMapper* GetScriptMapperPtr();

// The shader lookup of a ShaderDef build for fallback and use-pass names. A baked shader
// (`searchListOnly`) resolves names only among its dependencies; any other shader asks the
// registry and records what it found in `dependencies`. The found shader is parsed without
// disturbing the name of the shader whose build asked.
Shader* FindShaderForShaderDef(const char* name, dynamic_array<PPtr<Shader>>& dependencies, bool searchListOnly);
