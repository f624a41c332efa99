/*
 * Gathers the inputs of a GPU program, writes their values from property sheets into a byte
 * stream, and walks such streams again. Parameters are added first; MakeReady then fixes their
 * order, and both writers record positions in that order, so a stream must be read with the lists
 * it was written from. A stream part holds the value section, one section per constant buffer, the
 * textures and the buffers, in that sequence. Value records carry no length: writer and reader
 * each derive it from the parameter, so their rules have to change together.
 */
#include "Runtime/Device/Programs/ProgramParameterSet.h"

#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxTextureBinding.h"
#include "Runtime/Device/Programs/ShaderPropertyLookup.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <algorithm>
#include <cstring>
#include <new>

// PrepareValues writes three int32 per texture and ApplyTextureBindings reads those bytes as
// bindings, so a larger binding would shift every record after the first.
static_assert(sizeof(GfxTextureBinding) == 12, "value streams hold the bindings as SetTextures takes them");

namespace
{
// Stands for `m_Values` in the list field of a name index key. Constant buffers put their own
// index in the same 16 bits, so theirs have to stay below it.
constexpr uint64_t kNameIndexValuesList = 0xFFFF;

// Yields kInvalid while the registry does not exist; the parameter is still added, with that id.
int32_t NameIdOf(const char* name)
{
    // Before the registry exists Init would queue the request against this local.
    int32_t id = FastPropertyName::kInvalid;
    if (FastPropertyName::IsRegistryCreated())
        FastPropertyName::Init(id, name);
    return id;
}

// Without a real device the answer is false, and AddBufferParam then appends instead of indexing
// by binding.
bool IsOpenGLDeviceRenderer()
{
    const GfxDevice* device = GetRealGfxDevice();
    if (device == nullptr)
        return false;
    const int renderer = device->GetRenderer();
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x
        || renderer == kGfxRendererOpenGLCore;
}

// At least doubles, so that many small appends cost few reallocations: with capacity 100, size 90
// and 20 more bytes, 110 are needed and 200 reserved. For an empty stream `needed` wins, as twice
// zero is zero.
[[gnu::noinline]] void DoubleStream(dynamic_array<uint8_t>& stream, size_t needed)
{
    stream.reserve(std::max(needed, stream.capacity() * 2));
}

// Appends without an allocation per value: the stream doubles when full. Every value of a pass
// set-up comes through here, so the common path stays inline.
inline uint8_t* GrowStream(dynamic_array<uint8_t>& stream, size_t bytes)
{
    const size_t size = stream.size();
    if (size + bytes > stream.capacity()) [[unlikely]]
        DoubleStream(stream, size + bytes);
    // The new bytes hold nothing defined until the caller fills them. The returned pointer is good
    // only until the stream grows again.
    stream.resize_uninitialized(size + bytes);
    return stream.data() + size;
}

void WriteInt(dynamic_array<uint8_t>& stream, int32_t value)
{
    std::memcpy(GrowStream(stream, sizeof(value)), &value, sizeof(value));
}

void WriteFloats(dynamic_array<uint8_t>& stream, const float* values, size_t count)
{
    std::memcpy(GrowStream(stream, count * sizeof(float)), values, count * sizeof(float));
}

// Copies the bytes, because a stream position need not be aligned for an int32.
int32_t ReadStreamInt(const uint8_t* position)
{
    int32_t value = 0;
    std::memcpy(&value, position, sizeof(value));
    return value;
}

// Decides between the 68-byte and the 20-byte record. Both writers and SkipValueSection ask this
// one function; a different answer in any of them would put the reader out of step with the
// stream.
bool IsMatrixRecord(const ValueParameter& parameter)
{
    return parameter.isMatrix || parameter.arraySize > 1;
}

// Stable, so parameters sharing a name id keep the order in which they were added.
void SortByNameId(dynamic_array<ValueParameter>& list)
{
    std::stable_sort(list.begin(), list.end(),
        [](const ValueParameter& a, const ValueParameter& b) { return a.nameId < b.nameId; });
}

// Values from the local sheet, and parameters whose name has no id, are final once written; the
// other sources may give another value by the time the stream is replayed.
bool NeedsPatch(int source)
{
    return source == kPropertySourceGlobal || source == kPropertySourceBuiltin || source == kPropertySourceMissing;
}

int32_t PatchSource(const ShaderPropertyOrigin& origin)
{
    return origin.source == kPropertySourceMissing ? -1 : origin.position;
}

// `offset` has to point at the value itself, past the position word of its record. Without patch
// lists nothing is noted.
void AddPatch(ValuePatchLists* patches, int kind, const ShaderPropertyOrigin& origin, int32_t nameId, int64_t offset)
{
    if (patches == nullptr || !NeedsPatch(origin.source))
        return;
    patches->lists[kind].push_back(ValuePatch {PatchSource(origin), nameId, offset, 0, 0});
}

// Null without a device; the lookup then answers from its own default block.
const BuiltinShaderParams* DeviceBuiltins()
{
    const GfxDevice* device = GetRealGfxDevice();
    return device != nullptr ? &device->GetBuiltinParams() : nullptr;
}
} // namespace

