/*
 * Turns the active resources of a linked GL program into a ProgramParameterSet, and later plays a
 * stream of recorded values back into that program. Reflection goes through uniform blocks,
 * counter buffers, uniforms and storage blocks in that order, because a counter uniform names its
 * buffer by index and a storage block then claims the counter named after it. ApplyGlslValues
 * walks the stream in the set's own order: plain values, one section per constant buffer,
 * textures, storage buffers. Plain values go straight to GL, while block members go into the
 * device's shadow copies.
 */
#include "Runtime/Device/GLES/Programs/GlslProgramReflectionGLES.h"

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringUtilities.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/GLES/DeviceStateGLES.h"
#include "Runtime/Device/GLES/GLInterfaceGLES.h"
#include "Runtime/Device/GLES/Programs/GlslGpuProgramGLES.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <cstring>
#include <string_view>

namespace
{
// Includes the terminating zero; GL cuts a longer name to fit.
constexpr GLsizei kGlslNameCapacity = 1024;
constexpr int kGlslMaxArraySize = 99;
// Bounds the table built from storage blocks: bindings 0 to 63 are taken, others are passed over.
constexpr int kGlslMaxStorageBindings = 64;

struct GlslBuiltinUniformGLES
{
    CoreString glslName;
    const char* engineName;
};

// Built once at start-up from the engine's light parameter names.
struct GlslBuiltinUniformNames
{
    dynamic_array<GlslBuiltinUniformGLES> entries = dynamic_array<GlslBuiltinUniformGLES>(kMemShader);

