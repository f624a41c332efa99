#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/Device/GLES/GLApiGLES.h"
#include "Runtime/Device/GfxDeviceTypes.h"

#include <cstdint>
#include <map>

class DataBufferGLES;
class GLInterfaceGLES;
struct DeviceStateGLES;

enum ComputeBufferFlagsGLES : uint32_t
{
    kComputeBufferAppend = 0x02,
    kComputeBufferCounter = 0x04,
    kComputeBufferIndirectArguments = 0x100,
};

// A structured buffer of the GL device. A buffer with a counter keeps its value in its own 4-byte
// buffer while it occupies no slot of the shared atomic-counter buffer, else in that slot.
struct ComputeBufferGLES
{
    DataBufferGLES* data = nullptr;
    uint64_t count = 0;
    uint64_t stride = 0;
    uint32_t flags = 0;
    uint64_t lastWriteSerial = 0;
    DataBufferGLES* counter = nullptr; // only with a counter
    int counterBinding = -1; // -1 until bound
    int counterOffset = 0;
    int atomicSlot = -1;
    uint64_t counterWriteSerial = 0;
};

constexpr uint32_t kNoStorageBindingGLES = 0x7FFFFFFF;

// The GL device's compute objects: buffers and constant buffers by id, and the shared
// atomic-counter buffer with the buffer whose counter lives in each of its 256 slots. Main thread.
struct ComputeResourcesGLES
{
    static constexpr int kAtomicSlots = 256;

    template<class T>
    using IdMap = std::map<ComputeBufferID, T, std::less<ComputeBufferID>,
        LabelledAllocator<std::pair<const ComputeBufferID, T>, kMemGfxDevice>>;
    IdMap<ComputeBufferGLES*> buffers;
    IdMap<DataBufferGLES*> constantBuffers;
    DataBufferGLES* atomicCounters = nullptr; // 1024 bytes, made on first need
    ComputeBufferGLES* atomicSlots[kAtomicSlots] = {};

    ComputeBufferGLES* Find(ComputeBufferID id) const
    {
        const auto found = buffers.find(id);
        return found != buffers.end() ? found->second : nullptr;
    }
};

// Binds a compute buffer for a dispatch or a draw: its data at `storageBinding` (none for
// kNoStorageBindingGLES) and, when the counter binding and offset are both >= 0, its counter in
// the shared atomic-counter buffer. Nothing for an unknown id.
void BindComputeBufferGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, ComputeResourcesGLES& compute,
    ComputeBufferID id, uint32_t storageBinding, int counterBinding, int counterOffset, bool resetCounter,
    bool recordUse, bool written);
// Binds a render texture as an image on a unit for random writes.
void BindImageTextureGLES(GLInterfaceGLES& gl, DeviceStateGLES& state, int32_t textureID, int unit);
// Releases every compute buffer, constant buffer and the shared atomic-counter buffer.
void DestroyComputeResourcesGLES(ComputeResourcesGLES& compute);
