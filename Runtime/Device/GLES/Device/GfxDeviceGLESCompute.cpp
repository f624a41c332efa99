/*
 * Compute support for the GLES device covers buffers with optional counters, constant buffers,
 * programs, resource binding, dispatch and indirect draws. Buffers live in m_Compute under their
 * IDs, while random-write slots in m_State hold either a texture or a buffer ID until a draw binds
 * them. Ordering against GPU writes relies on write serials: code that binds or reads a resource
 * marks or issues a barrier, and pending ones are flushed just before the dispatch or draw.
 * Program resources are reflected from the linked program, either into fresh lists or as a patch
 * of lists the caller already has.
 */
#include "Runtime/Device/GLES/Device/GfxDeviceGLES.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Device/ComputeTypes.h"
#include "Runtime/Device/GLES/BufferManagerGLES.h"
#include "Runtime/Device/GLES/Compute/ComputeProgramGLES.h"
#include "Runtime/Device/GLES/DataBufferGLES.h"
#include "Runtime/Device/GLES/GraphicsCapsGLES.h"
#include "Runtime/Device/GLES/Programs/GlslProgramReflectionGLES.h"
#include "Runtime/Device/GLES/TextureRecordGLES.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"

#include <cstring>
#include <new>
#include <string>

namespace
{
constexpr int kConstantBufferUsageCompute = 8;
constexpr int kComputeBufferUsage = 9;
constexpr int kComputeStage = 5;

bool HasCompute()
{
    return GetGraphicsCaps().supportsComputeShaders;
}

// Chooses the GL entry point from the parameter's type and shape: type 0 is float, 1 is signed
// integer, and the rest go through the unsigned setters. The glProgramUniform calls write to the
// named program, so it need not be current. A shape with no matching branch, such as an integer
// matrix, sets nothing.
void SetProgramUniform(
    GLInterfaceGLES& gl, GLuint program, const ComputeUniformParam& parameter, int count, const void* data)
{
    const GLEntryPointsGLES& e = gl.gl;
    const int rows = parameter.rowCount;
    const int columns = parameter.columnCount;
    const GLint location = parameter.location;
    const float* f = static_cast<const float*>(data);
    if (parameter.type == 0 && rows == 1 && columns >= 1 && columns <= 4)
    {
        decltype(e.glProgramUniform1fv) setters[4]
            = {e.glProgramUniform1fv, e.glProgramUniform2fv, e.glProgramUniform3fv, e.glProgramUniform4fv};
        setters[columns - 1](program, location, count, f);
    }
    else if (parameter.type == 0 && rows >= 2 && rows <= 4 && columns >= 2 && columns <= 4)
    {
        // [columns - 2][rows - 2]: glProgramUniformMatrix{C}x{R}fv, the square ones plain.
        decltype(e.glProgramUniformMatrix2fv) setters[3][3] = {
            {e.glProgramUniformMatrix2fv, e.glProgramUniformMatrix2x3fv, e.glProgramUniformMatrix2x4fv},
            {e.glProgramUniformMatrix3x2fv, e.glProgramUniformMatrix3fv, e.glProgramUniformMatrix3x4fv},
            {e.glProgramUniformMatrix4x2fv, e.glProgramUniformMatrix4x3fv, e.glProgramUniformMatrix4fv},
        };
        // With 3 rows and 4 columns this picks setters[2][1], which is
        // glProgramUniformMatrix4x3fv. GL names matrices by columns first, and GL_FALSE means the
        // data is taken as column-major.
        setters[columns - 2][rows - 2](program, location, count, GL_FALSE, f);
    }
    else if (parameter.type == 1 && rows == 1 && columns >= 1 && columns <= 4)
    {
        decltype(e.glProgramUniform1iv) setters[4]
            = {e.glProgramUniform1iv, e.glProgramUniform2iv, e.glProgramUniform3iv, e.glProgramUniform4iv};
        setters[columns - 1](program, location, count, static_cast<const GLint*>(data));
    }
    else if (rows == 1 && columns >= 1 && columns <= 4)
    {
        decltype(e.glProgramUniform1uiv) setters[4]
            = {e.glProgramUniform1uiv, e.glProgramUniform2uiv, e.glProgramUniform3uiv, e.glProgramUniform4uiv};
        setters[columns - 1](program, location, count, static_cast<const GLuint*>(data));
    }
}
} // namespace

