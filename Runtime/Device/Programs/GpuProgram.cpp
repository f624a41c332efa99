/*
 * Chooses a factory for a shader program type and the running renderer, and provides text helpers
 * for shader sources. CreateGpuProgram sorts a type into Metal, GLSL or known but unbuildable, and
 * calls the factory only when the real device can take that type. IsGpuProgramTypeUnsupported
 * applies the same renderer rules without building anything. The factories are set from outside;
 * while one is null, its types yield no program. The output record owns the parameter set and
 * channel binding created through it until Destroy.
 */
#include "Runtime/Device/Programs/GpuProgram.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/VertexChannelBinding.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"

#include <cstring>

namespace
{
GpuProgramFactory s_GlslProgramFactory = nullptr;
GpuProgramFactory s_MetalProgramFactory = nullptr;

bool IsOpenGLRenderer(int renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x
        || renderer == kGfxRendererOpenGLCore;
}

int RealDeviceRenderer()
{
    // Without a device the null renderer is reported, so both the Metal and the OpenGL checks fail
    // and nothing is built.
    const GfxDevice* device = GetRealGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNull;
}

// The condition of a GLSL type's row, on an OpenGL renderer.
bool CanBuildGlslType(int type)
{
    const GraphicsCapsGL& gl = GetGraphicsCaps().gl;
    const int level = gl.apiLevel;
    // A type is accepted by API level or, for some ES types, by a compatibility flag. At level 3,
    // ES 3.1 passes directly, but its extended form needs hasES31Compatibility.
    switch (type)
    {
        case kGpuProgramGlslEs31Extended:
            return level == 4 || gl.hasES31Compatibility;
        case kGpuProgramGlslEs31:
            return level == 3 || level == 4 || gl.hasES31Compatibility;
        case kGpuProgramGlslEs30:
            return (level >= 2 && level <= 4) || gl.hasES3Compatibility;
        case kGpuProgramGlslEs20:
            return level >= 1 && level <= 4;
        case kGpuProgramGlslCore32:
            return level >= 6 && level <= 13;
        case kGpuProgramGlslCore41:
            return level >= 9 && level <= 13;
        case kGpuProgramGlslCore43:
            return level >= 11 && level <= 13;
        default:
            return false;
    }
}

bool IsGlslType(int type)
{
    // Relies on the GLSL types being contiguous in the enumeration, from the first to the last
    // named here.
    return type >= kGpuProgramGlslEs31Extended && type <= kGpuProgramGlslCore43;
}

bool IsMetalType(int type)
{
    return type == kGpuProgramMetalVertex || type == kGpuProgramMetalFragment;
}

bool IsKnownUnbuildableType(int type)
{
    return type == kGpuProgramUnsupported || (type >= kGpuProgramFirstForeign && type <= kGpuProgramLastForeign);
}

bool IsIfdefWhiteSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}
} // namespace

void CreateGpuProgramOutput::Init()
{
    // Only resets the pointers and frees nothing; objects the record still owns have to go through
    // Destroy.
    parameters = nullptr;
    channelBinding = nullptr;
    shaderName = nullptr;
}

ProgramParameterSet& CreateGpuProgramOutput::CreateParameters()
{
    parameters = new ProgramParameterSet();
    return *parameters;
}

VertexChannelBinding& CreateGpuProgramOutput::CreateChannelBinding()
{
    channelBinding = new VertexChannelBinding();
    return *channelBinding;
}

void CreateGpuProgramOutput::Destroy()
{
    // Deleting null is harmless, so a record whose objects were never created, or were already
    // destroyed, can pass through here. The shader name is left alone because the record does not
    // own it.
    delete parameters;
    parameters = nullptr;
    delete channelBinding;
    channelBinding = nullptr;
}

void SetGlslGpuProgramFactory(GpuProgramFactory factory)
{
    s_GlslProgramFactory = factory;
}

void SetMetalGpuProgramFactory(GpuProgramFactory factory)
{
    s_MetalProgramFactory = factory;
}

GpuProgram* CreateGpuProgram(int type, const char* source, size_t sourceSize, CreateGpuProgramOutput& output)
{
    const int renderer = RealDeviceRenderer();
    if (IsMetalType(type))
    {
        if (renderer != kGfxRendererMetal || s_MetalProgramFactory == nullptr)
            return nullptr;
        // The Metal programs report their parameters through the shader system, not the record.
        CreateGpuProgramOutput unused;
        return s_MetalProgramFactory(type, source, sourceSize, unused);
    }
    if (IsGlslType(type))
    {
        // The renderer is tested first, because the capability levels only have meaning on an
        // OpenGL renderer.
        if (!IsOpenGLRenderer(renderer) || !CanBuildGlslType(type) || s_GlslProgramFactory == nullptr)
            return nullptr;
        return s_GlslProgramFactory(type, source, sourceSize, output);
    }
    // Recognised types that cannot be built fail quietly; only a type outside the known ranges
    // reaches the warning.
    if (IsKnownUnbuildableType(type))
        return nullptr;
    RADIR_LOG_WARNING("GpuProgram creation error: shader program type is unrecognised. You might have a precompiled "
                      "shader asset from an old Radir version.");
    return nullptr;
}

