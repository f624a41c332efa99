/*
 * Builds runtime shaders from ShaderDef text and manages the default one shared by shaders that
 * cannot run. Loading or SetScript marks the text for parsing; EnsureParsed then runs Parse, which
 * takes the GPU programs out of the decompressed blob, frees the blob and stores either an own
 * runtime shader or the shared default. Ownership follows from IsDefaultRuntimeShader: what it
 * accepts is never deleted through a shader, but by ReleaseDefaultRuntimeShader at shut-down.
 * Changes asked for by rendering are queued as instance ids and applied in ProcessPendingChanges,
 * reloads before resets.
 */
#include "Runtime/Materials/Shader.h"

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Logging/LogHookDelivery.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/LazySingleton.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Materials/ScriptMapper.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Serialization/Archive/Lz4Decompressor.h"
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/ShaderParser.h"
#include "Runtime/ShaderDef/ShaderSupport.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <cstring>
#include <limits>
#include <string>
#include <strings.h>
#include <vector>

RADIR_IMPLEMENT_OBJECT_CLASS(Shader)
RADIR_IMPLEMENT_RUN_TRANSFER(Shader)

namespace
{
// An LZ4 block cannot expand more than this; a larger stated size is damage, not data.
constexpr uint64_t kLz4MaxExpansion = 255;

// Reads byte by byte, so neither the alignment of the address nor the byte order of the host
// matters: the bytes 10 02 00 00 (hex) give 0x210, which is 528.
uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// This pointer and the next do not own their shaders; the destructor clears them when the shader
// they name goes away.
Shader* s_ErrorShader = nullptr;
Shader* s_ClearShader = nullptr;
// Comes from the error shader's m_RuntimeShader but outlives that shader: once stored here,
// DestroyOwnRuntimeShader no longer deletes it.
ShaderDef::RuntimeShader* s_DefaultRuntimeShader = nullptr;
// Default runtime shaders of error shaders destroyed since: shaders may still point at them, so
// they stay alive (and count as default) until shut-down.
std::vector<ShaderDef::RuntimeShader*> s_RetiredDefaultRuntimeShaders;
bool s_GlobalMaximumLODInitialized = false;

// Holds ids instead of pointers, so a shader destroyed between queueing and processing is looked
// up as null and skipped, not reached through a stale pointer.
struct ShaderPendingLists
{
    dynamic_array<InstanceID> reset = dynamic_array<InstanceID>(kMemShader);
    dynamic_array<InstanceID> reload = dynamic_array<InstanceID>(kMemShader);
};
LazySingleton<ShaderPendingLists> s_ShaderPendingLists(
    kMemShader, 16, "ShaderPendingLists", "ShaderPendingLists", kLazySingletonCreateAtStartup, 0);

Shader* LoadedShaderWithID(InstanceID id)
{
    return Object::DynamicCast<Shader>(Object::IDToPointer(id));
}

// The built-in shader resource, or null (without a message) when the engine has none registered.
Shader* LoadBuiltinShader(const char* name)
{
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    const InstanceID id = resources.GetResourceInstanceID(Shader::kClassID, name);
    if (id == 0 || !DoesObjectWithInstanceIDExist(id))
        return nullptr;
    return resources.GetResource<Shader>(name);
}

int32_t CurrentShaderRenderer()
{
    // Without a device the text is still parsed, for the null renderer.
    const GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNull;
}
} // namespace

Shader::Shader(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode)
{
    // Null until an error shader has been installed; the first shaders, the error shader among
    // them, start without a runtime shader.
    m_RuntimeShader = s_DefaultRuntimeShader;
    // The first shader made before a default exists lifts the LOD limit to the largest int32. The
    // flag keeps later constructions from overwriting a limit set in the meantime.
    if (s_DefaultRuntimeShader == nullptr && !s_GlobalMaximumLODInitialized)
    {
        s_GlobalMaximumLODInitialized = true;
        ShaderDef::SetGlobalMaximumShaderLOD(std::numeric_limits<int32_t>::max());
    }
    // UpdateShadowCasterPass calls PostLoad on the runtime shader, here the shared default, so it
    // must not run on the loading thread.
    if (mode != kCreateObjectFromLoadingThread)
        UpdateShadowCasterPass();
}