void GfxDeviceGLES::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags)
{
    // The product is formed in 64 bits so that it cannot wrap before the limit test: 65536
    // elements of 65536 bytes give 4294967296, which would be 0 in 32 bits. The limit of
    // 0x7FFFFFFF keeps the later casts to int in range. An ID already in use is left with its
    // existing buffer.
    const uint64_t bytes = uint64_t(count) * uint64_t(stride);
    if (!HasCompute() || id == 0 || bytes == 0 || bytes > 0x7FFFFFFFu || m_Compute.Find(id) != nullptr)
        return;
    // Memory and construction are separate steps here, so DestroyComputeBuffer must call the
    // destructor itself and then FreeLabeled with the same label, rather than use delete.
    void* memory = AllocateForNew(sizeof(ComputeBufferGLES), kMemGfxDevice, 16, __FILE__, __LINE__);
    ComputeBufferGLES* buffer = new (memory) ComputeBufferGLES();
    buffer->data = GetBufferManager().AcquireBuffer(int(bytes), kComputeBufferUsage, false);
    buffer->data->EnsureSize(int(bytes));
    // The contents start as zero when the map succeeds; if it returns null, the fill is skipped
    // and the buffer is still registered.
    if (void* mapped = buffer->data->Map(0, int(bytes), GL_MAP_WRITE_BIT))
    {
        std::memset(mapped, 0, size_t(bytes));
        buffer->data->Unmap();
    }
    buffer->count = count;
    buffer->stride = stride;
    buffer->flags = flags;
    // Append and counter buffers get a separate 4-byte buffer for their count, starting at 0.
    if ((flags & (kComputeBufferAppend | kComputeBufferCounter)) != 0)
    {
        buffer->counter = GetBufferManager().AcquireBuffer(4, kComputeBufferUsage, false);
        const uint32_t zero = 0;
        buffer->counter->Upload(0, 4, &zero);
    }
    m_Compute.buffers.emplace(id, buffer);
}

void GfxDeviceGLES::DestroyComputeBuffer(ComputeBufferID id)
{
    const auto found = m_Compute.buffers.find(id);
    if (found == m_Compute.buffers.end())
        return;
    ComputeBufferGLES* buffer = found->second;
    buffer->data->Release();
    if (buffer->counter != nullptr)
        buffer->counter->Release();
    // The slot is emptied only if it still points at this buffer, because another one may have
    // taken it over since.
    if (buffer->atomicSlot >= 0 && m_Compute.atomicSlots[buffer->atomicSlot] == buffer)
        m_Compute.atomicSlots[buffer->atomicSlot] = nullptr;
    // Random-write slots keep IDs rather than pointers, so a destroyed ID is replaced by 0, the
    // empty value, to stop the next draw from looking it up.
    for (int32_t& slot : m_State.randomWriteBuffers)
        if (slot == id)
            slot = 0;
    buffer->~ComputeBufferGLES();
    FreeLabeled(buffer, kMemGfxDevice);
    m_Compute.buffers.erase(found);
}

void GfxDeviceGLES::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    ComputeBufferGLES* buffer = m_Compute.Find(id);
    if (buffer == nullptr || data == nullptr || size == 0 || size > 0x7FFFFFFFu)
        return;
    MemoryBarrierStateGLES& barriers = m_State.barriers;
    // Storage that the GPU may still be using, or that is too small, is swapped for a new buffer
    // instead of being overwritten. Only storage that is kept needs the barrier in the other
    // branch.
    if (buffer->data->IsInFlight() || size_t(buffer->data->GetSize()) < size)
    {
        // A fresh buffer has no GPU write to wait for.
        buffer->data->Release();
        buffer->data = GetBufferManager().AcquireBuffer(int(size), kComputeBufferUsage, false);
    }
    else
    {
        IssueBarrierIfStale(m_GL, barriers, kBarrierBufferUpdate, buffer->lastWriteSerial);
    }
    buffer->data->Upload(0, int(size), data);
    // The upload is recorded as a write at the current serial, which later barrier checks on this
    // buffer compare against.
    buffer->lastWriteSerial = barriers.currentSerial;
    MarkBarrierIfStale(barriers, kBarrierBufferUpdate, buffer->lastWriteSerial);
}

