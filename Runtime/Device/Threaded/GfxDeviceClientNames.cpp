// Debug names, plug-in events and the real device's native pointers.
#include "Runtime/Device/Threaded/GfxDeviceClient.h"

#include "Runtime/Device/Threaded/ClientRenderSurface.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/ThreadedBuffer.h"

#include <cstring>

namespace
{
uint32_t TextSize(const char* name)
{
    return uint32_t(strlen(name)) + 1;
}
} // namespace

void GfxDeviceClient::WriteRecordName(GfxCommandId id, const void* record, const char* name)
{
    const uint32_t size = TextSize(name);
    Writer().WriteCommand(id);
    Writer().WriteValue8(GfxRecordNamePayload {record, size, 0});
    Writer().WriteTextBody(name, size);
}

void GfxDeviceClient::SetTextureName(int32_t textureID, const char* name)
{
    MarkNotReusable();
    name = name != nullptr ? name : "";
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetTextureName(textureID, name);
        return;
    }
    const uint32_t size = TextSize(name);
    Writer().WriteCommand(kGfxCmd_SetTextureName);
    Writer().WriteValue(GfxTextureNamePayload {textureID, size});
    Writer().WriteTextBody(name, size);
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    MarkNotReusable();
    name = name != nullptr ? name : "";
    if (m_Serializing)
        WriteRecordName(kGfxCmd_SetRenderSurfaceName, surface, name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRenderSurfaceName(Real(surface), name);
}

void GfxDeviceClient::SetBufferName(GfxBuffer* buffer, const char* name)
{
    MarkNotReusable();
    name = name != nullptr ? name : "";
    if (m_Serializing)
        WriteRecordName(kGfxCmd_SetBufferName, ThreadedRecordOf(buffer), name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetBufferName(buffer != nullptr ? buffer->GetRealBuffer() : nullptr, name);
}

void GfxDeviceClient::SetGpuProgramName(GpuProgram* program, const char* name)
{
    MarkNotReusable();
    name = name != nullptr ? name : "";
    if (m_Serializing)
        WriteRecordName(kGfxCmd_SetGpuProgramName, program, name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetGpuProgramName(program, name);
}

void GfxDeviceClient::IssuePluginEvent(int eventID)
{
    if (m_Serializing)
        WriteCommandValue(kGfxCmd_IssuePluginEvent, int32_t(eventID));
    else if (m_RealDevice != nullptr)
        m_RealDevice->IssuePluginEvent(eventID);
}

void GfxDeviceClient::IssuePluginEventWithCallback(PluginRenderEventCallback callback, int eventID)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->IssuePluginEventWithCallback(callback, eventID);
        return;
    }
    WriteCommandPointer(kGfxCmd_IssuePluginEventWithCallback, callback);
    Writer().WriteValue(int32_t(eventID));
}

void* GfxDeviceClient::GetNativeDevicePointer() const
{
    if (m_RealDevice == nullptr)
        return nullptr;
    // Taking the device is a client operation, not a change of what it answers.
    auto& self = const_cast<GfxDeviceClient&>(*this);
    self.MakeContextCurrent();
    void* pointer = m_RealDevice->GetNativeDevicePointer();
    self.ReleaseContext();
    return pointer;
}

void* GfxDeviceClient::GetNativeTexturePointer(int32_t textureID)
{
    if (m_RealDevice == nullptr)
        return nullptr;
    MakeContextCurrent();
    void* pointer = m_RealDevice->GetNativeTexturePointer(textureID);
    ReleaseContext();
    return pointer;
}