    // Makes 16 light entries and one for ambient. Field 1 with light 2 gives
    // "_glesLightSource[2].position", mapped to "radir_LightPosition2". The digit is built from
    // one character, which holds for light numbers below 10.
    GlslBuiltinUniformNames()
    {
        static const char* const kFields[] = {"diffuse", "position", "spotDirection", "atten"};
        static const char* const kEngineNames[4][4] = {
            {"radir_LightColor0", "radir_LightColor1", "radir_LightColor2", "radir_LightColor3"},
            {"radir_LightPosition0", "radir_LightPosition1", "radir_LightPosition2", "radir_LightPosition3"},
            {"radir_SpotDirection0", "radir_SpotDirection1", "radir_SpotDirection2", "radir_SpotDirection3"},
            {"radir_LightAtten0", "radir_LightAtten1", "radir_LightAtten2", "radir_LightAtten3"},
        };
        for (int field = 0; field < 4; ++field)
            for (int light = 0; light < 4; ++light)
            {
                CoreString name("_glesLightSource[");
                name += char('0' + light);
                name += "].";
                name += kFields[field];
                entries.push_back(GlslBuiltinUniformGLES {name, kEngineNames[field][light]});
            }
        entries.push_back(GlslBuiltinUniformGLES {CoreString("_glesLightModel.ambient"), "glstate_lightmodel_ambient"});
    }
};

// A function-local static is built on first use, so a caller in another file's static
// initialisation still finds the table complete.
const GlslBuiltinUniformNames& BuiltinUniformNames()
{
    static const GlslBuiltinUniformNames names;
    return names;
}
// Forces the table to be built during static initialisation instead of at the first shader load.
[[maybe_unused]] const GlslBuiltinUniformNames& s_BuiltinUniformNamesAtStartup = BuiltinUniformNames();

int32_t GlslNameId(const char* name)
{
    // Before the registry exists Init would queue the request against this local.
    int32_t id = FastPropertyName::kInvalid;
    if (FastPropertyName::IsRegistryCreated())
        FastPropertyName::Init(id, name);
    return id;
}

// How a uniform type is registered: the parameter set's value type number, the components per
// vector and, for matrices, the side length.
struct GlslValueShape
{
    int type; // -1 not a value
    int columns;
    bool isMatrix;
    int matrixSize;
};

// Only square matrices of size 3 and 4 count as values. Samplers, images and counters come out as
// -1, which sends ReflectGlslProgram on to its later type tests.
GlslValueShape GlslValueShapeOf(GLenum type)
{
    switch (type)
    {
        case GL_FLOAT: return {0, 1, false, 0};
        case GL_FLOAT_VEC2: return {0, 2, false, 0};
        case GL_FLOAT_VEC3: return {0, 3, false, 0};
        case GL_FLOAT_VEC4: return {0, 4, false, 0};
        case GL_INT: return {1, 1, false, 0};
        case GL_INT_VEC2: return {1, 2, false, 0};
        case GL_INT_VEC3: return {1, 3, false, 0};
        case GL_INT_VEC4: return {1, 4, false, 0};
        case GL_BOOL: return {2, 1, false, 0};
        case GL_BOOL_VEC2: return {2, 2, false, 0};
        case GL_BOOL_VEC3: return {2, 3, false, 0};
        case GL_BOOL_VEC4: return {2, 4, false, 0};
        case GL_UNSIGNED_INT: return {5, 1, false, 0};
        case GL_UNSIGNED_INT_VEC2: return {5, 2, false, 0};
        case GL_UNSIGNED_INT_VEC3: return {5, 3, false, 0};
        case GL_UNSIGNED_INT_VEC4: return {5, 4, false, 0};
        case GL_FLOAT_MAT3: return {0, 3, true, 3};
        case GL_FLOAT_MAT4: return {0, 4, true, 4};
        default: return {-1, 0, false, 0};
    }
}

// 2, 3 or 4 for the sampler types taken; 0 otherwise.
int GlslSamplerDimension(GLenum type)
{
    switch (type)
    {
        case GL_SAMPLER_2D:
        case GL_SAMPLER_2D_SHADOW:
        case GL_INT_SAMPLER_2D:
            return 2;
        case GL_SAMPLER_3D:
        case GL_INT_SAMPLER_3D:
            return 3;
        case GL_SAMPLER_CUBE:
        case GL_SAMPLER_CUBE_SHADOW:
        case GL_INT_SAMPLER_CUBE:
            return 4;
        // A sampler type not listed, such as GL_SAMPLER_2D_ARRAY, gets neither a texture unit nor
        // a parameter.
        default:
            return 0;
    }
}

bool IsGlslImageType(GLenum type)
{
    switch (type)
    {
        case GL_IMAGE_2D:
        case GL_IMAGE_3D:
        case GL_IMAGE_CUBE:
        case GL_IMAGE_2D_ARRAY:
        case GL_INT_IMAGE_2D:
        case GL_INT_IMAGE_3D:
        case GL_INT_IMAGE_CUBE:
        case GL_INT_IMAGE_2D_ARRAY:
        case GL_UNSIGNED_INT_IMAGE_2D:
        case GL_UNSIGNED_INT_IMAGE_3D:
        case GL_UNSIGNED_INT_IMAGE_CUBE:
        case GL_UNSIGNED_INT_IMAGE_2D_ARRAY:
            return true;
        default:
            return false;
    }
}

// An atomic counter waiting for the storage block it belongs to. `name` is the block's name,
// already without the counter suffix; `binding` and `offset` locate the counter in its buffer.
struct GlslPendingCounter
{
    CoreString name;
    int32_t nameId;
    int binding;
    int offset;
};

// The parameter set names array elements without brackets: "foo" and 2 give "foo2", where GL says
// "foo[2]".
CoreString GlslElementName(std::string_view base, int element)
{
    CoreString name(base);
    name += IntToString(element);
    return name;
}
} // namespace

// Returns null when the name has no engine counterpart, and callers then keep the GL name. For
// "hlslcc_zcmpShadow" the result points at "Shadow" inside the argument, so it lives no longer
// than the caller's buffer and changes with it.
const char* LookupGlslBuiltinUniformName(const char* name)
{
    constexpr std::string_view kZcmpPrefix = "hlslcc_zcmp";
    if (std::string_view(name).starts_with(kZcmpPrefix))
        return name + kZcmpPrefix.size();
    for (const GlslBuiltinUniformGLES& entry : BuiltinUniformNames().entries)
        if (std::string_view(entry.glslName) == name)
            return entry.engineName;
    return nullptr;
}