void GfxDeviceGLES::GetComputeBufferData(ComputeBufferID id, void* destination, size_t size)
{
    ComputeBufferGLES* buffer = m_Compute.Find(id);
    // A request larger than the buffer is refused as a whole, not shortened. On this path, as
    // after a failed map, the destination stays untouched.
    if (buffer == nullptr || destination == nullptr || size == 0 || size > size_t(buffer->data->GetSize()))
        return;
    // Shader writes become visible to a mapped read only after a buffer update barrier, so this
    // has to come before Map.
    IssueBarrierIfStale(m_GL, m_State.barriers, kBarrierBufferUpdate, buffer->lastWriteSerial);
    const void* mapped = buffer->data->Map(0, int(size), GL_MAP_READ_BIT);
    if (mapped == nullptr)
        return;
    std::memcpy(destination, mapped, size);
    buffer->data->Unmap();
}

void GfxDeviceGLES::CopyComputeBufferCount(
    ComputeBufferID sourceID, ComputeBufferID destinationID, uint32_t destinationOffset)
{
    ComputeBufferGLES* source = m_Compute.Find(sourceID);
    ComputeBufferGLES* destination = m_Compute.Find(destinationID);
    if (source == nullptr || destination == nullptr || source->counterBinding < 0
        || m_Compute.atomicCounters == nullptr)
        return;
    // The sum is widened to 64 bits because an offset of 0xFFFFFFFC plus 4 would wrap to 0 and
    // pass. With a 16-byte destination, offset 12 is accepted and 13 is refused.
    if (uint64_t(destinationOffset) + 4 > uint64_t(destination->data->GetSize()))
        return;
    MemoryBarrierStateGLES& barriers = m_State.barriers;
    // The count may sit in either of two places, so both barrier kinds are issued for it, followed
    // by one for the destination's own last write.
    IssueBarrierIfStale(m_GL, barriers, kBarrierBufferUpdate, source->counterWriteSerial);
    IssueBarrierIfStale(m_GL, barriers, kBarrierAtomicCounter, source->counterWriteSerial);
    IssueBarrierIfStale(m_GL, barriers, kBarrierBufferUpdate, destination->lastWriteSerial);
    // While the source still owns its atomic slot, its live count is in the shared atomicCounters
    // buffer at counterOffset. Once another buffer has the slot, or none was given, the count is
    // read from the source's own counter buffer at offset 0.
    const bool inSlot = source->atomicSlot >= 0 && m_Compute.atomicSlots[source->atomicSlot] == source;
    if (inSlot)
        destination->data->CopyFrom(*m_Compute.atomicCounters, source->counterOffset, int(destinationOffset), 4);
    else
        destination->data->CopyFrom(*source->counter, 0, int(destinationOffset), 4);
}

void GfxDeviceGLES::SetRandomWriteTargetTexture(int index, int32_t textureID)
{
    if (index < 0 || index >= DeviceStateGLES::kRandomWriteSlots)
    {
        RADIR_LOG_WARNING("Random write target index out of bounds");
        return;
    }
    // The highest index only grows until ClearRandomWriteTargets resets it. After slots 1 and 3
    // are set it is 3, and binding walks slots 0 to 3, skipping the empty ones.
    m_State.randomWriteHighest = std::max(m_State.randomWriteHighest, index);
    m_State.randomWriteTextures[index] = textureID;
    // A slot holds a texture or a buffer, not both, so setting one clears the other.
    m_State.randomWriteBuffers[index] = 0;
}

void GfxDeviceGLES::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer)
{
    if (index < 0 || index >= DeviceStateGLES::kRandomWriteSlots)
    {
        RADIR_LOG_WARNING("Random write target index out of bounds");
        return;
    }
    m_State.randomWriteHighest = std::max(m_State.randomWriteHighest, index);
    m_State.randomWriteBuffers[index] = buffer;
    // BindRandomWriteTargets tests the texture first, so an ID left behind here would hide the new
    // buffer.
    m_State.randomWriteTextures[index] = 0;
}

void GfxDeviceGLES::ClearRandomWriteTargets()
{
    // Slots above the highest index were not set since the last reset, so they need no visit. With
    // nothing set the index is -1 and the loop does not run.
    for (int i = 0; i <= m_State.randomWriteHighest; ++i)
    {
        m_State.randomWriteTextures[i] = 0;
        m_State.randomWriteBuffers[i] = 0;
    }
    m_State.randomWriteHighest = -1;
}

