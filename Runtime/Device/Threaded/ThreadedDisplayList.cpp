/*
 * Keeps a private copy of recorded command bytes and writes current shader values into it at
 * recorded offsets. A value comes from the built-in parameters or from a property sheet, with a
 * default if neither has it. PatchInPlace looks up and stores in one go, while ApplyPatchValues
 * takes values already looked up and packed by kind. Both rely on PatchValueSize, so a packed
 * array and the stream agree on each value's width.
 */
#include "Runtime/Device/Threaded/ThreadedDisplayList.h"

#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/Device/BuiltinShaderParams.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Device/Programs/ShaderPropertyLookup.h"
#include "Runtime/Device/Threaded/GfxDeviceClient.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstddef>
#include <cstring>
#include <new>

ThreadedDisplayList::ThreadedDisplayList(const void* data, uint32_t size)
    : m_Data(kMemGfxDevice)
{
    m_Data.resize_uninitialized(size);
    // An empty list may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0)
        memcpy(m_Data.data(), data, size);
}

bool ThreadedDisplayList::Call(const ShaderPropertySheet* sheet)
{
    // Only the client writes and performs these streams; any other device would misread them.
    auto* client = dynamic_cast<GfxDeviceClient*>(GetGfxDeviceNoCheck());
    // The cast also yields null when there is no device, so that case returns false as well.
    return client != nullptr && client->CallDisplayList(this, sheet);
}

ThreadedDisplayList* NewThreadedDisplayList(const void* data, uint32_t size)
{
    // Allocated under a label and built in place, so the list must end through Release with the
    // same label, not through delete.
    void* memory = MallocLabeled(sizeof(ThreadedDisplayList), 16, kMemGfxDevice, 0, __FILE__, __LINE__);
    return new (memory) ThreadedDisplayList(data, size);
}

void ThreadedDisplayList::SetRecordedState(bool shadersSet, const bool* stageActive, int32_t stencilRefBits)
{
    m_ShadersSet = shadersSet;
    // The size is that of the member array; the caller's pointer must lead to at least as many
    // flags.
    memcpy(m_StageActive, stageActive, sizeof(m_StageActive));
    m_StencilRefBits = stencilRefBits;
}

ThreadedDisplayList* NewThreadedDisplayList(
    const void* data, uint32_t size, bool shadersSet, const bool* stageActive, int32_t stencilRefBits)
{
    ThreadedDisplayList* list = NewThreadedDisplayList(data, size);
    list->SetRecordedState(shadersSet, stageActive, stencilRefBits);
    return list;
}

void ThreadedDisplayList::SetPatches(const ValuePatchLists& patches)
{
    for (int kind = 0; kind < kValuePatchKindCount; ++kind)
        m_Patches.lists[kind] = patches.lists[kind];
}

uint32_t ThreadedDisplayList::PatchValueSize(int kind)
{
    switch (kind)
    {
    case kValuePatchVector:
        return 16;
    case kValuePatchMatrix:
        return 64;
    case kValuePatchTexture:
        return uint32_t(sizeof(GfxTextureBinding));
    default:
        // Floats and buffers.
        return 4;
    }
}

namespace
{
// A name id with either of its two top bits set names a built-in parameter.
bool IsBuiltinName(int32_t nameId)
{
    // -1 has both bits set as well and is excluded first. 0x40000005 is the built-in with index 5,
    // while a plain 5 is an ordinary name.
    return nameId != -1 && (uint32_t(nameId) & 0xC0000000u) != 0;
}

int BuiltinIndex(int32_t nameId)
{
    return int(uint32_t(nameId) & 0x3FFFFFFFu);
}

static_assert(offsetof(ShaderTextureInfo, dimension) == 4, "a texture entry leads with its id and dimension");

// A texture entry without a texture binds the engine's default one of its dimension.
int32_t BoundTextureID(int32_t textureID, int32_t dimension)
{
    return textureID != 0 ? textureID : GetDefaultTextureIDForDimension(dimension);
}

bool ValueAt(const ShaderPropertySheet* sheet, int32_t offset, uint32_t size, uint8_t* out)
{
    // The sign is tested before the conversion, which would turn -1 into a huge offset. On failure
    // `out` is left alone, so the caller's default survives: 16 bytes at offset 56 of a 64-byte
    // sheet are refused.
    if (sheet == nullptr || offset < 0 || size_t(offset) + size > sheet->GetValueSize())
        return false;
    memcpy(out, sheet->GetValueData() + offset, size);
    return true;
}
} // namespace