void FillProgramParameters(
    GLInterfaceGLES& gl, GlslGpuProgramGLES& program, ProgramParameterSet& parameters, sorted_vector<int32_t>* usedNames)
{
    // The program has to be current before reflection, since glUniform1i writes sampler units into
    // the current program. Where the device keeps state, the switch goes through SetDeviceProgram
    // with that state.
    if (DeviceStateGLES* state = gl.GetDeviceState())
        SetDeviceProgram(gl, *state, program.GetProgram(), program.GetTessellation(), program.GetPatchSize());
    else
        gl.UseProgram(program.GetProgram(), program.GetTessellation());
    ReflectGlslProgram(gl, program.GetProgram(), parameters, usedNames);
    // Creates a device buffer for each reflected block, under the name id and size that
    // StoreGlslBlockValue later uses to find it.
    if (GfxDevice* device = GetRealGfxDevice())
        for (const ConstantBufferParameter& buffer : parameters.GetConstantBuffers())
            device->CreateConstantBuffer(buffer.nameId, buffer.size);
    // Comes last, once the parameters have been added.
    parameters.MakeReady();
}

void ReflectGlslProgram(
    GLInterfaceGLES& gl, GLuint program, ProgramParameterSet& parameters, sorted_vector<int32_t>* usedNames)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Needs both the capability and a loaded entry point; a missing function pointer turns the
    // block queries off.
    const bool uniformBuffers = caps.gl.hasUniformBuffers && gl.gl.glGetActiveUniformBlockiv != nullptr;
    const bool compute = caps.supportsComputeShaders && gl.gl.glGetProgramResourceiv != nullptr;
    char name[kGlslNameCapacity];

    if (uniformBuffers)
    {
        parameters.ClearConstantBuffers();
        GLint blockCount = 0;
        gl.gl.glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blockCount);
        for (GLint block = 0; block < blockCount; ++block)
        {
            GLsizei length = 0;
            gl.gl.glGetActiveUniformBlockName(program, GLuint(block), kGlslNameCapacity, &length, name);
            GLint size = 0;
            gl.gl.glGetActiveUniformBlockiv(program, GLuint(block), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            parameters.AddConstantBuffer(name, size, block);
            // The binding point is the block's own index, the same number stored with the constant
            // buffer, so block 2 reads from binding point 2.
            gl.gl.glUniformBlockBinding(program, GLuint(block), GLuint(block));
        }
    }
    if (compute)
    {
        parameters.ClearCounterBindings();
        GLint counterBuffers = 0;
        gl.gl.glGetProgramInterfaceiv(program, GL_ATOMIC_COUNTER_BUFFER, GL_ACTIVE_RESOURCES, &counterBuffers);
        for (GLint i = 0; i < counterBuffers; ++i)
        {
            const GLenum property = GL_BUFFER_BINDING;
            GLint binding = 0;
            gl.gl.glGetProgramResourceiv(program, GL_ATOMIC_COUNTER_BUFFER, GLuint(i), 1, &property, 1, nullptr, &binding);
            // Added in GL's index order, so a uniform's atomic counter buffer index can be used
            // directly as an index into this list.
            parameters.AddCounterBinding(binding);
        }
    }

    dynamic_array<GlslPendingCounter> pendingCounters(kMemTempAlloc);
    GLint uniformCount = 0;
    gl.gl.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniformCount);
    for (GLint i = 0; i < uniformCount; ++i)
    {
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        gl.gl.glGetActiveUniform(program, GLuint(i), kGlslNameCapacity, &length, &arraySize, &type, name);
        // Names starting with "gl_" are reserved for GLSL's own variables, which a program cannot
        // set.
        if (std::string_view(name, size_t(length)).starts_with("gl_"))
            continue;
        const char* engineName = LookupGlslBuiltinUniformName(name);

        GLint location = gl.gl.glGetUniformLocation(program, name);
        // Remembers whether GL gave a real location. -1 marks a block member or a counter, for
        // which `location` is replaced by a byte offset below, and the array code has to tell the
        // two apart.
        const GLint baseLocation = location;
        int block = -1;
        if (location == -1 && uniformBuffers)
        {
            const GLuint index = GLuint(i);
            gl.gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &location);
            gl.gl.glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
            // GL_ATOMIC_COUNTER_BUFFER_INDEX is a program-resource property: glGetActiveUniformsiv
            // refuses it and would leave every counter without its buffer.
            if (block < 0 && compute)
            {
                const GLenum property = GL_ATOMIC_COUNTER_BUFFER_INDEX;
                gl.gl.glGetProgramResourceiv(program, GL_UNIFORM, index, 1, &property, 1, nullptr, &block);
            }
        }

        // Rewrites GL's array name in place. "foo[0]" has length 6, so digitAt is 3; the buffer
        // becomes "foo0" and the base name is its first 3 characters, "foo".
        bool endsWithIndexZero = false;
        const bool isArray = IsUniformArray(name, size_t(length), arraySize, &endsWithIndexZero);
        size_t digitAt = size_t(length);
        if (isArray)
        {
            if (arraySize > kGlslMaxArraySize)
            {
                RADIR_LOG_ERROR("GLSL: array sizes larger than 99 not supported");
                // Elements from 99 on are dropped, and the rest of the array is still registered.
                arraySize = kGlslMaxArraySize;
            }
            if (endsWithIndexZero)
            {
                digitAt = size_t(length) - 3;
                name[digitAt] = '0';
                name[digitAt + 1] = '\0';
                length = GLsizei(digitAt + 1);
            }
        }
        // An array of one element is handled like a plain uniform, under its rewritten name, such
        // as "foo0".
        const bool single = arraySize <= 1;
        // Engine names replace GL names only for single uniforms; array elements are named from
        // the GL base name.
        const char* registeredName = single && engineName != nullptr ? engineName : name;
        const std::string_view baseName(name, digitAt);

        const GlslValueShape shape = GlslValueShapeOf(type);
        if (shape.type >= 0 && !shape.isMatrix)
        {
            if (single)
            {
                parameters.AddVectorParam(location, shape.type, shape.columns, registeredName, block, usedNames);
                continue;
            }
            const CoreString base(baseName);
            // The whole array is registered first, under its base name and with 0 columns,
            // followed by an entry for each element.
            parameters.AddVectorParam(location, shape.type, 0, base.c_str(), block, usedNames);
            for (int element = 0; element < arraySize; ++element)
            {
                CoreString indexed(base);
                indexed += '[';
                indexed += IntToString(element);
                indexed += ']';
                // Array elements in a std140 block are 16 bytes apart whatever their width: from
                // offset 32, element 3 is at 32 + 48 = 80. Outside a block, GL is asked for the
                // location of each indexed name.
                const GLint elementLocation
                    = baseLocation == -1 ? location + 16 * element : gl.gl.glGetUniformLocation(program, indexed.c_str());
                parameters.AddVectorParam(elementLocation, shape.type, shape.columns,
                    GlslElementName(baseName, element).c_str(), block, usedNames);
            }
        }
        else if (shape.isMatrix)
        {
            if (single)
            {
                parameters.AddMatrixParam(location, 0, registeredName, shape.matrixSize, shape.matrixSize, block, usedNames);
                continue;
            }
            for (int element = 0; element < arraySize; ++element)
            {
                CoreString indexed(baseName);
                indexed += '[';
                indexed += IntToString(element);
                indexed += ']';
                // std140 pads each matrix column to 16 bytes, so a 3x3 matrix takes 48 bytes and a
                // 4x4 takes 64. From offset 32, element 2 of a 3x3 array is at 32 + 96 = 128.
                const GLint elementLocation = baseLocation == -1 ? location + 16 * shape.matrixSize * element
                                                                 : gl.gl.glGetUniformLocation(program, indexed.c_str());
                parameters.AddMatrixParam(elementLocation, 0, GlslElementName(baseName, element).c_str(),
                    shape.matrixSize, shape.matrixSize, block, usedNames);
            }
        }
        else if (const int dimension = GlslSamplerDimension(type); dimension != 0)
        {
            // Units are dealt out in order of discovery: the first sampler gets 0, the next 1. The
            // write goes to the current program, so `program` must be bound by now.
            const int unit = int(parameters.GetTextures().size());
            gl.gl.glUniform1i(location, unit);
            parameters.AddTextureParam(unit, -1, registeredName, dimension, usedNames);
        }
        else if (IsGlslImageType(type))
        {
            GLint unit = 0;
            // The image unit is read back, not assigned, as the shader's layout qualifier sets it.
            gl.gl.glGetUniformiv(program, location, &unit);
            parameters.AddImageParam(registeredName, unit, usedNames);
        }
        else if (type == GL_UNSIGNED_INT_ATOMIC_COUNTER)
        {
            const std::string_view counter(name, size_t(length));
            constexpr std::string_view kCounterSuffix = "_counter";
            const dynamic_array<int32_t>& bindings = parameters.GetCounterBindings();
            // The least length of 9 is the 8 characters of the suffix and one of the owner's name.
            // `block` is here an index into the counter buffers listed earlier, so it is checked
            // against that list.
            if (counter.size() < 9 || !counter.ends_with(kCounterSuffix) || block < 0 || size_t(block) >= bindings.size())
                continue;
            const CoreString owner(counter.substr(0, counter.size() - kCounterSuffix.size()));
            // "Particles_counter" waits under "Particles". A non-negative `block` means the
            // queries above ran, so `location` holds the counter's byte offset.
            pendingCounters.push_back(GlslPendingCounter {owner, GlslNameId(owner.c_str()), bindings[size_t(block)], location});
        }
    }

    if (compute)
    {
        struct StorageEntry
        {
            bool used = false;
            CoreString name;
            int counterBinding = -1;
            int counterOffset = -1;
        };
        // Indexed by binding point, so buffers are added in rising binding order whatever order GL
        // lists them in. Blocks at 3 and then 1 give a table of 4 with entries 1 and 3 used, and 1
        // is added first.
        dynamic_array<StorageEntry> table(kMemTempAlloc);
        GLint blocks = 0;
        gl.gl.glGetProgramInterfaceiv(program, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &blocks);
        for (GLint i = 0; i < blocks; ++i)
        {
            GLsizei length = 0;
            gl.gl.glGetProgramResourceName(program, GL_SHADER_STORAGE_BLOCK, GLuint(i), kGlslNameCapacity, &length, name);
            const GLenum property = GL_BUFFER_BINDING;
            GLint binding = 0;
            gl.gl.glGetProgramResourceiv(program, GL_SHADER_STORAGE_BLOCK, GLuint(i), 1, &property, 1, nullptr, &binding);
            if (binding < 0 || binding >= kGlslMaxStorageBindings)
                continue;
            // Growing also creates the entries in between, which keep `used` false and are passed
            // over when the parameters are added.
            if (table.size() < size_t(binding) + 1)
                table.resize_initialized(size_t(binding) + 1);
            StorageEntry& entry = table[size_t(binding)];
            entry.used = true;
            entry.name = CoreString(name, size_t(length));
            const int32_t nameId = GlslNameId(entry.name.c_str());
            // A claimed counter is erased, so those left after the loop have no storage block.
            // Leaving the loop at once keeps the shifted indices from mattering.
            for (size_t c = 0; c < pendingCounters.size(); ++c)
                if (pendingCounters[c].nameId == nameId)
                {
                    entry.counterBinding = pendingCounters[c].binding;
                    entry.counterOffset = pendingCounters[c].offset;
                    pendingCounters.erase(pendingCounters.begin() + c);
                    break;
                }
        }
        for (size_t binding = 0; binding < table.size(); ++binding)
            if (table[binding].used)
                parameters.AddBufferParam(int(binding), table[binding].name.c_str(), usedNames,
                    table[binding].counterBinding, table[binding].counterOffset);
        // A counter of no storage block has no binding: the set refuses it on the GL renderers.
        for (const GlslPendingCounter& counter : pendingCounters)
            parameters.AddBufferParam(-1, counter.name.c_str(), usedNames, counter.binding, counter.offset);
    }
}