bool GfxDeviceGLES::HasRandomWriteTargets() const
{
    // This tells whether a slot was set since the last clear, not whether one is still filled:
    // setting ID 0 or destroying the bound buffer leaves the result true.
    return m_State.randomWriteHighest != -1;
}

// A draw's random-write targets: textures as images on the slot's unit, buffers at the slot's
// storage binding with the counter of the program's buffer parameter there, reset to 0.
void GfxDeviceGLES::BindRandomWriteTargets()
{
    if (!HasCompute())
        return;
    // Without program parameters the count is 0, so textures are still bound but buffers are not.
    const int bufferParameters = m_State.parameters != nullptr ? int(m_State.parameters->GetBuffers().size()) : 0;
    for (int i = 0; i <= m_State.randomWriteHighest; ++i)
    {
        if (m_State.randomWriteTextures[i] != 0)
            BindImageTextureGLES(m_GL, m_State, m_State.randomWriteTextures[i], i);
        else if (m_State.randomWriteBuffers[i] != 0 && i < bufferParameters)
        {
            // The slot number indexes the program's buffer parameters directly, so slot 2 takes
            // its counter binding and offset from entry 2.
            const BufferParameter& parameter = m_State.parameters->GetBuffers()[size_t(i)];
            BindComputeBufferGLES(m_GL, m_State, m_Compute, m_State.randomWriteBuffers[i], uint32_t(i),
                parameter.counterBinding, parameter.counterOffset, true, false, true);
        }
    }
    // The flush follows the binds so that barriers marked up to this point are issued before the
    // draw. It also runs when no slot is set, which DrawNullGeometryIndirect depends on for its
    // argument buffer.
    FlushPendingBarriers(m_GL, m_State.barriers);
}

ComputeProgram* GfxDeviceGLES::CreateComputeProgram(const uint8_t* code, size_t size)
{
    if (!HasCompute() || code == nullptr || size == 0)
        return nullptr;
    // The code comes with a length and need not end in a zero, so it is copied into a string that
    // supplies the terminator.
    const std::string source(reinterpret_cast<const char*>(code), size);
    GLuint shader = m_GL.CompileShader(kComputeStage, source.c_str());
    if (!m_GL.CheckShaderCompiled(shader))
        return nullptr;
    GLuint program = m_GL.CreateComputeProgram(shader);
    // The program keeps what it linked; the shader object is not needed again.
    m_GL.DeleteShader(shader);
    if (!m_GL.CheckProgramLinked(program))
    {
        RADIR_LOG_ERROR("ERROR: Unable to link compute shader!");
        return nullptr;
    }
    // The wrapper belongs to the caller and has to be returned through DestroyComputeProgram,
    // which deletes the GL program as well.
    return new ComputeProgramGLES(program);
}

void GfxDeviceGLES::DestroyComputeProgram(ComputeProgram*& program)
{
    if (program == nullptr)
        return;
    ComputeProgramGLES* glProgram = static_cast<ComputeProgramGLES*>(program);
    // The GL name is read from the wrapper, so the program is deleted before the wrapper is. The
    // caller's pointer is then nulled through the reference, which makes a repeated call harmless.
    m_GL.DeleteProgram(glProgram->name);
    delete glProgram;
    program = nullptr;
}

void GfxDeviceGLES::CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* outIDs)
{
    for (int i = 0; i < count; ++i)
    {
        // Zeroing the handle first means that an entry skipped for lack of compute support, a zero
        // size or a size beyond int reports ID 0.
        outIDs[i].id = 0;
        if (!HasCompute() || sizes[i] == 0 || sizes[i] > 0x7FFFFFFFu)
            continue;
        const ComputeBufferID id = CreateComputeBufferID();
        // IDs come from the same generator as those of compute buffers, but the objects are kept
        // in a map of their own.
        m_Compute.constantBuffers.emplace(
            id, GetBufferManager().AcquireBuffer(int(sizes[i]), kConstantBufferUsageCompute, false));
        outIDs[i].id = id;
    }
}

void GfxDeviceGLES::DestroyComputeConstantBuffers(int count, ConstantBufferHandle* ids)
{
    for (int i = 0; i < count; ++i)
    {
        // A handle that is not in the map is skipped unchanged; a found one is released, erased
        // and set to 0.
        const auto found = m_Compute.constantBuffers.find(ids[i].id);
        if (found == m_Compute.constantBuffers.end())
            continue;
        found->second->Release();
        m_Compute.constantBuffers.erase(found);
        ids[i].id = 0;
    }
}

