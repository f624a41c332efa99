// Render-state objects and sampler settings. The client keeps one entry per distinct
// descriptor; the worker gives each new entry its real state, and the setters pass that on.
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxSamplerSettings.h"
#include "Runtime/Device/Threaded/ClientStateEntry.h"
#include "Runtime/Device/Threaded/GfxCommandId.h"
#include "Runtime/Device/Threaded/GfxCommandPayloads.h"
#include "Runtime/Device/Threaded/GfxDeviceWorker.h"

namespace
{
template<class Entry> const auto* RealState(const Entry* entry)
{
    return entry != nullptr ? entry->realState : nullptr;
}
} // namespace

bool GfxDeviceWorker::RunRenderStateCommand(CrossThreadRingBuffer* stream, uint32_t id)
{
    GfxDevice& device = *realDevice;
    switch (id)
    {
    case kGfxCmd_CreateBlendState:
    case kGfxCmd_CreateDepthState:
    case kGfxCmd_CreateStencilState:
    case kGfxCmd_CreateRasterState:
    {
        void* entry = nullptr;
        if (!ReadValue(stream, entry, 8))
            return true;
        if (entry == nullptr)
        {
            Stop("Gfx command stream creates a render state without an entry");
            return true;
        }
        if (id == kGfxCmd_CreateBlendState)
        {
            auto* blend = static_cast<ClientBlendStateEntry*>(entry);
            blend->realState = device.CreateBlendState(blend->desc);
        }
        else if (id == kGfxCmd_CreateDepthState)
        {
            auto* depthState = static_cast<ClientDepthStateEntry*>(entry);
            depthState->realState = device.CreateDepthState(depthState->desc);
        }
        else if (id == kGfxCmd_CreateStencilState)
        {
            auto* stencil = static_cast<ClientStencilStateEntry*>(entry);
            stencil->realState = device.CreateStencilState(stencil->desc);
        }
        else
        {
            auto* raster = static_cast<ClientRasterStateEntry*>(entry);
            raster->realState = device.CreateRasterState(raster->desc);
        }
        stream->PublishReadPosition();
        return true;
    }
    case kGfxCmd_SetBlendState:
    case kGfxCmd_SetDepthState:
    case kGfxCmd_SetRasterState:
    {
        const void* entry = nullptr;
        if (!ReadValue(stream, entry, 8))
            return true;
        if (id == kGfxCmd_SetBlendState)
            device.SetBlendState(RealState(static_cast<const ClientBlendStateEntry*>(entry)));
        else if (id == kGfxCmd_SetDepthState)
            device.SetDepthState(RealState(static_cast<const ClientDepthStateEntry*>(entry)));
        else
            device.SetRasterState(RealState(static_cast<const ClientRasterStateEntry*>(entry)));
        return true;
    }
    case kGfxCmd_SetStencilState:
    {
        const ClientStencilStateEntry* entry = nullptr;
        int32_t stencilRef = 0;
        if (ReadValue(stream, entry, 8) && ReadValue(stream, stencilRef))
            device.SetStencilState(RealState(entry), stencilRef);
        return true;
    }
    case kGfxCmd_SetTextureParams:
    {
        GfxTextureParamsPayload params;
        if (!ReadValue(stream, params))
            return true;
        GfxSamplerSettings settings;
        settings.filterMode = params.filterMode;
        settings.wrapMode = params.wrapMode;
        settings.anisoLevel = params.anisoLevel;
        settings.mipBias = params.mipBias;
        settings.hasMipMap = params.hasMipMap != 0;
        settings.colorSpace = params.colorSpace;
        settings.compareMode = params.compareMode;
        device.SetTextureParams(params.textureID, params.dimension, settings);
        stream->PublishReadPosition();
        return true;
    }
    default:
        return false;
    }
}