ProgramParameterSet::ProgramParameterSet() = default;

// The index is not checked: it has to come from an earlier AddConstantBuffer that has not been
// cleared since.
dynamic_array<ValueParameter>& ProgramParameterSet::TargetList(int constantBufferIndex)
{
    return constantBufferIndex < 0 ? m_Values : m_ConstantBuffers[size_t(constantBufferIndex)].values;
}

void ProgramParameterSet::NoteUsedName(int32_t id, sorted_vector<int32_t>* usedNames) const
{
    if (usedNames != nullptr && !FastPropertyName::IsBuiltin(id))
        usedNames->insert(id);
}

void ProgramParameterSet::AddVectorParam(
    int index, int type, int columnCount, const char* name, int constantBufferIndex, sorted_vector<int32_t>* usedNames)
{
    const int32_t id = NameIdOf(name);
    TargetList(constantBufferIndex)
        .push_back(ValueParameter {id, index, 1, type, 1, uint8_t(columnCount), false});
    m_State = kStateChanged;
    NoteUsedName(id, usedNames);
}

void ProgramParameterSet::AddMatrixParam(int index, int type, const char* name, int rowCount, int columnCount,
    int constantBufferIndex, sorted_vector<int32_t>* usedNames)
{
    // The key tells the constant buffer a matrix sits in, 0 meaning none. Name id 5 and size 256
    // give 5 | (256 << 16) = 0x01000005.
    int32_t key = 0;
    if (constantBufferIndex >= 0)
    {
        const ConstantBufferParameter& buffer = m_ConstantBuffers[size_t(constantBufferIndex)];
        key = int32_t(uint32_t(buffer.nameId) | (uint32_t(buffer.size) << 16));
    }
    // A matrix taken here gets no value record, no used name and no state change, so PrepareValues
    // never writes it.
    if (SetBuiltinMatrixBinding(m_BuiltinMatrices, name, index, rowCount, columnCount, key))
        return;
    const int32_t id = NameIdOf(name);
    TargetList(constantBufferIndex)
        .push_back(ValueParameter {id, index, 1, type, uint8_t(rowCount), uint8_t(columnCount), true});
    m_State = kStateChanged;
    NoteUsedName(id, usedNames);
}

void ProgramParameterSet::AddTextureParam(
    int index, int samplerIndex, const char* name, int dimension, sorted_vector<int32_t>* usedNames)
{
    const int32_t id = NameIdOf(name);
    m_Textures.push_back(TextureParameter {id, index, samplerIndex, dimension});
    m_State = kStateChanged;
    NoteUsedName(id, usedNames);
}

void ProgramParameterSet::AddBufferParam(
    int index, const char* name, sorted_vector<int32_t>* usedNames, int counterBinding, int counterOffset)
{
    const int32_t id = NameIdOf(name);
    // On GL a buffer's list position equals its binding. Index 3 on an empty list creates four
    // entries, and the last is then overwritten; the three fillers keep name id -1 and still get
    // records in the stream.
    if (IsOpenGLDeviceRenderer())
    {
        // The list is indexed by binding; a buffer without one has no place in it.
        if (index < 0)
            return;
        while (m_Buffers.size() < size_t(index) + 1)
            m_Buffers.push_back(BufferParameter {-1, 0, -1, -1});
        m_Buffers[size_t(index)] = BufferParameter {id, index, counterBinding, counterOffset};
    }
    else
    {
        m_Buffers.push_back(BufferParameter {id, index, counterBinding, counterOffset});
    }
    // The state stays as it is, since MakeReady neither sorts nor indexes buffers.
    NoteUsedName(id, usedNames);
}

void ProgramParameterSet::AddImageParam(const char* name, int unit, sorted_vector<int32_t>* usedNames)
{
    const int32_t id = NameIdOf(name);
    m_Images.push_back(ImageParameter {id, unit});
    NoteUsedName(id, usedNames);
}