Shader::~Shader()
{
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
    if (s_ClearShader == this)
        s_ClearShader = nullptr;
}

void Shader::CleanupBeforeDestroy()
{
    // For the error shader this deletes nothing, because its runtime shader is the default one and
    // other shaders may still point at it.
    DestroyOwnRuntimeShader();
    m_RuntimeShader = nullptr;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    if (s_ErrorShader == this)
        s_ErrorShader = nullptr;
    Super::CleanupBeforeDestroy();
}

void Shader::DestroyOwnRuntimeShader()
{
    // Cached pass pointers lead into the runtime shader, so callers have to reset or recompute
    // m_ShadowCasterPass after this.
    if (m_RuntimeShader != nullptr && !IsDefaultRuntimeShader(m_RuntimeShader))
        delete m_RuntimeShader;
    m_RuntimeShader = nullptr;
}

void Shader::UseDefaultRuntimeShader()
{
    // Must come before the assignment below, which would otherwise lose the pointer to the
    // shader's own runtime shader and leak it.
    DestroyOwnRuntimeShader();
    m_RuntimeShader = s_DefaultRuntimeShader;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

void Shader::OnAfterLoad(AwakeFromLoadMode mode)
{
    Super::OnAfterLoad(mode);
    EnsureParsed();
}

void Shader::OnAfterLoadThreaded()
{
    Super::OnAfterLoadThreaded();
    // Drops the default given by the constructor so that OnAfterLoad parses the text just read. If
    // no default existed, the pointer is already null and EnsureParsed parses for that reason,
    // without the flag.
    if (m_RuntimeShader != nullptr && IsDefaultRuntimeShader(m_RuntimeShader))
    {
        m_RuntimeShader = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCasterPassIndex = 0;
        m_NeedsParse = true;
    }
}

bool Shader::SetScript(const CoreString& text)
{
    m_Script = text;
    m_NeedsParse = true;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    EnsureParsed();
    // False means that the text could not run and the shader now shares the default, or has no
    // runtime shader because no default is installed.
    return !IsDefaultRuntimeShader(m_RuntimeShader);
}

void Shader::EnsureParsed()
{
    // A null runtime shader forces a parse even when the flag is clear, as for a shader built
    // before a default existed.
    if (!m_NeedsParse && m_RuntimeShader != nullptr)
        return;
    Parse();
    UpdateShadowCasterPass();
}

void Shader::EnsureParsedKeepingParserName()
{
    if (!m_NeedsParse)
        return;
    const std::string saved = ShaderDef::GetCurrentShaderName();
    EnsureParsed();
    ShaderDef::SetCurrentShaderName(saved);
}

void Shader::Parse()
{
    // Cleared before the build starts: if the text names this shader, directly or through a circle
    // of fallbacks, the nested EnsureParsedKeepingParserName returns at once instead of recursing
    // without end.
    m_NeedsParse = false;
    DestroyOwnRuntimeShader();
    // A shader that is not baked finds other shaders by name; the lookups below record them
    // anew, so a name the text no longer uses does not stay a dependency.
    if (!m_ShaderIsBaked)
        m_Dependencies.clear();

    ShaderErrorList errors;
    std::unique_ptr<ShaderDef::ParserShader> parsed;
    ShaderDef::ShaderBuildContext context;
    context.hasShaderObject = true;
    context.instanceID = int(GetInstanceID());
    context.persistent = IsPersistent();
    context.shaderName = m_ShaderName.c_str();
    // The span points into m_SubProgramData without copying it, so the data must stay untouched
    // until CreateShaderFromText has returned; FreeSubProgramData runs after that.
    context.binaryProgramData = std::span<const uint8_t>(m_SubProgramData.data(), m_SubProgramData.size());
    context.findShader = [this](const std::string& name)
    {
        ShaderDef::RuntimeShader::FoundShader found;
        if (Shader* shader = FindShaderForShaderDef(name.c_str(), m_Dependencies, m_ShaderIsBaked))
        {
            // A shader that runs on the default is reported as existing but without a runtime, so
            // the build does not take over the error shader's passes as if they were the named
            // shader's.
            found.exists = true;
            if (shader->IsSupported())
                found.runtime = shader->GetRuntimeShader();
        }
        return found;
    };
    std::unique_ptr<ShaderDef::RuntimeShader> runtime = ShaderDef::CreateShaderFromText(
        m_Script.c_str(), m_Script.size(), parsed, errors, CurrentShaderRenderer(), context);
    // From here the raw pointer owns the runtime shader, and DestroyOwnRuntimeShader is what
    // deletes it.
    m_RuntimeShader = runtime.release();
    parsed.reset();
    FreeSubProgramData();
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    // The name comes from parser state shared by all builds. Nested lookups must therefore restore
    // it, or this shader would take the name of its fallback. It is set before the error check so
    // that the messages below can show it.
    m_ShaderName = CoreString(ShaderDef::GetCurrentShaderName().c_str());
    if (m_RuntimeShader == nullptr)
    {
        for (const ShaderErrorRecord& record : errors.GetRecords())
            if (!record.warning)
            {
                const CoreString line = FormatString(
                    "Shader %s: %s (line %d)", m_ShaderName.c_str(), record.message.c_str(), int(record.line));
                PrintToConsole("ERROR: %s\n", line.c_str());
                DeliverErrorToLogHooks(line.c_str());
            }
        PrintToConsole("WARNING: Shader ");
        PrintToConsole("Unsupported: '%s' - Setting to default shader.\n", m_ShaderName.c_str());
        // May itself be null when no error shader is installed; the next EnsureParsed then parses
        // again.
        m_RuntimeShader = s_DefaultRuntimeShader;
    }
}

void Shader::UpdateShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    if (m_RuntimeShader == nullptr)
        return;
    // Comes before the search so that the pass is looked up in a runtime shader that has finished
    // its own set-up.
    m_RuntimeShader->PostLoad();
    m_ShadowCasterPass = FindShadowCasterPass(m_ShadowCasterPassIndex);
}

