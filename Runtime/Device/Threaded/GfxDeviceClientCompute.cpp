// Compute buffers and compute programs. A program is the client's cell at once; the worker (or,
// direct, the client) keeps the real program in it.
#include "Runtime/Device/Threaded/GfxDeviceClient.h"

#include "Runtime/Device/Threaded/ClientComputeProgram.h"
#include "Runtime/Device/Threaded/ClientConstantBuffer.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxComputeResourceGroups.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"
#include "Runtime/Device/Threaded/ThreadedRecords.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace
{
ComputeProgram* RealProgram(ComputeProgram* program)
{
    return program != nullptr ? reinterpret_cast<ClientComputeProgram*>(program)->realProgram : nullptr;
}

// A large block's count is 32 bits; no bytes are sent without data.
uint32_t SentSize(const void* data, size_t size)
{
    assert(size <= UINT32_MAX);
    return data != nullptr ? uint32_t(size) : 0u;
}

// The worker's arrays hold this many constant buffers a command.
int ConstantBufferCount(int count)
{
    assert(count <= kGfxMaxComputeEntries);
    return std::clamp(count, 0, kGfxMaxComputeEntries);
}

// The real handles behind the client's ids (0 for one the table does not hold).
void RealConstantBuffers(
    ClientConstantBufferTable& table, int count, const ConstantBufferHandle* ids, ConstantBufferHandle* real)
{
    for (int index = 0; index < count; ++index)
    {
        const ClientConstantBuffer* record = table.Find(ids[index].id);
        real[index] = record != nullptr ? record->realHandle : ConstantBufferHandle {};
    }
}
} // namespace

bool GfxDeviceClient::HasRandomWriteTargets() const
{
    return m_RandomWriteTargets && GetGraphicsCaps().supportsComputeShaders;
}

