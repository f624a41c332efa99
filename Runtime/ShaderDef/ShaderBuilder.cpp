/*
 * Turns a parsed shader description into the runtime objects used for rendering.
 * BuildRuntimeShader works downwards through property defaults, subshaders, passes, programs and
 * variants. A null result at a lower level makes the level above leave the item out or, for a
 * use-pass that adds nothing, give up the subshader. A pass owns one property-id list, which is
 * handed by reference through state conversion and program loading so that names met at the bottom
 * gather in it. Fallback and dependencies are resolved last, with the finder from the build
 * context. Problems go to the error list or, for binary program data, to the log.
 */
#include "Runtime/ShaderDef/ShaderBuilder.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/ShaderParser.h"
#include "Runtime/ShaderDef/SubProgram.h"
#include "Runtime/ShaderDef/SubProgramRecord.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/ShaderSystem/ShaderTags.h"

#include <algorithm>

namespace ShaderDef
{
namespace
{
// Maps a name to its id through FastPropertyName. The id starts at -1, the value that
// BuilderConvert and AddPassPropertyId read as "no property".
int32_t BuilderPropertyId(const std::string& name)
{
    int32_t id = -1;
    FastPropertyName::Init(id, name.c_str());
    return id;
}

// Keeps the pass's property-id list sorted and free of repeats.
void AddPassPropertyId(std::vector<int32_t>& ids, int32_t id)
{
    // A constant carries id -1 and has no name to record. Built-in ids are filtered here too, so
    // callers pass ids on unchecked.
    if (id == -1 || FastPropertyName::IsBuiltin(id))
        return;
    // The search relies on the list being sorted already. With ids {3, 8}, adding 5 finds 8 and
    // inserts before it, giving {3, 5, 8}; adding 8 finds itself and changes nothing. An id above
    // the last one yields end(), which must be tested before the dereference.
    auto it = std::lower_bound(ids.begin(), ids.end(), id);
    if (it == ids.end() || *it != id)
        ids.insert(it, id);
}

// A property reference keeps only its id; constants stay as they are.
FloatValue BuilderConvert(const FloatValue& value)
{
    // The literal is zeroed whenever an id is present, so a leftover number can't travel with a
    // reference: {2, -1} stays as it is, {2, 40} becomes {0, 40}.
    return value.id == -1 ? value : FloatValue {0.0f, value.id};
}

// The format must contain "%s": its position is passed straight to replace, which throws when the
// search found nothing.
void LogBinaryProgramProblem(const char* format, const ShaderBuildContext& context)
{
    // The name left by the latest parse comes first. The context's name is used when there is
    // none, and here just for a build that has a shader object.
    std::string name = !GetCurrentShaderName().empty()           ? GetCurrentShaderName()
        : context.hasShaderObject && !context.shaderName.empty() ? context.shaderName
                                                                 : std::string("<unknown shader>");
    std::string message = format;
    message.replace(message.find("%s"), 2, name);
    WriteLogEntry(message.c_str(), 0, __FILE_NAME__, __LINE__, 512, context.hasShaderObject ? context.instanceID : 0);
}
} // namespace

bool SplitUsePassName(const std::string& text, std::string& shader, std::string& pass)
{
    // Shader names may contain slashes themselves, hence the last one: "Custom/Water/BASE" gives
    // "Custom/Water" and "BASE". "/BASE" is refused because its shader part would be empty, while
    // "Water/" passes with an empty pass part. On failure neither output is touched.
    size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return false;
    shader = text.substr(0, slash);
    pass = text.substr(slash + 1);
    return true;
}

// The result is non-null even when parts could not be built: a problem is reported where it is
// found and the part concerned is left out.
std::unique_ptr<RuntimeShader> BuildRuntimeShader(
    const ParserShader& parsed, ShaderErrorList& errors, const ShaderBuildContext& context)
{
    auto shader = std::make_unique<RuntimeShader>();
    // Naming itself is recorded as a warning, not an error, and fallbackName stays empty, so
    // ResolveFallback is not given the shader's own name to look up.
    if (!parsed.fallbackName.empty())
    {
        // Byte-for-byte: a name differing only in letter case is another shader.
        if (parsed.fallbackName == parsed.name)
            errors.Add("can't fallback to the same shader name '" + parsed.name + "'", 0, true);
        else
            shader->fallbackName = parsed.fallbackName;
    }
    shader->customEditorName = parsed.customEditorName;
    shader->dependencies = parsed.dependencies;

    ShaderPropertySheet& defaults = *shader->defaultProperties;
    for (const ParserProperty& property : parsed.properties)
    {
        int32_t id = BuilderPropertyId(property.name);
        bool gamma = (property.flags & ParserProperty::kGamma) != 0;
        const auto& d = property.defaultValue;
        switch (property.type)
        {
        // A range keeps its limits in d[1] and d[2]; the sheet takes just the default in d[0], as
        // for a plain float.
        case ParserProperty::kFloat:
        case ParserProperty::kRange:
            defaults.SetFloat(id, gamma, d[0]);
            break;
        // Colors pass true whatever their flags say, while floats and vectors follow their own
        // kGamma flag.
        case ParserProperty::kColor:
            defaults.SetVector(id, Vector4f(d[0], d[1], d[2], d[3]), true);
            break;
        case ParserProperty::kVector:
            defaults.SetVector(id, Vector4f(d[0], d[1], d[2], d[3]), gamma);
            break;
        case ParserProperty::kTexture:
        {
            ShaderTexturePropertyDecl declaration;
            declaration.declaredDimension = property.defaultTextureDimension;
            declaration.defaultTextureName = BuilderPropertyId(property.defaultTextureName);
            // A second texture property with the same name is passed over, so the first
            // declaration stands.
            if (defaults.FindTexture(id) < 0)
                defaults.AddTextureProperty(id, &declaration);
            break;
        }
        default:
            break;
        }
    }

    shader->subShaders.reserve(parsed.subShaders.size());
    // Null subshaders are left out, so the runtime list can be shorter than the parsed one and an
    // index into one need not fit the other.
    for (const ParserSubShader& parsedSubShader : parsed.subShaders)
        if (auto subShader = BuildSubShader(parsedSubShader, errors, context))
            shader->subShaders.push_back(std::move(subShader));

    const std::string& name = parsed.name;
    // Without a finder in the context, one that returns a default FoundShader takes its place, so
    // the two resolve calls need no check of their own.
    RuntimeShader::ShaderFinder find
        = context.findShader ? context.findShader : [](const std::string&) { return RuntimeShader::FoundShader(); };
    shader->ResolveFallback(name, find);
    shader->ResolveDependencies(name, find);
    return shader;
}

std::unique_ptr<SubShader> BuildSubShader(
    const ParserSubShader& parsed, ShaderErrorList& errors, const ShaderBuildContext& context)
{
    auto subShader = std::make_unique<SubShader>();
    subShader->passes.reserve(parsed.passes.size());
    for (const auto& parsedPass : parsed.passes)
    {
        switch (parsedPass->kind)
        {
        case ParserBasePass::kNormal:
            // A null normal pass is simply left out; unlike a use-pass that adds nothing, it
            // doesn't cost the subshader its other passes.
            if (Pass* pass = BuildNormalPass(static_cast<const ParserPass&>(*parsedPass), context))
                subShader->AddPass(pass);
            break;
        case ParserBasePass::kGrabPass:
            subShader->AddPass(BuildGrabPass(static_cast<const ParserGrabPass&>(*parsedPass)));
            break;
        case ParserBasePass::kUsePass:
        {
            const std::string& text = static_cast<const ParserUsePass&>(*parsedPass).passName;
            std::string shaderPart, passPart;
            // Success is judged by whether this count grows. A malformed text, a missing finder,
            // an unknown shader, a shader without subshaders and a pass name that adds nothing all
            // leave it unchanged, and so end in the same null return.
            size_t before = subShader->passes.size();
            if (!SplitUsePassName(text, shaderPart, passPart))
                errors.Add("UsePass: unable to separate shader/passname part in '" + text + "'", -1, false);
            else if (context.findShader)
            {
                // Passes are taken from the found shader's first subshader; its later ones are not
                // searched.
                RuntimeShader::FoundShader found = context.findShader(shaderPart);
                if (found.runtime != nullptr && !found.runtime->subShaders.empty())
                    subShader->AddPassesNamed(found.runtime->subShaders.front()->passes, passPart);
            }
            // A use-pass that finds nothing drops its whole subshader.
            if (subShader->passes.size() == before)
                return nullptr;
            break;
        }
        }
    }
    subShader->tags = parsed.tags;
    subShader->lod = parsed.lod;
    return subShader;
}

Pass* BuildNormalPass(const ParserPass& parsed, const ShaderBuildContext& context)
{
    // The deferred test comes before the allocation, so the early return has nothing to release.
    auto lightMode = parsed.state.tags.find(kShaderTagLightMode);
    if (!GetGraphicsCaps().supportsDeferredShading && lightMode != parsed.state.tags.end()
        && lightMode->second == GetShaderTagID("Deferred"))
        return nullptr;
    Pass* pass = new Pass(Pass::kNormal);
    // A reference into the pass itself: the state conversion and the programs of the slots below
    // add to this one list.
    std::vector<int32_t>& ids = pass->GetPassPropertyIds();
    ids.clear();
    pass->GetTags() = parsed.state.tags;
    ConvertPassState(pass->GetState(), parsed.state, ids);
    // Has to follow the tag assignment above. emplace leaves an existing light mode alone, so
    // lighting supplies a default just for a pass that named none.
    if (parsed.state.lighting != 0)
        pass->GetTags().emplace(kShaderTagLightMode, kShaderTagVertex);
    pass->SetName(parsed.state.name);
    for (int slot = 0; slot < kProgramSlotCount; ++slot)
    {
        if (parsed.programs[slot] == nullptr)
            continue;
        pass->GetState().AttachProgram(
            slot, BuildProgram(*parsed.programs[slot], slot, parsed.state.gpuProgramID, ids, context));
    }
    // Placed after the loop so that the programs of every filled slot are attached when variants
    // are removed.
    pass->GetState().RemoveUnsupportedVariants();
    return pass;
}

Pass* BuildGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = new Pass(Pass::kGrab);
    pass->SetName(parsed.name);
    pass->GetTags() = parsed.tags;
    if (!parsed.textureName.empty())
        pass->SetGrabTextureName(BuilderPropertyId(parsed.textureName));
    return pass;
}