// Writes the default first, zeros or the identity matrix, and replaces it only when a value is
// found. `out` must have room for PatchValueSize(kind) bytes.
void ThreadedDisplayList::LookUpPatchValue(int kind, const ValuePatch& patch, const ShaderPropertySheet* sheet,
    const BuiltinShaderParams& builtins, uint8_t* out)
{
    const uint32_t size = PatchValueSize(kind);
    memset(out, 0, size);
    if (kind == kValuePatchMatrix)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        memcpy(out, &identity, sizeof(identity));
    }
    // Buffer names are never taken as built-ins. For the other kinds this branch is final: an
    // index out of range keeps the default, and the sheet is not asked.
    if (kind != kValuePatchBuffer && IsBuiltinName(patch.nameId))
    {
        const int index = BuiltinIndex(patch.nameId);
        if (kind == kValuePatchFloat && index < kBuiltinVectorCount)
            memcpy(out, &builtins.vectors[index].x, 4);
        else if (kind == kValuePatchVector && index < kBuiltinVectorCount)
            memcpy(out, &builtins.vectors[index], 16);
        else if (kind == kValuePatchMatrix && index < kBuiltinMatrixCount)
            memcpy(out, &builtins.matrices[index], 64);
        else if (kind == kValuePatchTexture && index < kBuiltinTextureCount)
        {
            const TextureBinding& entry = builtins.textures[index];
            const GfxTextureBinding binding {
                patch.unit, patch.sampler, BoundTextureID(entry.textureID, entry.dimension)};
            memcpy(out, &binding, sizeof(binding));
        }
        return;
    }
    // Textures are read at their recorded offset only, with no search by name.
    if (kind == kValuePatchTexture)
    {
        int32_t entry[2] = {}; // the sheet entry's texture id and dimension
        if (patch.source >= 0 && ValueAt(sheet, patch.source, sizeof(entry), reinterpret_cast<uint8_t*>(entry)))
        {
            const GfxTextureBinding binding {patch.unit, patch.sampler, BoundTextureID(entry[0], entry[1])};
            memcpy(out, &binding, sizeof(binding));
        }
        return;
    }
    // A recorded offset takes precedence, and the name is not tried if reading there fails.
    if (patch.source >= 0)
    {
        ValueAt(sheet, patch.source, size, out);
        return;
    }
    if (sheet == nullptr)
        return;
    int offset = -1;
    switch (kind)
    {
    case kValuePatchFloat:
        offset = sheet->FindFloat(patch.nameId);
        break;
    case kValuePatchVector:
        offset = sheet->FindVector(patch.nameId);
        break;
    case kValuePatchMatrix:
        offset = sheet->FindMatrix(patch.nameId);
        break;
    default:
        offset = sheet->FindBuffer(patch.nameId);
        break;
    }
    ValueAt(sheet, offset, size, out);
}

// Values lie back to back, so vector 2 is read from byte 32. On a bad offset the values before it
// have already been written.
bool ThreadedDisplayList::ApplyPatchValues(int kind, const uint8_t* values, uint32_t count)
{
    const dynamic_array<ValuePatch>& patches = m_Patches.lists[kind];
    const uint32_t size = PatchValueSize(kind);
    if (count != patches.size())
        return false;
    for (uint32_t index = 0; index < count; ++index)
    {
        const int64_t offset = patches[index].offset;
        if (offset < 0 || uint64_t(offset) + size > m_Data.size())
            return false;
        memcpy(m_Data.data() + offset, values + size_t(index) * size, size);
    }
    return true;
}

void ThreadedDisplayList::PatchInPlace(const ShaderPropertySheet* sheet, const BuiltinShaderParams& builtins)
{
    // Sized for a matrix, 64 bytes.
    uint8_t value[64];
    for (int kind = 0; kind < kValuePatchKindCount; ++kind)
        for (const ValuePatch& patch : m_Patches.lists[kind])
        {
            const uint32_t size = PatchValueSize(kind);
            // Such a patch is skipped and the rest still apply, whereas ApplyPatchValues stops
            // with false.
            if (patch.offset < 0 || uint64_t(patch.offset) + size > m_Data.size())
                continue;
            LookUpPatchValue(kind, patch, sheet, builtins, value);
            memcpy(m_Data.data() + patch.offset, value, size);
        }
}