void GfxDeviceGLES::SetComputeUniformParam(
    ComputeProgram* program, const ComputeUniformParam& parameter, int elementCount, const void* data)
{
    if (program == nullptr || data == nullptr || !HasCompute())
        return;
    // Counts are in scalars, not vectors: 4 columns, 1 row and an array of 3 expect 12. Given 16,
    // a warning is logged and the first 12 are used; given 8, an error is logged and nothing is
    // set.
    const int expected = parameter.columnCount * parameter.rowCount * parameter.arraySize;
    const int given = elementCount;
    if (given > expected)
    {
        RADIR_LOG_WARNING(FormatString("ComputeShader: Trying to set uniform with %i elements whereas only %i were "
                                       "expected. The excess data is being discarded.",
            given, expected)
                              .c_str());
    }
    else if (given < expected)
    {
        RADIR_LOG_ERROR(FormatString(
            "ComputeShader: Trying to set uniform with %i elements whereas %i were expected. Could not set uniform.",
            given, expected)
                            .c_str());
        // Going on would make GL read past the end of the caller's data, since the setter is
        // passed the full array size.
        return;
    }
    SetProgramUniform(m_GL, static_cast<ComputeProgramGLES*>(program)->name, parameter, parameter.arraySize, data);
}

void GfxDeviceGLES::UpdateComputeConstantBuffers(int count, const ConstantBufferHandle* buffers, uint32_t dirtyMask,
    const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int* bindPoints)
{
    // Bind points are checked against both the driver's limit and the number of slots the GL
    // interface tracks.
    const int slots = std::min(GetGraphicsCaps().gl.maxUniformBufferBindings, GLInterfaceGLES::kUniformBufferSlots);
    for (int i = 0; i < count; ++i)
    {
        const auto found = m_Compute.constantBuffers.find(buffers[i].id);
        if (found == m_Compute.constantBuffers.end() || bindPoints[i] < 0 || bindPoints[i] >= slots)
            continue;
        // This is a reference into the map, so a replacement made below is stored for later calls
        // too.
        DataBufferGLES*& buffer = found->second;
        // The mask has 32 bits and a shift by 32 or more is undefined, so the index is tested
        // first. Buffers from index 32 on are bound without an upload, as are the ones whose bit
        // is clear.
        if (i < 32 && (dirtyMask & (1u << i)) != 0 && data != nullptr)
        {
            // Overwriting storage that the GPU may still be reading is avoided by taking another
            // buffer of the same size.
            if (buffer->IsInFlight())
            {
                const int size = buffer->GetSize();
                buffer->Release();
                buffer = GetBufferManager().AcquireBuffer(size, kConstantBufferUsageCompute, false);
            }
            // The upload is cut to the buffer's size: 256 bytes for a 128-byte buffer sends 128.
            const int bytes = std::min(int(sizes[i]), buffer->GetSize());
            buffer->Upload(0, bytes, data + offsets[i]);
        }
        // Binding comes after the possible replacement, because that changes the GL name.
        m_GL.BindUniformBufferBase(bindPoints[i], buffer->GetName());
    }
}

void GfxDeviceGLES::UpdateComputeResources(const ComputeResourceBindings& bindings)
{
    if (!HasCompute())
        return;
    const int units = std::min(GetGraphicsCaps().maxTextureImageUnits, GLInterfaceGLES::kTextureUnitCount);
    for (int i = 0; i < std::min(bindings.textureCount, ComputeResourceBindings::kMaxEntries); ++i)
    {
        const ComputeTextureBinding& texture = bindings.textures[i];
        TextureRecordGLES* record = texture.textureID != 0 ? FindTextureRecordGLES(texture.textureID) : nullptr;
        // An unknown texture or a unit out of range skips just this entry, and whatever that unit
        // held before stays bound.
        if (record == nullptr || texture.unit < 0 || texture.unit >= units)
            continue;
        // The barrier is only marked here; DispatchComputeProgram flushes it once the bindings are
        // complete.
        MarkBarrierIfStale(m_State.barriers, kBarrierTextureFetch, record->lastWriteSerial);
        BindDeviceTexture(m_GL, m_State, record->name, int(record->targetIndex), texture.unit, texture.samplerPreset);
    }
    for (int i = 0; i < std::min(bindings.inputBufferCount, ComputeResourceBindings::kMaxEntries); ++i)
    {
        const ComputeBufferBinding& input = bindings.inputBuffers[i];
        BindComputeBufferGLES(m_GL, m_State, m_Compute, input.id, uint32_t(input.binding), input.counterBinding,
            input.counterOffset, false, true, false);
    }
    for (int i = 0; i < std::min(bindings.randomWriteCount, ComputeResourceBindings::kMaxEntries); ++i)
    {
        const ComputeBufferBinding& target = bindings.randomWriteTargets[i];
        // The sign bit of the binding marks a texture image, and the low 31 bits are its unit:
        // 0x80000002 is negative and gives unit 2. A binding of zero or more is a buffer's storage
        // binding.
        if (target.binding < 0)
            BindImageTextureGLES(m_GL, m_State, target.id, target.binding & 0x7FFFFFFF);
        else
            BindComputeBufferGLES(m_GL, m_State, m_Compute, target.id, uint32_t(target.binding), target.counterBinding,
                target.counterOffset, false, false, true);
    }
}