// The returned index is what the Add methods take as `constantBufferIndex`; it is the buffer's
// place in the list, which also sets the order of the stream sections.
int ProgramParameterSet::AddConstantBuffer(const char* name, int size, int bindIndex)
{
    ConstantBufferParameter& buffer = m_ConstantBuffers.emplace_back();
    buffer.nameId = NameIdOf(name);
    buffer.size = size;
    buffer.bindIndex = bindIndex;
    return int(m_ConstantBuffers.size()) - 1;
}

// Sorts and indexes only after a change; a set that had no such adds just becomes ready. Streams
// written before a re-sort may hold positions that now mean other parameters.
void ProgramParameterSet::MakeReady()
{
    if (m_State == kStateChanged)
    {
        m_NameIndex.clear();
        // Packs name id (bits 0-31), list (32-47) and position (48-63) into one key. Name id 7 at
        // position 2 of `m_Values` becomes 0x0002FFFF00000007.
        const auto addKeys = [this](const dynamic_array<ValueParameter>& list, uint64_t listId) {
            for (size_t position = 0; position < list.size(); ++position)
                m_NameIndex.push_back(uint64_t(uint32_t(list[position].nameId)) | (listId << 32)
                    | (uint64_t(position) << 48));
        };
        // Each list is sorted before its keys are made, because the keys store the positions after
        // the sort.
        SortByNameId(m_Values);
        addKeys(m_Values, kNameIndexValuesList);
        for (size_t i = 0; i < m_ConstantBuffers.size(); ++i)
        {
            SortByNameId(m_ConstantBuffers[i].values);
            addKeys(m_ConstantBuffers[i].values, uint64_t(i));
        }
        // Compares the name id alone, as a signed number like SortByNameId does. Being stable, it
        // leaves the entries of one name in list order: `m_Values` first, then the constant
        // buffers by index.
        std::stable_sort(m_NameIndex.begin(), m_NameIndex.end(),
            [](uint64_t a, uint64_t b) { return int32_t(uint32_t(a)) < int32_t(uint32_t(b)); });
    }
    m_State = kStateReady;
}