// Copies the parsed state field by field, applies the shadow-caster rule, then creates the state
// objects. Property references keep their ids, but of these only the stencil reference is added to
// passPropertyIds here.
void ConvertPassState(PassState& state, const ParserState& parsed, std::vector<int32_t>& passPropertyIds)
{
    state.cull = BuilderConvert(parsed.cull);
    // Units are the constant part of the bias and the factor is the part scaled by slope, so
    // "Offset 1, 2" gives slopeScaledDepthBias 1 and depthBias 2.
    state.depthBias = BuilderConvert(parsed.offsetUnits);
    state.slopeScaledDepthBias = BuilderConvert(parsed.offsetFactor);
    state.srcBlend = BuilderConvert(parsed.srcBlend);
    state.destBlend = BuilderConvert(parsed.destBlend);
    state.srcBlendAlpha = BuilderConvert(parsed.srcBlendAlpha);
    state.destBlendAlpha = BuilderConvert(parsed.destBlendAlpha);
    state.blendOp = BuilderConvert(parsed.blendOp);
    state.blendOpAlpha = BuilderConvert(parsed.blendOpAlpha);
    state.colorMask = BuilderConvert(parsed.colorMask);
    state.alphaToMask = BuilderConvert(parsed.alphaToMask);
    state.depthWrite = BuilderConvert(parsed.zWrite);
    state.depthCompare = BuilderConvert(parsed.zTest);
    state.stencilRef = BuilderConvert(parsed.stencilRef);
    state.stencilReadMask = BuilderConvert(parsed.stencilReadMask);
    state.stencilWriteMask = BuilderConvert(parsed.stencilWriteMask);
    // The order here fixes the indices: stencil[0] holds the shared operations, stencil[1] the
    // front ones and stencil[2] the back ones.
    const StencilOps* groups[] = {&parsed.stencilOp, &parsed.stencilOpFront, &parsed.stencilOpBack};
    for (int i = 0; i < 3; ++i)
    {
        state.stencil[i].compare = BuilderConvert(groups[i]->compare);
        state.stencil[i].pass = BuilderConvert(groups[i]->pass);
        state.stencil[i].fail = BuilderConvert(groups[i]->fail);
        state.stencil[i].zFail = BuilderConvert(groups[i]->zFail);
    }
    state.gpuProgramId = parsed.gpuProgramID;

    // Shadow casters get their bias from the shadow settings, not from a unit offset.
    auto lightMode = parsed.tags.find(kShaderTagLightMode);
    // Just the constant pair "Offset 1, 1" is cleared; "Offset 1, 2" or a property reference stays
    // as written. This has to happen before GetOrCreateStateObjects works from the state.
    if (state.slopeScaledDepthBias == FloatValue::Constant(1) && state.depthBias == FloatValue::Constant(1)
        && lightMode != parsed.tags.end() && lightMode->second == kShaderTagShadowCaster)
        state.slopeScaledDepthBias = state.depthBias = FloatValue::Constant(0);
    AddPassPropertyId(passPropertyIds, state.stencilRef.id);
    const ShaderPropertySheet& global = GetDefaultPassContext().properties;
    state.GetOrCreateStateObjects(0, &global, &global);
}