void GfxDeviceGLES::DispatchComputeProgram(ComputeProgram* program, int x, int y, int z)
{
    if (program == nullptr || !HasCompute())
        return;
    SetDeviceProgram(m_GL, m_State, static_cast<ComputeProgramGLES*>(program)->name, 0, 0);
    // The mask is set before the flush so that the barriers are judged by what a dispatch can
    // read, not by what the last draw needed.
    m_State.barriers.relevantMask = kBarrierMaskDispatch;
    FlushPendingBarriers(m_GL, m_State.barriers);
    m_GL.gl.glDispatchCompute(GLuint(x), GLuint(y), GLuint(z));
}

void GfxDeviceGLES::DrawNullGeometryIndirect(int topology, ComputeBufferID argumentBuffer, uint32_t offset)
{
    // An indirect array draw reads four 32-bit values, hence the 16 bytes: a 16-byte buffer allows
    // offset 0 but not 4. Quads are refused because GLES has no such primitive.
    ComputeBufferGLES* buffer = m_Compute.Find(argumentBuffer);
    if (buffer == nullptr || m_State.program == nullptr || topology < 0 || topology > kPrimitivePoints
        || topology == kPrimitiveQuads || uint64_t(offset) + 16 > uint64_t(buffer->data->GetSize()))
        return;
    // The arguments may have been written by a dispatch since the buffer was last bound; the draw
    // must not read them before that write lands.
    MarkBarrierIfStale(m_State.barriers, kBarrierCommand, buffer->lastWriteSerial);
    // Mark and mask must both be in place before BeforeDrawCall, which flushes the barriers at its
    // end through BindRandomWriteTargets.
    m_State.barriers.relevantMask = kBarrierMaskIndirectDraw;
    BeforeDrawCall();
    m_GL.BindDrawIndirectBuffer(buffer->data->GetName());
    m_GL.DrawArraysIndirect(topology, offset);
}

