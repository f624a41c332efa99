#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GfxDisplayList.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"

#include <cstdint>

// A recorded command stream that the worker replays: a body of commands that ends with
// DisplayListEnd. Shared by reference count between the recording side and the worker; allocate
// it on the graphics-device label (NewThreadedDisplayList), which the last Release frees.
class ThreadedDisplayList : public GfxDisplayList
{
public:
    ThreadedDisplayList(const void* data, uint32_t size);

    // On the global device, which must be the client that recorded the list.
    bool Call(const ShaderPropertySheet* sheet) override;

    const uint8_t* GetData() const { return m_Data.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_Data.size()); }
    // What the recording left behind for the caller: the stage-active flags when it set
    // shaders, and the stencil reference bits.
    bool GetShadersSet() const { return m_ShadersSet; }
    const bool* GetStageActive() const { return m_StageActive; }
    int32_t GetStencilRefBits() const { return m_StencilRefBits; }
    void SetRecordedState(bool shadersSet, const bool* stageActive, int32_t stencilRefBits);

    // Where the recorded bytes hold values that each call writes anew from its property sheet.
    const ValuePatchLists& GetPatches() const { return m_Patches; }
    void SetPatches(const ValuePatchLists& patches);
    // Bytes of one value of a patch kind.
    static uint32_t PatchValueSize(int kind);
    // A patch's current value: from the built-in block, the sheet at the noted offset, the sheet
    // by name, or the kind's default when the sheet lacks it (0, zero vector, identity).
    static void LookUpPatchValue(int kind, const ValuePatch& patch, const ShaderPropertySheet* sheet,
        const BuiltinShaderParams& builtins, uint8_t* out);
    // Writes `count` values of a kind at the patches' offsets; false when one lies outside.
    bool ApplyPatchValues(int kind, const uint8_t* values, uint32_t count);
    // Direct calls: the current values straight into the bytes.
    void PatchInPlace(const ShaderPropertySheet* sheet, const BuiltinShaderParams& builtins);

private:
    dynamic_array<uint8_t> m_Data;
    ValuePatchLists m_Patches;
    bool m_ShadersSet = false;
    bool m_StageActive[6] = {};
    int32_t m_StencilRefBits = 0;
};

ThreadedDisplayList* NewThreadedDisplayList(const void* data, uint32_t size);
ThreadedDisplayList* NewThreadedDisplayList(
    const void* data, uint32_t size, bool shadersSet, const bool* stageActive, int32_t stencilRefBits);