ShaderDef::Pass* Shader::FindShadowCasterPass(int& passIndex) const
{
    passIndex = 0;
    if (m_RuntimeShader == nullptr)
        return nullptr;
    for (const auto& subShader : m_RuntimeShader->subShaders)
    {
        const int32_t index = subShader->FindShadowCasterPass();
        // A negative index means that this subshader has no such pass, and the search moves on to
        // the next one.
        if (index >= 0)
        {
            passIndex = index;
            return subShader->passes[size_t(index)];
        }
    }
    return nullptr;
}

bool Shader::IsSupported() const
{
    return !IsDefaultRuntimeShader(m_RuntimeShader);
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->activeSubShader : 0;
}

ShaderDef::Pass* Shader::GetShadowCasterPass(int subShader, int& passIndex) const
{
    passIndex = 0;
    if (m_RuntimeShader == nullptr || subShader < 0 || size_t(subShader) >= m_RuntimeShader->subShaders.size())
        return nullptr;
    const ShaderDef::SubShader& sub = *m_RuntimeShader->subShaders[size_t(subShader)];
    if (!sub.castsShadows)
        return nullptr;
    // A subshader that casts shadows without a usable pass of its own gets the shader-wide one.
    // With shadowCasterPass at -1 in subshader 1 and a caster at index 2 of subshader 0, the
    // result is that pass with passIndex 2, an index that counts within subshader 0.
    if (sub.shadowCasterPass >= 0 && size_t(sub.shadowCasterPass) < sub.passes.size())
    {
        passIndex = sub.shadowCasterPass;
        return sub.passes[size_t(sub.shadowCasterPass)];
    }
    passIndex = m_ShadowCasterPassIndex;
    return m_ShadowCasterPass;
}

int Shader::FindSubShaderIndexWithTag(int32_t tagName, int32_t tagValue) const
{
    if (m_RuntimeShader == nullptr)
        return -1;
    for (size_t i = 0; i < m_RuntimeShader->subShaders.size(); ++i)
        if (m_RuntimeShader->subShaders[i]->GetTag(tagName) == tagValue)
            return int(i);
    return -1;
}