void GfxDeviceClient::CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* outIDs)
{
    const int made = ConstantBufferCount(count);
    for (int index = 0; index < count; ++index)
        outIDs[index] = {};
    // A detached client has no worker to keep the records.
    if (m_Worker == nullptr || made == 0)
        return;
    ClientConstantBufferTable& table = m_Worker->GetConstantBuffers();
    for (int index = 0; index < made; ++index)
        outIDs[index].id = table.Add(sizes[index]);
    if (m_Serializing)
    {
        Writer().WriteCommand(kGfxCmd_CreateComputeConstantBuffers);
        Writer().WriteValue(uint32_t(made));
        for (int index = 0; index < made; ++index)
            Writer().WriteValue8(uint64_t(uint32_t(outIDs[index].id)));
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    ConstantBufferHandle real[kGfxMaxComputeEntries] = {};
    m_RealDevice->CreateComputeConstantBuffers(made, sizes, real);
    for (int index = 0; index < made; ++index)
        table.Find(outIDs[index].id)->realHandle = real[index];
}

void GfxDeviceClient::DestroyComputeConstantBuffers(int count, ConstantBufferHandle* ids)
{
    const int destroyed = ConstantBufferCount(count);
    if (m_Worker != nullptr && destroyed != 0)
    {
        ClientConstantBufferTable& table = m_Worker->GetConstantBuffers();
        if (m_Serializing)
        {
            // The worker takes the records out and frees them.
            Writer().WriteCommand(kGfxCmd_DestroyComputeConstantBuffers);
            Writer().WriteValue(uint32_t(destroyed));
            for (int index = 0; index < destroyed; ++index)
                Writer().WriteValue8(uint64_t(uint32_t(ids[index].id)));
        }
        else
        {
            ConstantBufferHandle real[kGfxMaxComputeEntries] = {};
            for (int index = 0; index < destroyed; ++index)
            {
                ClientConstantBuffer* record = table.Remove(ids[index].id);
                if (record != nullptr)
                    real[index] = record->realHandle;
                DeleteThreadedRecord(record);
            }
            if (m_RealDevice != nullptr)
                m_RealDevice->DestroyComputeConstantBuffers(destroyed, real);
        }
    }
    for (int index = 0; index < count; ++index)
        ids[index] = {};
}

void GfxDeviceClient::UpdateComputeConstantBuffers(int count, const ConstantBufferHandle* buffers, uint32_t dirtyMask,
    const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int* bindPoints)
{
    const int updated = ConstantBufferCount(count);
    if (m_Worker == nullptr || updated == 0)
        return;
    if (!m_Serializing)
    {
        ConstantBufferHandle real[kGfxMaxComputeEntries] = {};
        RealConstantBuffers(m_Worker->GetConstantBuffers(), updated, buffers, real);
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateComputeConstantBuffers(updated, real, dirtyMask, data, sizes, offsets, bindPoints);
        return;
    }
    // The operation names no total; the block reaches as far as the furthest buffer reads.
    uint64_t bytes = 0;
    Writer().WriteCommand(kGfxCmd_UpdateComputeConstantBuffers);
    Writer().WriteValue(uint32_t(updated));
    Writer().WriteValue(dirtyMask);
    for (int index = 0; index < updated; ++index)
    {
        Writer().WriteValue8(uint64_t(uint32_t(buffers[index].id)));
        Writer().WriteValue(sizes[index]);
        Writer().WriteValue(offsets[index]);
        Writer().WriteValue(int32_t(bindPoints[index]));
        bytes = std::max(bytes, uint64_t(offsets[index]) + sizes[index]);
    }
    const uint32_t sent = SentSize(data, size_t(bytes));
    Writer().WriteValue8(uint64_t(sent));
    Writer().WriteLargeBlock(data, sent);
}

void GfxDeviceClient::UpdateComputeResources(const ComputeResourceBindings& bindings)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateComputeResources(bindings);
        return;
    }
    assert(bindings.textureCount <= kGfxMaxComputeEntries && bindings.inputBufferCount <= kGfxMaxComputeEntries
        && bindings.randomWriteCount <= kGfxMaxComputeEntries);
    GfxComputeResourceGroups groups;
    groups.FromBindings(bindings);
    Writer().WriteCommand(kGfxCmd_UpdateComputeResources);
    groups.Write(Writer());
}

void GfxDeviceClient::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    MarkNotReusable();
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetComputeBufferData(id, data, data != nullptr ? size : 0);
        return;
    }
    const uint32_t sent = SentSize(data, size);
    Writer().WriteCommand(kGfxCmd_SetComputeBufferData);
    Writer().WriteValue(int32_t(id));
    Writer().WriteValue8(uint64_t(sent));
    Writer().WriteLargeBlock(data, sent);
}

void GfxDeviceClient::CopyComputeBufferCount(
    ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->CopyComputeBufferCount(source, destination, destinationOffset);
        return;
    }
    Writer().WriteCommand(kGfxCmd_CopyComputeBufferCount);
    Writer().WriteValue(int32_t(source));
    Writer().WriteValue(int32_t(destination));
    Writer().WriteValue(destinationOffset);
}

void GfxDeviceClient::WriteRandomWriteTarget(GfxCommandId id, int index, int32_t target)
{
    m_RandomWriteTargets = true;
    Writer().WriteCommand(id);
    Writer().WriteValue(int32_t(index));
    Writer().WriteValue(target);
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int index, int32_t textureID)
{
    if (m_Serializing)
        WriteRandomWriteTarget(kGfxCmd_SetRandomWriteTargetTexture, index, textureID);
    else if (m_RealDevice != nullptr)
    {
        m_RandomWriteTargets = true;
        m_RealDevice->SetRandomWriteTargetTexture(index, textureID);
    }
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer)
{
    if (m_Serializing)
        WriteRandomWriteTarget(kGfxCmd_SetRandomWriteTargetBuffer, index, int32_t(buffer));
    else if (m_RealDevice != nullptr)
    {
        m_RandomWriteTargets = true;
        m_RealDevice->SetRandomWriteTargetBuffer(index, buffer);
    }
}