namespace
{
// Copies the bytes, so the position in the stream need not be aligned for an int.
int32_t ReadGlslStreamInt(const uint8_t* position)
{
    int32_t value = 0;
    std::memcpy(&value, position, sizeof(value));
    return value;
}

void UploadGlslValue(GLInterfaceGLES& gl, GlslGpuProgramGLES& program, const ValueParameter& parameter, const uint8_t* data)
{
    float values[16];
    if (parameter.isMatrix)
    {
        // A matrix is read as 16 floats even when the uniform is 3x3, so its record must carry all
        // 64 bytes. Matrices bypass the uniform cache and are sent on every call.
        std::memcpy(values, data, sizeof(float) * 16);
        if (parameter.rowCount == 3)
        {
            // Keeps the first three floats of each of the first three groups of four, dropping
            // indices 3, 7 and 11 to 15.
            const float cut[9] = {values[0], values[1], values[2], values[4], values[5], values[6], values[8], values[9], values[10]};
            gl.gl.glUniformMatrix3fv(parameter.index, 1, GL_FALSE, cut);
        }
        else
            gl.gl.glUniformMatrix4fv(parameter.index, 1, GL_FALSE, values);
        return;
    }
    const int columns = parameter.columnCount;
    // Also stops entries registered with 0 columns, and keeps the reads and the switches below
    // within four components.
    if (columns < 1 || columns > 4)
        return;
    // Four floats are read whatever the column count, so a vector record has to hold 16 bytes of
    // data.
    std::memcpy(values, data, sizeof(float) * 4);
    uint32_t words[4];
    std::memcpy(words, values, sizeof(words));
    // The cache gets the raw bits, not float values. When it reports them as unchanged, the GL
    // call is skipped.
    if (program.GetUniformCache().UpdateAndCompare(parameter.index, words, columns))
        return;
    if (parameter.type == kProgramValueFloat)
    {
        switch (columns)
        {
            case 1: gl.gl.glUniform1fv(parameter.index, 1, values); break;
            case 2: gl.gl.glUniform2fv(parameter.index, 1, values); break;
            case 3: gl.gl.glUniform3fv(parameter.index, 1, values); break;
            default: gl.gl.glUniform4fv(parameter.index, 1, values); break;
        }
        return;
    }
    // The stream carries integers as floats too. The cast cuts toward zero, so 2.9 is sent as 2,
    // and the value has to lie within GLint's range.
    GLint integers[4];
    for (int i = 0; i < 4; ++i)
        integers[i] = GLint(values[i]);
    switch (columns)
    {
        case 1: gl.gl.glUniform1iv(parameter.index, 1, integers); break;
        case 2: gl.gl.glUniform2iv(parameter.index, 1, integers); break;
        case 3: gl.gl.glUniform3iv(parameter.index, 1, integers); break;
        default: gl.gl.glUniform4iv(parameter.index, 1, integers); break;
    }
}

// Members of a uniform block land in the device's copy of the buffer (std140: matrix columns
// 16 bytes apart), which the draw uploads when it changed.
void StoreGlslBlockValue(DeviceStateGLES* state, const ConstantBufferParameter& buffer, int bindingSlot,
    const ValueParameter& parameter, const uint8_t* data)
{
    if (state == nullptr)
        return;
    // parameter.index is a byte offset into the block here, not a GL location. A value is dropped
    // when the device has no copy of this buffer or the offset is negative.
    const int index = state->constantBuffers.Find(buffer.nameId, buffer.size, bindingSlot);
    if (index < 0 || parameter.index < 0)
        return;
    if (parameter.isMatrix)
    {
        // A 3x3 matrix at offset 64 writes 12 bytes each at 64, 80 and 96, leaving the padding
        // between columns untouched. The source columns are also 16 bytes apart. Each column is
        // checked on its own, so one that would pass the buffer's end is left out.
        for (int column = 0; column < parameter.columnCount; ++column)
        {
            const int offset = parameter.index + column * 16;
            const int bytes = parameter.rowCount * 4;
            if (offset + bytes <= buffer.size)
                state->constantBuffers.SetData(index, offset, data + column * 16, bytes);
        }
        return;
    }
    const int bytes = parameter.columnCount * 4;
    // The end may touch the buffer size: 16 bytes at offset 240 fill a 256-byte buffer exactly.
    if (parameter.index + bytes <= buffer.size)
        state->constantBuffers.SetData(index, parameter.index, data, bytes);
}
} // namespace

