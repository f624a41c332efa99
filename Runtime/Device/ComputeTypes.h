#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Device/GfxDeviceTypes.h"

#include <cstdint>

// A back end's compiled compute program.
class ComputeProgram
{
public:
    virtual ~ComputeProgram() = default;
};

// One uniform of a compute program, or a member of one of its constant buffers (location = byte
// offset there). Type 0 float, 1 int, others unsigned int or bool; a scalar or vector is one row
// of `columnCount` columns.
struct ComputeUniformParam
{
    int32_t nameID = -1;
    int32_t type = 0;
    int32_t location = -1;
    int32_t arraySize = 1;
    int32_t rowCount = 1;
    int32_t columnCount = 1;
};

// A compute constant buffer as the device hands it out: its compute-buffer id, 0 none.
struct ConstantBufferHandle
{
    ComputeBufferID id = 0;
};

// What a dispatch binds. A buffer's counter binding and offset are -1 when it has no counter in
// the program. A random-write target with a negative binding is a texture (by texture id) bound
// as an image on unit (binding & 0x7FFFFFFF); otherwise a buffer at that storage binding.
struct ComputeTextureBinding
{
    int32_t textureID = 0;
    int32_t unit = 0;
    int32_t samplerPreset = -1;
};

struct ComputeBufferBinding
{
    int32_t id = 0;
    int32_t binding = 0;
    int32_t counterBinding = -1;
    int32_t counterOffset = -1;
};

struct ComputeResourceBindings
{
    static constexpr int kMaxEntries = 16;
    int textureCount = 0;
    ComputeTextureBinding textures[kMaxEntries];
    int inputBufferCount = 0;
    ComputeBufferBinding inputBuffers[kMaxEntries];
    int randomWriteCount = 0;
    ComputeBufferBinding randomWriteTargets[kMaxEntries];
};

// A compute program's resources as reflection finds them.
struct ComputeTextureEntry
{
    int32_t nameID;
    int32_t unit;
    int32_t samplerIndex; // -1 none
    int32_t dimension; // -1 none
};

struct ComputeImageEntry
{
    int32_t nameID;
    int32_t unit;
};

// The low 16 bits of `binding` hold the storage binding.
struct ComputeBufferEntry
{
    int32_t nameID;
    uint32_t binding;
};

// Counter information of a buffer entry, by position: {4, the buffer's storage binding}.
struct ComputeCounterRecord
{
    int32_t size;
    int32_t binding;
};

struct ComputeConstantBufferBinding
{
    int32_t nameID;
    int32_t bindPoint;
};

struct ComputeConstantBufferLayout
{
    int32_t nameID = -1;
    int32_t size = 0;
    dynamic_array<ComputeUniformParam> members;
};

struct ComputeProgramResources
{
    dynamic_array<ComputeTextureEntry> textures;
    dynamic_array<ComputeImageEntry> images;
    dynamic_array<ComputeBufferEntry> buffers;
    dynamic_array<ComputeCounterRecord> counters; // one per buffer entry
    dynamic_array<ComputeConstantBufferBinding> constantBuffers;
    // Shared between the programs of one compute shader: one layout per {block name, size}.
    dynamic_array<ComputeConstantBufferLayout>* layouts = nullptr;
    dynamic_array<ComputeUniformParam> uniforms;
};
