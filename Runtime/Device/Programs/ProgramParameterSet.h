#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Containers/sorted_vector.h"
#include "Runtime/Device/BuiltinShaderParams.h"

#include <cstddef>
#include <cstdint>

class GfxDevice;
class ShaderPropertySheet;

// Base types of value parameters as the GL reflection reports them.
enum ProgramValueType : int32_t
{
    kProgramValueFloat = 0,
    kProgramValueInt = 1,
    kProgramValueBool = 2,
    kProgramValueUInt = 5,
};

struct ValueParameter
{
    int32_t nameId;
    int32_t index; // uniform location, or byte offset inside its constant buffer
    int32_t arraySize;
    int32_t type;
    uint8_t rowCount;
    uint8_t columnCount; // 0: an array's head entry, which uploads skip
    bool isMatrix;
};

struct TextureParameter
{
    int32_t nameId;
    int32_t index; // texture unit
    int32_t samplerIndex; // -1 without a separate sampler
    int32_t dimension; // 2, 3, 4; 5 any
};

struct BufferParameter
{
    int32_t nameId;
    int32_t index; // binding
    int32_t counterBinding; // -1 none
    int32_t counterOffset; // -1 none
};

struct ConstantBufferParameter
{
    int32_t nameId = -1;
    dynamic_array<ValueParameter> values = dynamic_array<ValueParameter>(kMemDynamicArray); // index = byte offset
    int32_t size = 0;
    int32_t bindIndex = 0;
};

struct ImageParameter
{
    int32_t nameId;
    int32_t unit;
};

// Where a recorded value stream holds a value that may change before replay.
struct ValuePatch
{
    int32_t source; // global sheet offset, built-in index, or -1 when missing
    int32_t nameId;
    int64_t offset;
    int32_t unit;
    int32_t sampler;
};

enum ValuePatchKind : int
{
    kValuePatchFloat = 0,
    kValuePatchVector = 1,
    kValuePatchMatrix = 2,
    kValuePatchTexture = 3,
    kValuePatchBuffer = 4,
    kValuePatchKindCount = 5,
};

struct ValuePatchLists
{
    dynamic_array<ValuePatch> lists[kValuePatchKindCount];
};

// Value stream records: {position int32, value} where the value is 16 bytes (a scalar is the
// float and three zero words) or 64 bytes for matrices; sections close with -1.
constexpr size_t kValueRecordSize = 20;
constexpr size_t kMatrixRecordSize = 68;

// Everything a GPU program reads from outside, each tied to a property name id, and the value
// streams built from property sheets for it. Positions written into streams are positions after
// MakeReady's sort, so a reader walks a stream with the set alone.
class ProgramParameterSet
{
public:
    enum State : int32_t
    {
        kStateNew = 0,
        kStateChanged = 1,
        kStateReady = 2,
    };

    ProgramParameterSet();
    ProgramParameterSet(const ProgramParameterSet&) = delete;
    ProgramParameterSet& operator=(const ProgramParameterSet&) = delete;

    // A negative constant-buffer index adds to `values`; `usedNames` (may be null) receives the id
    // of every name that is not a built-in.
    void AddVectorParam(int index, int type, int columnCount, const char* name, int constantBufferIndex,
        sorted_vector<int32_t>* usedNames);
    // The six per-draw matrix names go to `builtinMatrices` only.
    void AddMatrixParam(int index, int type, const char* name, int rowCount, int columnCount, int constantBufferIndex,
        sorted_vector<int32_t>* usedNames);
    void AddTextureParam(int index, int samplerIndex, const char* name, int dimension, sorted_vector<int32_t>* usedNames);
    // On the GL renderers the list is indexed by binding; a negative binding is refused there.
    void AddBufferParam(
        int index, const char* name, sorted_vector<int32_t>* usedNames, int counterBinding, int counterOffset);
    void AddImageParam(const char* name, int unit, sorted_vector<int32_t>* usedNames);
    // The filler creates constant buffers before adding their members; returns the buffer's index.
    int AddConstantBuffer(const char* name, int size, int bindIndex);
    void ClearConstantBuffers() { m_ConstantBuffers.clear(); }
    void AddCounterBinding(int binding) { m_CounterBindings.push_back(binding); }
    void ClearCounterBindings() { m_CounterBindings.clear(); }

    // Sorts the value lists by name id and rebuilds the name index after adds.
    void MakeReady();
    ProgramParameterSet& Ready()
    {
        MakeReady();
        return *this;
    }

    // Appends this program's part of a value stream. With patch lists, values from the global
    // sheet or the built-ins and missing ones are noted at `baseOffset` + their stream position.
    void PrepareValues(const ShaderPropertySheet* localSheet, const ShaderPropertySheet* globalSheet,
        dynamic_array<uint8_t>& stream, int64_t baseOffset, ValuePatchLists* patchLists, bool* missingTexture);
    // Appends a part holding only what `sheet` sets.
    void PrepareOverridingValues(const ShaderPropertySheet& sheet, dynamic_array<uint8_t>& stream);

    // The value list a stream section belongs to: -1 `values`, else a constant buffer.
    const dynamic_array<ValueParameter>& GetValueList(int constantBufferIndex) const
    {
        return constantBufferIndex < 0 ? m_Values : m_ConstantBuffers[size_t(constantBufferIndex)].values;
    }
    const dynamic_array<ValueParameter>& GetValues() const { return m_Values; }
    const dynamic_array<uint64_t>& GetNameIndex() const { return m_NameIndex; }
    const dynamic_array<TextureParameter>& GetTextures() const { return m_Textures; }
    const dynamic_array<BufferParameter>& GetBuffers() const { return m_Buffers; }
    const dynamic_array<ConstantBufferParameter>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const dynamic_array<ImageParameter>& GetImages() const { return m_Images; }
    const dynamic_array<int32_t>& GetCounterBindings() const { return m_CounterBindings; }
    const BuiltinMatrixBinding* GetBuiltinMatrices() const { return m_BuiltinMatrices; }
    State GetState() const { return m_State; }

private:
    dynamic_array<ValueParameter>& TargetList(int constantBufferIndex);
    void NoteUsedName(int32_t id, sorted_vector<int32_t>* usedNames) const;

    dynamic_array<ValueParameter> m_Values;
    dynamic_array<uint64_t> m_NameIndex;
    dynamic_array<TextureParameter> m_Textures;
    dynamic_array<BufferParameter> m_Buffers;
    dynamic_array<ConstantBufferParameter> m_ConstantBuffers;
    dynamic_array<ImageParameter> m_Images;
    dynamic_array<int32_t> m_CounterBindings;
    BuiltinMatrixBinding m_BuiltinMatrices[kBuiltinPerDrawMatrixCount];
    State m_State = kStateNew;
};

// Value stream reading. A value section is skipped with the list the section belongs to.
const uint8_t* SkipValueSection(const uint8_t* position, const dynamic_array<ValueParameter>& list);
// Hands the texture section's bindings to the device; returns the position after the section.
const uint8_t* ApplyTextureBindings(const uint8_t* position, GfxDevice& device, int stage);
// The position after a texture section.
const uint8_t* SkipTextureSection(const uint8_t* position);