void GfxDeviceClient::ClearRandomWriteTargets()
{
    m_RandomWriteTargets = false;
    if (m_Serializing)
        Writer().WriteCommand(kGfxCmd_ClearRandomWriteTargets);
    else if (m_RealDevice != nullptr)
        m_RealDevice->ClearRandomWriteTargets();
}

void GfxDeviceClient::CreateComputeBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->CreateComputeBuffer(id, count, stride, flags);
        return;
    }
    Writer().WriteCommand(kGfxCmd_CreateComputeBuffer);
    Writer().WriteValue(int32_t(id));
    Writer().WriteValue8(uint64_t(count));
    Writer().WriteValue8(uint64_t(stride));
    Writer().WriteValue(flags);
}

void GfxDeviceClient::DestroyComputeBuffer(ComputeBufferID id)
{
    if (id == 0)
        return;
    if (m_Serializing)
        WriteCommandValue(kGfxCmd_DestroyComputeBuffer, int32_t(id));
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroyComputeBuffer(id);
}

ComputeProgram* GfxDeviceClient::CreateComputeProgram(const uint8_t* code, size_t size)
{
    MarkNotReusable();
    auto* cell = NewThreadedRecord<ClientComputeProgram>();
    if (m_Serializing)
    {
        const uint32_t sent = SentSize(code, size);
        WriteCommandPointer(kGfxCmd_CreateComputeProgram, cell);
        Writer().WriteValue8(uint64_t(sent));
        Writer().WriteLargeBlock(code, sent);
    }
    else if (m_RealDevice != nullptr)
        cell->realProgram = m_RealDevice->CreateComputeProgram(code, size);
    return reinterpret_cast<ComputeProgram*>(cell);
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgram*& program)
{
    if (program == nullptr)
        return;
    auto* cell = reinterpret_cast<ClientComputeProgram*>(program);
    program = nullptr;
    if (m_Serializing)
    {
        // The worker destroys the real program and frees the cell.
        WriteCommandPointer(kGfxCmd_DestroyComputeProgram, cell);
        return;
    }
    if (m_RealDevice != nullptr)
        m_RealDevice->DestroyComputeProgram(cell->realProgram);
    DeleteThreadedRecord(cell);
}

void GfxDeviceClient::ResolveComputeProgramResources(
    ComputeProgram* program, ComputeProgramResources& resources, bool update)
{
    if (program == nullptr)
        return;
    if (!SerializesSynchronous())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ResolveComputeProgramResources(RealProgram(program), resources, update);
        return;
    }
    GfxResolveComputeResourcesPayload resolve {};
    resolve.program = reinterpret_cast<ClientComputeProgram*>(program);
    resolve.resources = &resources;
    resolve.update = update ? 1 : 0;
    GfxCommandWriter& live = m_Contexts[0].writer;
    live.WriteCommand(kGfxCmd_ResolveComputeProgramResources);
    live.WriteValue8(resolve);
    WaitForLiveWorker();
}

void GfxDeviceClient::PrepareComputeProgram(ComputeProgram* program, const uint8_t* first16, const uint8_t* second16)
{
    if (program == nullptr)
        return;
    if (m_Serializing)
        WriteCommandPointer(kGfxCmd_PrepareComputeProgram, reinterpret_cast<ClientComputeProgram*>(program));
    else if (m_RealDevice != nullptr)
        m_RealDevice->PrepareComputeProgram(RealProgram(program), first16, second16);
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgram* program, int x, int y, int z)
{
    if (program == nullptr)
        return;
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DispatchComputeProgram(RealProgram(program), x, y, z);
        return;
    }
    WriteCommandPointer(kGfxCmd_DispatchComputeProgram, reinterpret_cast<ClientComputeProgram*>(program));
    Writer().WriteValue(int32_t(x));
    Writer().WriteValue(int32_t(y));
    Writer().WriteValue(int32_t(z));
}