// Variants the device can't use are skipped, so the program may hold fewer entries than were
// parsed, or none.
std::shared_ptr<Program> BuildProgram(const ParserProgram& subPrograms, int32_t slot, int32_t gpuProgramId,
    std::vector<int32_t>& passPropertyIds, const ShaderBuildContext& context)
{
    auto program = std::make_shared<Program>(slot, subPrograms.size());
    program->SetGpuProgramId(gpuProgramId);
    const int32_t nativeShadows = 11;
    // The null device keeps every variant: it compiles nothing, so none can be ruled out.
    const bool keepNativeShadows = GetGraphicsCaps().supportsNativeShadowMaps || IsNullGfxDevice();
    for (size_t i = 0; i < subPrograms.size(); ++i)
    {
        const ParserSubProgram& parsed = subPrograms[i];
        if (parsed.keywords.IsEnabled(nativeShadows) && !keepNativeShadows)
            continue;
        std::unique_ptr<SubProgram> subProgram = LoadBinaryPrograms(parsed, passPropertyIds, context);
        if (subProgram == nullptr)
            continue;
        // Only the program's first variant is made at once; the others when a request first
        // chooses them, so a later variant that fails is tried in its turn instead of refused here.
        if (i == 0)
            subProgram->EnsureGpuProgram();
        program->AddSubProgram(std::move(subProgram));
    }
    return program;
}