// Every parameter gets a record, even when no sheet has its value; the lookup supplies a default,
// and with patch lists the gap is noted so it can be filled before replay.
void ProgramParameterSet::PrepareValues(const ShaderPropertySheet* localSheet, const ShaderPropertySheet* globalSheet,
    dynamic_array<uint8_t>& stream, int64_t baseOffset, ValuePatchLists* patchLists, bool* missingTexture)
{
    if (m_State == kStateChanged)
        MakeReady();
    const ShaderPropertyLookup lookup(localSheet, globalSheet, DeviceBuiltins());

    // Room for the largest stream this set can write is made once; the records go through a
    // local cursor, and the stream is cut to what was written at the end.
    size_t valueCount = m_Values.size();
    for (const ConstantBufferParameter& buffer : m_ConstantBuffers)
        valueCount += buffer.values.size();
    const size_t start = stream.size();
    // Counts each value as a matrix, plus an end marker per section, the texture count and the
    // closing marker of the buffers. Two values, one constant buffer, one texture and one buffer
    // give 136 + 8 + 4 + 12 + 8 + 4 = 172 bytes.
    const size_t bound = valueCount * kMatrixRecordSize + (m_ConstantBuffers.size() + 1) * sizeof(int32_t)
        + sizeof(int32_t) + m_Textures.size() * sizeof(GfxTextureBinding) + m_Buffers.size() * 2 * sizeof(int32_t)
        + sizeof(int32_t);
    GrowStream(stream, bound);
    // Taken after the growth, which may move the data. Nothing below may append to the stream
    // while this pointer is in use.
    uint8_t* const first = stream.data() + start;
    uint8_t* out = first;
    const auto put = [&out](const void* data, size_t bytes)
    {
        std::memcpy(out, data, bytes);
        out += bytes;
    };
    const auto putInt = [&put](int32_t value) { put(&value, sizeof(value)); };
    // Position of the cursor in the whole recording: base 1000, a part starting at 40 and 4 bytes
    // written give 1044.
    const auto offsetHere = [&]() { return baseOffset + int64_t(start) + int64_t(out - first); };

    const auto writeSection = [&](const dynamic_array<ValueParameter>& list) {
        for (size_t position = 0; position < list.size(); ++position)
        {
            const ValueParameter& parameter = list[position];
            putInt(int32_t(position));
            // Read after the position word went out, so the patch overwrites the value and leaves
            // the position alone.
            const int64_t valueOffset = offsetHere();
            ShaderPropertyOrigin origin;
            if (IsMatrixRecord(parameter))
            {
                const Matrix4x4f matrix = lookup.Matrix(parameter.nameId, origin);
                put(matrix.GetPtr(), 16 * sizeof(float));
                AddPatch(patchLists, kValuePatchMatrix, origin, parameter.nameId, valueOffset);
            }
            else if (parameter.columnCount == 1)
            {
                // Padded with zeros to 16 bytes, so that scalars and vectors share one record size
                // and the reader need not tell them apart.
                const float value[4] = {lookup.Float(parameter.nameId, origin), 0, 0, 0};
                put(value, sizeof(value));
                AddPatch(patchLists, kValuePatchFloat, origin, parameter.nameId, valueOffset);
            }
            else
            {
                const Vector4f vector = lookup.Vector(parameter.nameId, origin);
                static_assert(sizeof(Vector4f) == 4 * sizeof(float));
                put(&vector, sizeof(vector));
                AddPatch(patchLists, kValuePatchVector, origin, parameter.nameId, valueOffset);
            }
        }
        putInt(-1);
    };
    writeSection(m_Values);
    for (const ConstantBufferParameter& buffer : m_ConstantBuffers)
        writeSection(buffer.values);

    putInt(int32_t(m_Textures.size()));
    bool missing = false;
    for (const TextureParameter& texture : m_Textures)
    {
        ShaderPropertyOrigin origin;
        const int32_t textureID = lookup.Texture(texture.nameId, texture.dimension, origin);
        if (patchLists != nullptr)
        {
            const int64_t bindingOffset = offsetHere();
            // Textures do not go through AddPatch because their patches also carry unit and
            // sampler, which a replay needs to write a full binding.
            if (origin.source == kPropertySourceGlobal)
                patchLists->lists[kValuePatchTexture].push_back(
                    ValuePatch {origin.position, texture.nameId, bindingOffset, texture.index, texture.samplerIndex});
            else if (origin.source == kPropertySourceBuiltin)
                patchLists->lists[kValuePatchTexture].push_back(ValuePatch {origin.position,
                    int32_t(uint32_t(origin.position) | FastPropertyName::kBuiltinTextureTag), bindingOffset,
                    texture.index, texture.samplerIndex});
            else if (origin.source == kPropertySourceMissing)
                missing = true;
        }
        // A missing texture is written too, with the default id the lookup returned, so the count
        // above always matches the records.
        const int32_t binding[3] = {texture.index, texture.samplerIndex, textureID};
        put(binding, sizeof(binding));
    }
    // Reports a missing texture only when patch lists were given; without them the flag is set to
    // false.
    if (missingTexture != nullptr)
        *missingTexture = missing;

    // Unlike the texture section, this one has no count: records of position and buffer id run
    // until the -1.
    for (size_t position = 0; position < m_Buffers.size(); ++position)
    {
        putInt(int32_t(position));
        const int64_t valueOffset = offsetHere();
        ShaderPropertyOrigin origin;
        putInt(lookup.Buffer(m_Buffers[position].nameId, origin));
        AddPatch(patchLists, kValuePatchBuffer, origin, m_Buffers[position].nameId, valueOffset);
    }
    putInt(-1);
    // Gives back the unused part of the bound; a scalar, for example, was counted with 68 bytes
    // and took 20.
    stream.resize_uninitialized(start + size_t(out - first));
}