// Returns the position just past the stream's last terminator, or null when the program is invalid
// or an index is outside the set. Values sent before such an index stay in effect.
const uint8_t* ApplyGlslValues(GLInterfaceGLES& gl, GlslGpuProgramGLES& program, const ProgramParameterSet& parameters,
    const uint8_t* stream, GfxDevice* device)
{
    if (!IsValidGLName(program.GetProgram()))
        return nullptr;
    // glUniform calls act on the current program, so it is bound before the first value is read.
    DeviceStateGLES* state = gl.GetDeviceState();
    if (state != nullptr)
        SetDeviceProgram(gl, *state, program.GetProgram(), program.GetTessellation(), program.GetPatchSize());
    else
        gl.UseProgram(program.GetProgram(), program.GetTessellation());

    const uint8_t* position = stream;
    const dynamic_array<ValueParameter>& values = parameters.GetValues();
    // A section is a run of records, each an index followed by its data, and a negative index ends
    // it. An empty section is just that terminator.
    for (int32_t index = ReadGlslStreamInt(position); index >= 0; index = ReadGlslStreamInt(position))
    {
        // With an unknown index the record's size is unknown too, so the rest of the stream cannot
        // be located.
        if (size_t(index) >= values.size())
            return nullptr;
        const ValueParameter& parameter = values[size_t(index)];
        const bool matrixRecord = parameter.isMatrix || parameter.arraySize > 1;
        // An array that is not a matrix is only stepped over here, though its record has the
        // matrix size.
        if (!matrixRecord || parameter.isMatrix)
            UploadGlslValue(gl, program, parameter, position + sizeof(int32_t));
        // The step must match the size the stream was written with, or the next index would be
        // read out of a value's data.
        position += matrixRecord ? kMatrixRecordSize : kValueRecordSize;
    }
    position += sizeof(int32_t);

    // The constant-buffer sections stand between the plain values and the textures.
    const dynamic_array<ConstantBufferParameter>& buffers = parameters.GetConstantBuffers();
    // Each constant buffer has its own section, even with no values recorded: two such buffers
    // take 8 bytes of terminators. Indices count within the buffer's own value list.
    for (size_t bufferIndex = 0; bufferIndex < buffers.size(); ++bufferIndex)
    {
        const ConstantBufferParameter& buffer = buffers[bufferIndex];
        for (int32_t index = ReadGlslStreamInt(position); index >= 0; index = ReadGlslStreamInt(position))
        {
            if (size_t(index) >= buffer.values.size())
                return nullptr;
            const ValueParameter& parameter = buffer.values[size_t(index)];
            const bool matrixRecord = parameter.isMatrix || parameter.arraySize > 1;
            StoreGlslBlockValue(state, buffer, buffer.bindIndex, parameter, position + sizeof(int32_t));
            position += matrixRecord ? kMatrixRecordSize : kValueRecordSize;
        }
        position += sizeof(int32_t);
    }

    // Without a device the texture section is still walked, because the storage section starts
    // where it ends.
    position = device != nullptr ? ApplyTextureBindings(position, *device, 2) : SkipTextureSection(position);

    // Storage buffers are bound by the compute layer; without it their records are only read past.
    while (ReadGlslStreamInt(position) >= 0)
        position += 2 * sizeof(int32_t);
    // Steps over the final terminator: two storage records of 8 bytes and the terminator make a
    // section of 20 bytes.
    return position + sizeof(int32_t);
}
