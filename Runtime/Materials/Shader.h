#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/TextAsset.h"
#include "Runtime/Serialization/Transfer/DeclareRunTransfer.h"

#include <cstdint>

namespace ShaderDef
{
class Pass;
class RuntimeShader;
} // namespace ShaderDef

// A shader asset: ShaderDef text kept as the asset's text, the GPU program data that goes with
// it (stored as one LZ4 block, held decompressed only until the programs are taken out) and the
// shaders the text names. Parsed once on the main thread after loading into its runtime shader;
// a shader that cannot run shares the error shader's runtime shader (the default runtime shader,
// never destroyed through a shader that merely uses it). Reading and construction may run on the
// loading thread; everything else is main-thread only.
class Shader : public TextAsset
{
    RADIR_OBJECT_CLASS(Shader, TextAsset, 48)

public:
    static constexpr const char* kErrorShaderResource = "Internal-ErrorShader.shader";
    static constexpr const char* kClearShaderResource = "Internal-Clear.shader";

    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    void CleanupBeforeDestroy() override;
    void OnAfterLoad(AwakeFromLoadMode mode) override;
    void OnAfterLoadThreaded() override;
    const char* GetName() const override { return m_ShaderName.c_str(); }

    // Replaces the text and parses it at once; true when the shader now has its own runtime shader.
    bool SetScript(const CoreString& text);
    // Parses when asked to (after a threaded read) or when there is no runtime shader at all.
    void EnsureParsed();
    // The same for a shader found in the middle of another shader's build: the parser's
    // last-parsed name is kept as that build left it.
    void EnsureParsedKeepingParserName();
    // Builds the runtime shader from the text; a text that cannot run leaves the shader on the
    // default runtime shader with a console warning. Frees the program data either way.
    void Parse();
    void UpdateShadowCasterPass();
    bool NeedsParse() const { return m_NeedsParse; }

    // The name the text declares.
    const CoreString& GetShaderName() const { return m_ShaderName; }
    ShaderDef::RuntimeShader* GetRuntimeShader() const { return m_RuntimeShader; }
    // False while the shader falls back to the error shader's passes.
    bool IsSupported() const;
    int GetActiveSubShaderIndex() const;
    // The shadow-caster pass serving a subshader (its own, or the shader-wide one); null when the
    // subshader casts no shadows.
    ShaderDef::Pass* GetShadowCasterPass(int subShader, int& passIndex) const;
    ShaderDef::Pass* GetShaderWideShadowCasterPass() const { return m_ShadowCasterPass; }
    int GetShaderWideShadowCasterPassIndex() const { return m_ShadowCasterPassIndex; }
    // The first pass of any subshader whose light mode is "SHADOWCASTER", with its index inside
    // its subshader; null and 0 when none.
    ShaderDef::Pass* FindShadowCasterPass(int& passIndex) const;
    // The first subshader whose tag `tagName` has the value `tagValue`; -1 when none.
    int FindSubShaderIndexWithTag(int32_t tagName, int32_t tagValue) const;
    bool IsBatchingDisabled(float lodFade) const;

    // Program k of the sub-program data: a count N, N (offset, length) pairs, then the bytes.
    // False with a null pointer and length 0 when there is no data, the index is not below N, or
    // the table or the program does not lie inside the data.
    bool GetSubProgramData(int index, const uint8_t*& data, uint32_t& length) const;
    const dynamic_array<uint8_t>& GetSubProgramData() const { return m_SubProgramData; }
    // Takes the stored block: decompressed when both sizes are set and the block yields exactly
    // `decompressedSize` bytes, else no data.
    void SetCompressedSubProgramData(const uint8_t* compressed, size_t compressedLength, uint32_t decompressedSize);
    void FreeSubProgramData();

    dynamic_array<PPtr<Shader>>& GetDependencies() { return m_Dependencies; }
    bool GetShaderIsBaked() const { return m_ShaderIsBaked; }
    void SetShaderIsBaked(bool baked) { m_ShaderIsBaked = baked; }

    // Process-wide state.
    // The built-in error shader, loaded on first use; its runtime shader becomes the default one.
    static Shader* GetErrorShader();
    static Shader* GetClearShader();
    static ShaderDef::RuntimeShader* GetDefaultRuntimeShader();
    static bool IsDefaultRuntimeShader(const ShaderDef::RuntimeShader* runtime);
    static int32_t GetGlobalMaximumLOD();
    // Shut-down: destroys the default runtime shader(s) and detaches them from the error shader.
    static void ReleaseDefaultRuntimeShader();
    // Rendering asks for a shader to be rebuilt without its failed variants (reload) or put on
    // the default runtime shader (reset) at the next safe point of the frame.
    static void QueueForReset(Shader* shader);
    static void QueueForReload(Shader* shader);
    static void ProcessPendingChanges();
    // Makes a shader the error shader (what GetErrorShader does after loading the resource);
    // hosts and tests without the built-in resource file install one made in code.
    static void SetErrorShader(Shader* shader);

    template<class TransferFunction> void Transfer(TransferFunction& transfer);
    RADIR_DECLARE_RUN_TRANSFER

private:
    void DestroyOwnRuntimeShader();
    void UseDefaultRuntimeShader();

    ShaderDef::RuntimeShader* m_RuntimeShader = nullptr;
    ShaderDef::Pass* m_ShadowCasterPass = nullptr;
    int32_t m_ShadowCasterPassIndex = 0;
    CoreString m_ShaderName;
    dynamic_array<uint8_t> m_SubProgramData = dynamic_array<uint8_t>(kMemShader);
    dynamic_array<PPtr<Shader>> m_Dependencies = dynamic_array<PPtr<Shader>>(kMemShader);
    bool m_ShaderIsBaked = false;
    bool m_NeedsParse = false;
};

template<class TransferFunction> void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The program data is read but never written back: once parsed, the programs live in the
    // runtime shader, so a written shader is always a baked one without a blob.
    uint32_t decompressedSize = 0;
    dynamic_array<uint8_t> compressed(kMemTempAlloc);
    transfer.Transfer(decompressedSize, "decompressedSize");
    transfer.Transfer(compressed, "m_SubProgramBlob");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading)
        SetCompressedSubProgramData(compressed.data(), compressed.size(), decompressedSize);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    if constexpr (TransferFunction::kIsWriting)
    {
        bool baked = true;
        transfer.Transfer(baked, "m_ShaderIsBaked");
    }
    else
        transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    transfer.Align();
}