bool IsGpuProgramTypeUnsupported(int type)
{
    if (IsGlslType(type))
        return !(IsOpenGLRenderer(RealDeviceRenderer()) && CanBuildGlslType(type));
    if (IsKnownUnbuildableType(type))
        return true;
    if (IsMetalType(type))
        return RealDeviceRenderer() != kGfxRendererMetal;
    // An unrecognised type is not reported as unsupported; CreateGpuProgram rejects it with a
    // warning instead. A missing factory is not considered here either.
    return false;
}

// Collects the bodies of the "#ifdef name" blocks and, if asked, the text around them. For name A,
// "x\n#ifdef A\nfoo\n#endif\ny" gives "\nfoo\n" and leaves "x\ny" in rest. The view reads the text
// throughout, so rest must not be the same string.
CoreString ExtractIfdefBlocks(const char* name, const CoreString& text, CoreString* rest)
{
    CoreString pattern("#ifdef ");
    pattern.append(name);
    const std::string_view view(text);
    if (rest != nullptr)
        rest->clear();
    CoreString result;
    size_t resume = 0;
    size_t previousClose = CoreString::npos;
    while (true)
    {
        size_t patternAt = view.find(pattern, resume);
        if (patternAt == std::string_view::npos)
            break;
        size_t start = patternAt + pattern.size();
        // A match that runs on into a longer name is no match.
        while (start >= view.size() || !IsIfdefWhiteSpace(view[start]))
        {
            // Searching for A skips "#ifdef AB", because white space must follow the name. A name
            // at the very end of the text is no match either.
            patternAt = view.find(pattern, start);
            if (patternAt == std::string_view::npos)
                break;
            start = patternAt + pattern.size();
        }
        // The break above leaves only the inner loop, so the end of the search is tested again
        // here.
        if (patternAt == std::string_view::npos)
            break;

        int depth = 1;
        size_t scan = start;
        size_t close = std::string_view::npos;
        while (depth > 0)
        {
            // "#if" also matches "#ifdef" and "#ifndef", but never "#endif", so whichever comes
            // first raises or lowers the depth. The block closes at the "#endif" that brings it to
            // 0.
            const size_t endif = view.find("#endif", scan);
            if (endif == std::string_view::npos)
                break;
            const size_t nestedIf = view.find("#if", scan);
            if (nestedIf != std::string_view::npos && nestedIf < endif)
            {
                ++depth;
                scan = nestedIf + 1;
            }
            else
            {
                --depth;
                scan = endif + 1;
                close = endif;
            }
        }
        // A block without its closing line ends the extraction. Blocks found earlier are kept, and
        // the unclosed text stays in rest.
        if (depth > 0)
            break;

        result.append(view.data() + start, close - start);
        if (rest != nullptr)
        {
            // One character after each extracted "#endif" (its line end) is dropped with it.
            const size_t from = previousClose == CoreString::npos ? 0 : previousClose + 7;
            // When the next block follows "#endif" directly, the start lies one past the match,
            // and the unsigned length would wrap without this test.
            if (from < patternAt)
                rest->append(view.data() + from, patternAt - from);
        }
        previousClose = close;
        resume = close + 1;
    }
    if (rest != nullptr)
    {
        // An extracted block holds at least the white space after the name, so an empty result
        // means no block was found. This also keeps the sums below from using an unset close
        // position.
        if (result.empty())
            *rest = text;
        else if (previousClose + 7 < view.size())
            rest->append(view.data() + previousClose + 7, view.size() - (previousClose + 7));
    }
    return result;
}

bool IsUniformArray(const char* name, size_t nameLength, int arraySize, bool* endsWithIndexZero)
{
    // At least one character must precede "[0]", and the length is explicit, so no terminator is
    // needed. "lights[0]" counts as an array even with size 1; "lights" with size 4 does too, but
    // its flag is false.
    const bool endsWith = nameLength >= 4 && std::memcmp(name + nameLength - 3, "[0]", 3) == 0;
    if (endsWithIndexZero != nullptr)
        *endsWithIndexZero = endsWith;
    return endsWith || arraySize > 1;
}