bool Shader::IsBatchingDisabled(float lodFade) const
{
    if (m_RuntimeShader == nullptr)
        return false;
    // The value 1 disables batching at any fade; 2 disables it just while a LOD fade is running,
    // so a lodFade of 0 still allows batching.
    return m_RuntimeShader->disableBatching == 1 || (m_RuntimeShader->disableBatching == 2 && lodFade != 0.0f);
}

void Shader::SetCompressedSubProgramData(const uint8_t* compressed, size_t compressedLength, uint32_t decompressedSize)
{
    // The old data goes first, so a block refused below leaves the shader without data instead of
    // with the previous programs.
    FreeSubProgramData();
    // Refuses an impossible size before memory is reserved for it. A block of 10 bytes may state
    // at most 10 * 255 + 16 = 2566 bytes; 2567 is rejected. The product is 64-bit so that it
    // cannot wrap.
    if (compressedLength == 0 || decompressedSize == 0
        || uint64_t(decompressedSize) > uint64_t(compressedLength) * kLz4MaxExpansion + 16)
        return;
    m_SubProgramData.resize_uninitialized(decompressedSize);
    size_t sourceLength = compressedLength;
    size_t produced = decompressedSize;
    // A block that yields fewer bytes than stated would leave programs pointing at garbage.
    if (!Lz4Decompressor().Decompress(compressed, sourceLength, m_SubProgramData.data(), produced)
        || produced != decompressedSize)
        FreeSubProgramData();
}

void Shader::FreeSubProgramData()
{
    m_SubProgramData.clear_dealloc();
}

bool Shader::GetSubProgramData(int index, const uint8_t*& data, uint32_t& length) const
{
    data = nullptr;
    length = 0;
    // Sizes are widened to 64 bits because count, offset and length are read as 32-bit values from
    // the data: 8 * count or offset + length could wrap in 32 bits and pass the checks.
    const uint64_t size = m_SubProgramData.size();
    if (size < 4 || index < 0)
        return false;
    const uint8_t* bytes = m_SubProgramData.data();
    const uint64_t count = ReadLittleEndian32(bytes);
    // The whole table must fit, not only the entry asked for.
    if (uint64_t(index) >= count || 4 + 8 * count > size)
        return false;
    // Offsets count from the start of the data, not from the end of the table. With a count of 2
    // the table ends at byte 20, and entry 1 has its offset at byte 12 and its length at byte 16.
    const uint64_t offset = ReadLittleEndian32(bytes + 4 + 8 * uint64_t(index));
    const uint64_t programLength = ReadLittleEndian32(bytes + 8 + 8 * uint64_t(index));
    if (offset + programLength > size)
        return false;
    // Points into m_SubProgramData, so it is valid until FreeSubProgramData or a new block.
    data = bytes + offset;
    length = uint32_t(programLength);
    return true;
}

Shader* Shader::GetErrorShader()
{
    if (s_ErrorShader != nullptr)
        return s_ErrorShader;
    Shader* shader = LoadBuiltinShader(kErrorShaderResource);
    if (shader == nullptr)
        return nullptr;
    SetErrorShader(shader);
    return s_ErrorShader;
}

void Shader::SetErrorShader(Shader* shader)
{
    s_ErrorShader = shader;
    // Null clears the error shader but leaves the default runtime shader in place for the shaders
    // using it.
    if (shader == nullptr)
        return;
    // A parse that fails puts the shader on the current default, which the check below recognises,
    // so the default stays as it was.
    shader->EnsureParsed();
    ShaderDef::RuntimeShader* runtime = shader->GetRuntimeShader();
    if (runtime == nullptr || runtime == s_DefaultRuntimeShader)
        return;
    if (s_DefaultRuntimeShader != nullptr)
        s_RetiredDefaultRuntimeShaders.push_back(s_DefaultRuntimeShader);
    // An error shader made the default again is no longer retired (it would be freed twice).
    std::erase(s_RetiredDefaultRuntimeShaders, runtime);
    s_DefaultRuntimeShader = runtime;
}

Shader* Shader::GetClearShader()
{
    // A failed load leaves the pointer null, so the next call tries again.
    if (s_ClearShader == nullptr)
        s_ClearShader = LoadBuiltinShader(kClearShaderResource);
    return s_ClearShader;
}