namespace
{
ComputeUniformParam UniformFromValue(const ValueParameter& value)
{
    // The initialiser is positional, so it depends on the field order of ComputeUniformParam.
    return ComputeUniformParam {
        value.nameId, value.type, value.index, value.arraySize, int32_t(value.rowCount), int32_t(value.columnCount)};
}

void AppendUniforms(const dynamic_array<ValueParameter>& values, dynamic_array<ComputeUniformParam>& out)
{
    for (const ValueParameter& value : values)
        if (value.columnCount != 0) // an array's head entry; its elements follow
            out.push_back(UniformFromValue(value));
}

// Without update, each reflected texture is appended. With update, existing entries are matched by
// name and patched in place, so their order holds and names not yet listed are not added.
void ResolveComputeTextures(const ProgramParameterSet& set, ComputeProgramResources& resources, bool update)
{
    for (const TextureParameter& texture : set.GetTextures())
    {
        if (!update)
        {
            resources.textures.push_back({texture.nameId, texture.index, texture.samplerIndex, texture.dimension});
            continue;
        }
        // A texture without a sampler gets -1 for both sampler and dimension when patched,
        // whatever dimension was reflected.
        const bool sampled = texture.samplerIndex >= 0;
        bool found = false;
        for (ComputeTextureEntry& entry : resources.textures)
            if (entry.nameID == texture.nameId)
            {
                entry.unit = texture.index;
                entry.samplerIndex = sampled ? texture.samplerIndex : -1;
                entry.dimension = sampled ? texture.dimension : -1;
                found = true;
                break;
            }
        // A name missing from the texture list may have been listed as an image, in which case
        // only the unit is taken over.
        if (!found)
            for (ComputeImageEntry& image : resources.images)
                if (image.nameID == texture.nameId)
                {
                    image.unit = texture.index;
                    break;
                }
    }
}

void ResolveComputeBuffers(const ProgramParameterSet& set, ComputeProgramResources& resources, bool update)
{
    if (!update)
    {
        for (const BufferParameter& buffer : set.GetBuffers())
        {
            if (buffer.nameId == -1) // a binding no block uses: the GL list is indexed by binding
                continue;
            resources.buffers.push_back({buffer.nameId, uint32_t(buffer.index)});
            // Counters run parallel to buffers, so each buffer gets an entry at the same index
            // even though its counter is not known here.
            resources.counters.push_back({4, 0});
        }
        return;
    }
    // From the last entry so that removals do not move the entries still to be visited.
    for (size_t i = resources.buffers.size(); i-- > 0;)
    {
        ComputeBufferEntry& entry = resources.buffers[i];
        const BufferParameter* reflected = nullptr;
        for (const BufferParameter& buffer : set.GetBuffers())
            if (buffer.nameId != -1 && buffer.nameId == entry.nameID)
                reflected = &buffer;
        if (reflected != nullptr)
        {
            // Only the low 16 bits are the binding; the upper half is kept. An entry of 0x00030001
            // reflected at index 5 becomes 0x00030005.
            entry.binding = (entry.binding & 0xFFFF0000u) | (uint32_t(reflected->index) & 0xFFFFu);
            if (i < resources.counters.size())
                resources.counters[i].binding = reflected->index;
            continue;
        }
        // The program no longer has this buffer. Its counter entry goes with it, or the later
        // counters would line up with the wrong buffers.
        resources.buffers.erase(resources.buffers.begin() + i);
        if (i < resources.counters.size())
            resources.counters.erase(resources.counters.begin() + i);
    }
}
} // namespace

void GfxDeviceGLES::ResolveComputeProgramResources(
    ComputeProgram* program, ComputeProgramResources& resources, bool update)
{
    if (program == nullptr || !HasCompute())
        return;
    const GLuint name = static_cast<ComputeProgramGLES*>(program)->name;
    SetDeviceProgram(m_GL, m_State, name, 0, 0);
    ProgramParameterSet set;
    ReflectGlslProgram(m_GL, name, set, nullptr);
    // A first resolve empties these lists before filling them, while an update needs the old
    // entries to match names against.
    if (!update)
    {
        resources.buffers.clear();
        resources.counters.clear();
        resources.textures.clear();
        resources.images.clear();
    }
    // Constant buffers are rebuilt in both modes, since their entries are pushed again below.
    resources.constantBuffers.clear();
    AppendUniforms(set.GetValues(), resources.uniforms);
    for (const ConstantBufferParameter& block : set.GetConstantBuffers())
    {
        // Layouts are shared through the caller's list and identified by name and size together,
        // so two blocks of one name but different sizes get separate layouts. A null list skips
        // this and records just the bindings.
        if (resources.layouts != nullptr)
        {
            ComputeConstantBufferLayout* layout = nullptr;
            for (ComputeConstantBufferLayout& known : *resources.layouts)
                if (known.nameID == block.nameId && known.size == block.size)
                    layout = &known;
            if (layout == nullptr)
            {
                resources.layouts->emplace_back();
                // The pointer is taken after the append, because growing the list can move its
                // elements.
                layout = &resources.layouts->back();
                layout->nameID = block.nameId;
                layout->size = block.size;
            }
            // Members are filled in once; a known layout that already has them is reused, so they
            // are not added twice.
            if (layout->members.empty())
                AppendUniforms(block.values, layout->members);
        }
        resources.constantBuffers.push_back({block.nameId, block.bindIndex});
    }
    ResolveComputeTextures(set, resources, update);
    ResolveComputeBuffers(set, resources, update);
    for (const ImageParameter& image : set.GetImages())
    {
        if (!update)
        {
            resources.images.push_back({image.nameId, image.unit});
            continue;
        }
        // An update changes the unit of images already listed under this name and adds none.
        for (ComputeImageEntry& entry : resources.images)
            if (entry.nameID == image.nameId)
                entry.unit = image.unit;
    }
}