bool CheckProgramTypeSupported(int32_t programType)
{
    return !IsGpuProgramTypeUnsupported(programType);
}

// Names go both to the parameter set, with their location, and to the pass's id list. Variants of
// one pass tend to share names, which is fine because AddPassPropertyId drops repeats.
void AddProgramParameters(ProgramParameterSet& parameters, const std::vector<ParserMatrixParam>& matrices,
    const std::vector<ParserValueParam>& values, int constantBufferIndex, std::vector<int32_t>& passPropertyIds)
{
    for (const ParserValueParam& value : values)
    {
        parameters.AddVectorParam(
            value.index, value.baseType, value.columns, value.name.c_str(), constantBufferIndex, nullptr);
        AddPassPropertyId(passPropertyIds, BuilderPropertyId(value.name));
    }
    for (const ParserMatrixParam& matrix : matrices)
    {
        parameters.AddMatrixParam(
            matrix.index, matrix.baseType, matrix.name.c_str(), matrix.rows, 4, constantBufferIndex, nullptr);
        AddPassPropertyId(passPropertyIds, BuilderPropertyId(matrix.name));
    }
}

std::unique_ptr<SubProgram> LoadBinaryPrograms(
    const ParserSubProgram& parsed, std::vector<int32_t>& passPropertyIds, const ShaderBuildContext& context)
{
    // The compact form is unpacked into a full record and fed back through this function, so both
    // forms share the set-up code below. When the entry is missing or unreadable, that is logged
    // and the build goes on with what the text itself gave.
    if (parsed.gpuProgramIndex != -1)
    {
        auto entry = FindBinaryProgramEntry(context.binaryProgramData, uint32_t(parsed.gpuProgramIndex));
        if (!entry)
            LogBinaryProgramProblem("Failed to find expected binary shader data in '%s'.", context);
        else
        {
            const uint8_t* begin = entry->data();
            // Peeking at the type first lets an entry for another device be refused without
            // unpacking it.
            const int32_t type = PeekSubProgramType(begin, begin + entry->size());
            if (type != 0 && !CheckProgramTypeSupported(type))
                return nullptr;
            if (auto record = ReadSubProgramRecord(begin, begin + entry->size()))
            {
                // Clearing the index makes the inner call skip this branch, so the recursion is
                // one level deep.
                record->gpuProgramIndex = -1;
                return LoadBinaryPrograms(*record, passPropertyIds, context);
            }
            LogBinaryProgramProblem("Failed to load GpuProgram from binary shader data in '%s'.", context);
        }
    }
    if (!CheckProgramTypeSupported(parsed.programType))
        return nullptr;

    const std::string& shaderName = !GetCurrentShaderName().empty() ? GetCurrentShaderName() : context.shaderName;
    auto subProgram = std::make_unique<SubProgram>(parsed.programType, parsed.code, passPropertyIds, shaderName);
    subProgram->keywords = parsed.keywords;
    VertexChannelBinding& binding = subProgram->GetChannelBindings();
    for (int target = 0; target < ChannelBindings::kTargetCount; ++target)
        binding.channelPerSlot[target] = int8_t(parsed.channels.source[size_t(target)]);
    binding.targetMask = parsed.channels.targetMask;
    binding.channelMask = parsed.channels.sourceMask;
    // A variant without channel bindings still gets one, channel 0 to target 0.
    if (binding.targetMask == 0)
        binding.Assign(0, 0);

    ProgramParameterSet& parameters = subProgram->GetParameters();
    // The index -1 marks parameters outside a constant buffer. Those inside follow below, with the
    // index that AddConstantBuffer returned.
    AddProgramParameters(parameters, parsed.matrixParams, parsed.valueParams, -1, passPropertyIds);
    GfxDevice* device = GetGfxDevice();
    for (const ParserConstantBuffer& buffer : parsed.constantBuffers)
    {
        // A size of 20 becomes (20 + 15) & ~15 = 32, and 32 stays 32. The parameter set and the
        // device get the same rounded size.
        const int32_t size = RoundConstantBufferSize(buffer.size);
        // Stays -1 when no binding names this buffer; with repeats the first match is used. Inside
        // the loop, "binding" is the buffer binding and hides the channel binding above.
        int32_t bindIndex = -1;
        for (const ParserBufferParam& binding : parsed.constantBufferBindings)
            if (binding.name == buffer.name)
            {
                bindIndex = binding.index;
                break;
            }
        const int index = parameters.AddConstantBuffer(buffer.name.c_str(), size, bindIndex);
        // Without a device the parameter layout is still built; just the buffer creation is left
        // out.
        if (device != nullptr)
            device->CreateConstantBuffer(parameters.GetConstantBuffers()[size_t(index)].nameId, size);
        AddProgramParameters(parameters, buffer.matrixParams, buffer.valueParams, index, passPropertyIds);
    }
    parameters.MakeReady();
    for (const ParserTextureParam& texture : parsed.textures)
    {
        parameters.AddTextureParam(texture.unit, texture.samplerUnit, texture.name.c_str(), texture.dimension, nullptr);
        AddPassPropertyId(passPropertyIds, BuilderPropertyId(texture.name));
    }
    for (const ParserBufferParam& buffer : parsed.buffers)
    {
        parameters.AddBufferParam(buffer.index, buffer.name.c_str(), nullptr, -1, -1);
        AddPassPropertyId(passPropertyIds, BuilderPropertyId(buffer.name));
    }
    return subProgram;
}
} // namespace ShaderDef
