/*
 * Compiles shader source into a Metal function and, when a program is applied, copies its
 * parameter values into the constant memory of its stage. ApplyGpuProgram walks one byte stream in
 * a fixed order: a value section that is skipped, the records of the first constant buffer, the
 * sections of the other buffers, also skipped, and the texture bindings. Each step starts where
 * the one before it ended, so a wrong record size would misread all that follows. A failed compile
 * shows as notSupported.
 */
#include "Runtime/Device/Metal/GpuProgramMetal.h"

#include "Platform/MetalFake/MetalDevice.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Math/FloatUtilities.h"
#include "Runtime/CoreServices/Math/HalfFloat.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Metal/GfxDeviceMetal.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
HalfFloatTables s_MetalHalfTables;

int32_t ReadInt32(const uint8_t* position)
{
    // Copying works at any alignment, which reading through a cast pointer would not.
    int32_t value;
    std::memcpy(&value, position, sizeof(value));
    return value;
}

uint32_t SaturateToUInt32(float value)
{
    // Converting NaN, -1 or less, or a too large float to an unsigned integer is undefined in C++,
    // so these cases end at 0 or at the maximum.
    if (std::isnan(value) || value <= 0.0f)
        return 0;
    if (value >= 4294967295.0f)
        return std::numeric_limits<uint32_t>::max();
    return uint32_t(value);
}

uint16_t ToHalf(float value)
{
    if (!s_MetalHalfTables.ready)
        HalfFloatTables::Initialize(s_MetalHalfTables);
    return FloatToHalf(s_MetalHalfTables, value);
}

template<class T> void Put(uint8_t*& out, T value)
{
    std::memcpy(out, &value, sizeof(T));
    out += sizeof(T);
}

void WriteComponent(uint8_t*& out, int type, float value, bool matrix)
{
    switch (type)
    {
    case 0:
        Put(out, value);
        break;
    case 2:
        Put(out, uint8_t(value != 0.0f ? 1 : 0));
        break;
    case 3:
        Put(out, ToHalf(value));
        break;
    case 4:
        // Matrices saturate and vectors truncate before the low 16 bits are kept: -1 becomes 0 in
        // a matrix but 65535 in a vector.
        if (matrix)
            Put(out, uint16_t(SaturateToUInt32(value) & 0xFFFFu));
        else
            Put(out, uint16_t(uint32_t(TruncateToInt32(value)) & 0xFFFFu));
        break;
    default:
        Put(out, TruncateToInt32(value));
        break;
    }
}

// What one value takes in the constant buffer: the parameter must fit inside it.
int32_t ConstantBytes(int type, bool matrix, int columnCount)
{
    // These widths have to match what WriteComponent puts out. A half vector of 3 takes 6 bytes, a
    // float matrix 64.
    const int32_t component = type == 2 ? 1 : type == 3 || type == 4 ? 2 : 4;
    return component * (matrix ? 16 : std::clamp(columnCount, 0, 4));
}

GfxDeviceMetal* CurrentMetalDevice()
{
    GfxDevice* device = GetRealGfxDeviceNoCheck();
    if (device == nullptr || device->GetRenderer() != kGfxRendererMetal)
        return nullptr;
    return static_cast<GfxDeviceMetal*>(device);
}
} // namespace

void WriteMetalConstant(uint8_t* destination, int type, int rowCount, int columnCount, const float* values)
{
    // Any row count but 1 means 16 values, so the caller's array must hold that many. Vectors read
    // 4 at most.
    const bool matrix = rowCount != 1;
    const int count = matrix ? 16 : std::min(columnCount, 4);
    uint8_t* out = destination;
    for (int i = 0; i < count; ++i)
        WriteComponent(out, type, values[i], matrix);
}

GpuProgramMetal::GpuProgramMetal(int type, const char* source, size_t sourceSize)
{
    implementationKind = 2;
    // Every type but kGpuProgramMetalVertex is taken as a fragment program.
    m_Stage = type == kGpuProgramMetalVertex ? kGpuProgramStageVertex : kGpuProgramStageFragment;
    stageKind = m_Stage;
    Compile(source, sourceSize);
    if (m_Function == nullptr)
        notSupported = true;
}