// Writes the same layout as PrepareValues but leaves out parameters the sheet does not set, so
// positions may skip, as in 0, 3, -1. The end markers are written even for empty sections, since a
// reader expects one per list. Globals, built-ins and defaults play no part here.
void ProgramParameterSet::PrepareOverridingValues(const ShaderPropertySheet& sheet, dynamic_array<uint8_t>& stream)
{
    if (m_State == kStateChanged)
        MakeReady();
    const auto writeSection = [&](const dynamic_array<ValueParameter>& list) {
        for (size_t position = 0; position < list.size(); ++position)
        {
            const ValueParameter& parameter = list[position];
            if (IsMatrixRecord(parameter))
            {
                const int offset = sheet.FindMatrix(parameter.nameId);
                if (offset < 0)
                    continue;
                WriteInt(stream, int32_t(position));
                WriteFloats(stream, sheet.GetMatrix(offset).GetPtr(), 16);
            }
            else if (parameter.columnCount == 1)
            {
                const int offset = sheet.FindFloat(parameter.nameId);
                if (offset < 0)
                    continue;
                WriteInt(stream, int32_t(position));
                const float value[4] = {sheet.GetFloat(offset), 0, 0, 0};
                WriteFloats(stream, value, 4);
            }
            else
            {
                const int offset = sheet.FindVector(parameter.nameId);
                if (offset < 0)
                    continue;
                WriteInt(stream, int32_t(position));
                const Vector4f vector = sheet.GetVector(offset);
                const float value[4] = {vector.x, vector.y, vector.z, vector.w};
                WriteFloats(stream, value, 4);
            }
        }
        WriteInt(stream, -1);
    };
    writeSection(m_Values);
    for (const ConstantBufferParameter& buffer : m_ConstantBuffers)
        writeSection(buffer.values);

    // The number of textures is known only after the loop, so a zero holds its place. An offset is
    // kept instead of a pointer because the appends in between may move the stream.
    const size_t countAt = stream.size();
    WriteInt(stream, 0);
    int32_t written = 0;
    for (const TextureParameter& texture : m_Textures)
    {
        const int offset = sheet.FindTexture(texture.nameId);
        if (offset < 0)
            continue;
        const TexEnvData entry = sheet.GetTexEnvData(offset);
        // An empty slot or a texture of another dimension is no override; whatever was bound
        // before stays.
        if (entry.textureID == 0 || (entry.dimension != texture.dimension && texture.dimension != kTexDimAny))
            continue;
        WriteInt(stream, texture.index);
        WriteInt(stream, texture.samplerIndex);
        WriteInt(stream, entry.textureID);
        ++written;
    }
    if (written != 0)
        std::memcpy(stream.data() + countAt, &written, sizeof(written));
    // Buffers are not overridden; their section consists of the end marker alone.
    WriteInt(stream, -1);
}

// Returns the position after the end marker, or null when a record names a position outside
// `list`, which means stream and list do not belong together. A section with one scalar is 20 + 4
// = 24 bytes long.
const uint8_t* SkipValueSection(const uint8_t* position, const dynamic_array<ValueParameter>& list)
{
    while (true)
    {
        const int32_t index = ReadStreamInt(position);
        if (index < 0)
            return position + sizeof(int32_t);
        if (size_t(index) >= list.size())
            return nullptr;
        position += IsMatrixRecord(list[size_t(index)]) ? kMatrixRecordSize : kValueRecordSize;
    }
}

const uint8_t* ApplyTextureBindings(const uint8_t* position, GfxDevice& device, int stage)
{
    const int32_t count = ReadStreamInt(position);
    position += sizeof(int32_t);
    if (count <= 0)
        return position;
    // A stream position aligned for the record (the usual case: records are whole words) is handed
    // over as it is; otherwise the bindings are copied out one by one, fixed-size copies that
    // compile to plain moves.
    // Devices take at most 64 bindings a call.
    constexpr int32_t kBatch = 64;
    const bool aligned = reinterpret_cast<uintptr_t>(position) % alignof(GfxTextureBinding) == 0;
    for (int32_t done = 0; done < count;)
    {
        // A count of 150 goes out as batches of 64, 64 and 22.
        const int32_t batch = std::min<int32_t>(count - done, kBatch);
        const uint8_t* records = position + size_t(done) * sizeof(GfxTextureBinding);
        if (aligned)
            device.SetTextures(stage, batch, std::launder(reinterpret_cast<const GfxTextureBinding*>(records)));
        else
        {
            GfxTextureBinding bindings[kBatch];
            for (int32_t i = 0; i < batch; ++i)
                std::memcpy(&bindings[i], records + size_t(i) * sizeof(GfxTextureBinding), sizeof(GfxTextureBinding));
            device.SetTextures(stage, batch, bindings);
        }
        done += batch;
    }
    return position + size_t(count) * sizeof(GfxTextureBinding);
}

// Has to advance exactly as ApplyTextureBindings does: a count of 3 moves 4 + 36 = 40 bytes, and a
// count of zero or less moves past the count only.
const uint8_t* SkipTextureSection(const uint8_t* position)
{
    const int32_t count = ReadStreamInt(position);
    return position + sizeof(int32_t) + (count > 0 ? size_t(count) * sizeof(GfxTextureBinding) : 0);
}
