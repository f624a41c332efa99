#pragma once

#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/Device/GfxDeviceTypes.h"

// A render state as the client hands it out: the descriptor the worker creates the real state
// from, then the real state, which the worker fills before it performs any later record.
template<class Desc, class RealState> struct ClientStateEntry
{
    Desc desc;
    const RealState* realState = nullptr;
};

using ClientBlendStateEntry = ClientStateEntry<BlendStateDesc, DeviceBlendState>;
using ClientDepthStateEntry = ClientStateEntry<DepthStateDesc, DeviceDepthState>;
using ClientStencilStateEntry = ClientStateEntry<StencilStateDesc, DeviceStencilState>;
using ClientRasterStateEntry = ClientStateEntry<RasterStateDesc, DeviceRasterState>;