ShaderDef::RuntimeShader* Shader::GetDefaultRuntimeShader()
{
    return s_DefaultRuntimeShader;
}

bool Shader::IsDefaultRuntimeShader(const ShaderDef::RuntimeShader* runtime)
{
    // While no default is installed this is null and a null argument matches, so a shader without
    // a runtime shader then counts as unsupported.
    if (runtime == s_DefaultRuntimeShader)
        return true;
    for (const ShaderDef::RuntimeShader* retired : s_RetiredDefaultRuntimeShaders)
        if (runtime == retired)
            return true;
    return false;
}

int32_t Shader::GetGlobalMaximumLOD()
{
    return ShaderDef::GetGlobalMaximumShaderLOD();
}

void Shader::ReleaseDefaultRuntimeShader()
{
    // Detached before the delete: with the default gone, the error shader's CleanupBeforeDestroy
    // would no longer recognise the pointer as shared and would delete it a second time.
    if (s_ErrorShader != nullptr && IsDefaultRuntimeShader(s_ErrorShader->m_RuntimeShader))
    {
        s_ErrorShader->m_RuntimeShader = nullptr;
        s_ErrorShader->m_ShadowCasterPass = nullptr;
    }
    delete s_DefaultRuntimeShader;
    s_DefaultRuntimeShader = nullptr;
    // SetErrorShader takes a runtime shader out of this list when it becomes the default again, so
    // the one deleted above is not among these.
    for (ShaderDef::RuntimeShader* retired : s_RetiredDefaultRuntimeShaders)
        delete retired;
    s_RetiredDefaultRuntimeShaders.clear();
    s_RetiredDefaultRuntimeShaders.shrink_to_fit();
    // Lets the first shader constructed after a restart lift the LOD limit again.
    s_GlobalMaximumLODInitialized = false;
}

void Shader::QueueForReset(Shader* shader)
{
    s_ShaderPendingLists->reset.push_back(shader != nullptr ? shader->GetInstanceID() : InstanceID(0));
}

void Shader::QueueForReload(Shader* shader)
{
    s_ShaderPendingLists->reload.push_back(shader != nullptr ? shader->GetInstanceID() : InstanceID(0));
}

// Walks the reload list first because it can add to the reset list: a shader whose last subshader
// is removed moves to the default runtime shader in the same call.
void Shader::ProcessPendingChanges()
{
    ShaderPendingLists& lists = *s_ShaderPendingLists;
    if (lists.reset.empty() && lists.reload.empty())
        return;
    // Reset entries may be appended while the reload list is walked.
    for (size_t i = 0; i < lists.reload.size(); ++i)
    {
        Shader* shader = LoadedShaderWithID(lists.reload[i]);
        // Shaders on the default are skipped, since removing subshaders there would change it for
        // every shader sharing it.
        if (shader == nullptr || shader->m_RuntimeShader == nullptr || IsDefaultRuntimeShader(shader->m_RuntimeShader))
            continue;
        shader->m_RuntimeShader->RemoveUnsupportedSubShaders(shader->m_ShaderName.c_str());
        // The cached pass may have belonged to a removed subshader, so it is searched for again
        // among those left; a shader that had none keeps none.
        if (shader->m_ShadowCasterPass != nullptr)
            shader->m_ShadowCasterPass = shader->FindShadowCasterPass(shader->m_ShadowCasterPassIndex);
        if (shader->m_RuntimeShader->subShaders.empty())
            lists.reset.push_back(lists.reload[i]);
        else
            shader->m_RuntimeShader->PostLoad(); // the active subshader may be gone
    }
    lists.reload.clear_dealloc();
    for (InstanceID id : lists.reset)
    {
        Shader* shader = LoadedShaderWithID(id);
        // Also covers an id queued twice: after the first reset the shader is on the default, and
        // the second entry does nothing.
        if (shader == nullptr || IsDefaultRuntimeShader(shader->m_RuntimeShader))
            continue;
        shader->UseDefaultRuntimeShader();
    }
    lists.reset.clear_dealloc();
}