mtl::LibraryRef CompileMetalLibrary(mtl::Device& device, const std::string& source)
{
    mtl::Error* error = nullptr;
    mtl::LibraryRef library = device.newLibraryWithSource(source, &error);
    if (error != nullptr)
    {
        // Warnings come this way too, with a library.
        const char* description
            = error->localizedDescription.empty() ? "<unknown>" : error->localizedDescription.c_str();
        PrintToConsole("%s\n%s\n\n", description, error->localizedFailureReason.c_str());
        PrintToConsoleByLines(source.c_str(), 1023);
    }
    return library;
}

void GpuProgramMetal::Compile(const char* source, size_t sourceSize)
{
    mtl::Device* device = GetMetalState().device;
    // Each early return leaves m_Function null, which the constructor turns into notSupported.
    if (device == nullptr)
        return;
    const std::string text = source != nullptr ? std::string(source, sourceSize) : std::string();
    const mtl::LibraryRef library = CompileMetalLibrary(*device, text);
    if (library == nullptr)
        return;
    m_Function = library->newFunctionWithName(kEntryPoint);
    if (m_Function == nullptr)
        PrintToConsole("Metal: Failed to get shader entry point '%s'\n", kEntryPoint);
}

void GpuProgramMetal::ApplyGpuProgram(const ProgramParameterSet& parameters, const uint8_t* values)
{
    GfxDeviceMetal* device = CurrentMetalDevice();
    if (device == nullptr || values == nullptr)
        return;
    const uint8_t* position = SkipValueSection(values, parameters.GetValues());
    if (position == nullptr)
        return;
    const dynamic_array<ConstantBufferParameter>& buffers = parameters.GetConstantBuffers();
    if (!buffers.empty())
    {
        const ConstantBufferParameter& buffer = buffers[0];
        uint8_t* destination = device->GetConstantRing().StageData(m_Stage);
        while (true)
        {
            const int32_t index = ReadInt32(position);
            position += sizeof(int32_t);
            if (index < 0)
                break;
            if (size_t(index) >= buffer.values.size())
                return; // a stream of another set: nothing more is read
            const ValueParameter& parameter = buffer.values[size_t(index)];
            // A matrix or array record takes 16 floats in the stream and any other takes 4, even
            // if the parameter has fewer columns.
            const bool matrixRecord = parameter.isMatrix || parameter.arraySize > 1;
            const size_t recordBytes = (matrixRecord ? 16 : 4) * sizeof(float);
            const bool writesMatrix = parameter.rowCount != 1;
            const int32_t bytes = ConstantBytes(parameter.type, writesMatrix, parameter.columnCount);
            // The value must end inside the buffer: 16 bytes at offset 240 fit into 256, at 244
            // they don't. A matrix also needs a 16-float record, or the conversion would read
            // floats that were not filled in.
            if (parameter.index >= 0 && parameter.index + bytes <= buffer.size && (matrixRecord || !writesMatrix))
            {
                uint8_t* target = destination + parameter.index;
                // Float vectors, the common case, are the stream's bytes as they are.
                if (parameter.type == 0 && !writesMatrix)
                    std::memcpy(target, position, std::min<size_t>(parameter.columnCount, 4) * sizeof(float));
                else
                {
                    float record[16];
                    std::memcpy(record, position, recordBytes);
                    WriteMetalConstant(target, parameter.type, parameter.rowCount, parameter.columnCount, record);
                }
            }
            // Advances even when the value was skipped, so that the next index is read from the
            // right place.
            position += recordBytes;
        }
        // Their values aren't written, but the texture bindings lie behind them.
        for (size_t i = 1; i < buffers.size() && position != nullptr; ++i)
            position = SkipValueSection(position, buffers[i].values);
        if (position == nullptr)
            return;
    }
    ApplyTextureBindings(position, *device, m_Stage);
}

GpuProgram* CreateGpuProgramMetal(int type, const char* source, size_t sourceSize, CreateGpuProgramOutput&)
{
    // The caller owns the program. It is returned even when compiling failed, so notSupported has
    // to be tested.
    return new GpuProgramMetal(type, source, sourceSize);
}
