#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/sorted_vector.h"

#include <cstddef>
#include <cstdint>

class ProgramParameterSet;
struct VertexChannelBinding;

// What a shader system program was compiled for; it decides which device can build it.
enum GpuProgramType : int32_t
{
    kGpuProgramUnsupported = 1,
    kGpuProgramGlslEs31Extended = 2,
    kGpuProgramGlslEs31 = 3,
    kGpuProgramGlslEs30 = 4,
    kGpuProgramGlslEs20 = 5,
    kGpuProgramGlslCore32 = 6,
    kGpuProgramGlslCore41 = 7,
    kGpuProgramGlslCore43 = 8,
    kGpuProgramFirstForeign = 9,
    kGpuProgramLastForeign = 22,
    kGpuProgramMetalVertex = 23,
    kGpuProgramMetalFragment = 24,
};

// Shader stages as the per-stage arrays of SetShadersThreadable index them; entry 0 is unused.
enum GfxShaderStage : int
{
    kShaderStageVertex = 1,
    kShaderStageFragment = 2,
    kShaderStageGeometry = 3,
    kShaderStageHull = 4,
    kShaderStageDomain = 5,
    kShaderStageCount = 6,
};

enum GpuProgramStageKind : int32_t
{
    kGpuProgramStageUnset = -1,
    kGpuProgramStageVertex = 1,
    kGpuProgramStageFragment = 2,
    kGpuProgramStageGlsl = 6, // one program object for every stage
};

// A live program of a back end, built once by its constructor; the device destroys it through
// this base. A program whose build failed stays alive, unsupported, so the shader system can
// fall back.
class GpuProgram
{
public:
    GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;
    virtual ~GpuProgram() = default;

    // Hands a value stream of the program's parameter set to the device.
    virtual void ApplyGpuProgram(const ProgramParameterSet& parameters, const uint8_t* values) = 0;
    virtual bool IsSupported() const { return !notSupported; }

    int32_t stageKind = kGpuProgramStageUnset;
    bool notSupported = false;
    int32_t implementationKind = 0;
};

// What creation learned from a program, handed back to the shader system. The record owns
// `parameters` and `channelBinding` until the caller takes them over (clears the field).
struct CreateGpuProgramOutput
{
    ProgramParameterSet* parameters = nullptr;
    VertexChannelBinding* channelBinding = nullptr;
    sorted_vector<int32_t>* usedNames = nullptr; // supplied by the caller, may be null
    const CoreString* shaderName = nullptr; // for messages only, may be null

    // Leaves `usedNames` for the caller.
    void Init();
    ProgramParameterSet& CreateParameters();
    VertexChannelBinding& CreateChannelBinding();
    void Destroy();
};

// Builds the program of a type on the real device; null when the device cannot run the type
// (an unknown type is also logged). A returned program may still be unsupported.
GpuProgram* CreateGpuProgram(int type, const char* source, size_t sourceSize, CreateGpuProgramOutput& output);
// Whether CreateGpuProgram would build nothing for the type; an unknown type answers false and is
// reported by CreateGpuProgram.
bool IsGpuProgramTypeUnsupported(int type);

// The builders of the back ends, installed by their libraries (the device layer sits below them).
using GpuProgramFactory = GpuProgram* (*)(int type, const char* source, size_t sourceSize,
    CreateGpuProgramOutput& output);
void SetGlslGpuProgramFactory(GpuProgramFactory factory);
void SetMetalGpuProgramFactory(GpuProgramFactory factory);

// The concatenated bodies of every "#ifdef <name>" block up to its matching "#endif" (nested
// "#if" lines counted); `rest`, when given, receives the text outside those blocks.
CoreString ExtractIfdefBlocks(const char* name, const CoreString& text, CoreString* rest);
// A name ending in "[0]" (and longer than that) or an array size above 1.
bool IsUniformArray(const char* name, size_t nameLength, int arraySize, bool* endsWithIndexZero);
