/*
 * Applies a shader pass to the graphics device and supplies the built-in values shaders read.
 * ApplyPass sends grab passes to a screen copy and other passes to ApplyNormalPass, which chooses
 * a program for each stage, hands over the parameter values and then sets the blend, depth, raster
 * and stencil states. Programs and value streams can be reused through PreparedPassValues. The
 * lookup functions resolve a property from the material sheet, the context's sheet and the
 * device's built-in block. Grab textures are shared state that lasts until ReleaseGrabTextures.
 */
#include "Runtime/Materials/PassApplication.h"

#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/GfxThreadableDevice.h"
#include "Runtime/Device/Programs/GpuProgram.h"
#include "Runtime/Device/Programs/ProgramParameterSet.h"
#include "Runtime/Device/Programs/ShaderPropertyLookup.h"
#include "Runtime/Materials/PreparedPassValues.h"
#include "Runtime/Materials/Shader.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/ShaderDef/Pass.h"
#include "Runtime/ShaderDef/Program.h"
#include "Runtime/ShaderDef/RuntimeShader.h"
#include "Runtime/ShaderDef/SubProgram.h"
#include "Runtime/ShaderDef/SubShader.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/Texturing/TextureShaderInfo.h"
#include "Runtime/ShaderSystem/ShaderPassContext.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"
#include "Runtime/Texturing/BuiltinTextures.h"
#include "Runtime/Texturing/RenderBufferManager.h"
#include "Runtime/Texturing/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ShaderDef
{
namespace
{
// Bounds how often SelectSubPrograms starts over after meeting an unusable variant.
constexpr int kMaxVariantRetries = 10;
constexpr uint32_t kParameterHashSeed = 0x9747B28Cu;

// Until hooks are installed there is no current camera function, and grab passes do nothing.
PassApplicationHooks s_PassApplicationHooks;

// The grab textures of the camera being rendered.
struct NamedGrabTexture
{
    int32_t name;
    RenderTexture* texture;
};
struct GrabTextureState
{
    int32_t grabTextureName = -1;
    // Belongs to grab passes without a name of their own and is replaced by each of them.
    RenderTexture* shared = nullptr;
    // Holds at most one entry per name, so passes that use the same name share one copy.
    dynamic_array<NamedGrabTexture> named = dynamic_array<NamedGrabTexture>(kMemShader);
};

GrabTextureState& GrabTextures()
{
    static GrabTextureState state;
    // The value -1 means that the name has no id yet, so it is looked up on first use only.
    if (state.grabTextureName == -1)
        FastPropertyName::Init(state.grabTextureName, "_GrabTexture");
    return state;
}

// Parameter values of a pass handed to a threaded device; reused, so drawing does not allocate.
dynamic_array<uint8_t>& PassValueScratch()
{
    static dynamic_array<uint8_t> scratch(kMemGfxDevice);
    return scratch;
}

const BuiltinShaderParams* DeviceBuiltinBlock()
{
    const GfxDevice* device = GetGfxDevice();
    return device != nullptr ? &device->GetBuiltinParams() : nullptr;
}

// Packs the origin into one number, source in the high 32 bits and position in the low: source 2,
// position 5 gives 0x0000000200000005. Going through uint32_t keeps a negative position from
// spreading its sign bits over the source.
int64_t SourceCodeOf(const ShaderPropertyOrigin& origin)
{
    return int64_t(uint64_t(uint32_t(origin.source)) << 32 | uint64_t(uint32_t(origin.position)));
}

// Takes the pointer by reference and clears it, even when the pool is already gone, so a second
// call does nothing.
void ReturnToPool(RenderTexture*& texture)
{
    if (texture == nullptr)
        return;
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseTempBuffer(texture);
    texture = nullptr;
}

RenderTexture* TakeGrabTexture(int width, int height, bool hdr)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    RenderTexture* texture = pool->GetTempBuffer(width, height, 2, hdr ? 9 : 7, 0, RenderBufferManager::kReadWriteDefault, 1);
    if (texture != nullptr)
        texture->SetName("GrabPass Temp");
    return texture;
}

void ApplyGrabPass(Pass& pass, ShaderPassContext& context)
{
    GrabPassCamera camera;
    if (s_PassApplicationHooks.currentCamera == nullptr || !s_PassApplicationHooks.currentCamera(camera))
        return;
    int width = 0;
    int height = 0;
    // The copy has the size of the active render texture. Without one it uses the camera's pixel
    // rectangle, rounded to the nearest integer: 639.6 becomes 640.
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
    }
    else
    {
        width = int(camera.pixelRect.width + 0.5f);
        height = int(camera.pixelRect.height + 0.5f);
    }

    GrabTextureState& grabs = GrabTextures();
    RenderTexture* texture = nullptr;
    bool copy = false;
    int32_t propertyName = pass.GetGrabTextureName();
    if (propertyName == -1)
    {
        // The earlier copy goes back before a new one is requested, so unnamed grabs hold one
        // texture at a time. Each such pass copies the screen again and sees what was drawn since.
        ReturnToPool(grabs.shared);
        grabs.shared = TakeGrabTexture(width, height, camera.hdr);
        texture = grabs.shared;
        copy = true;
        propertyName = grabs.grabTextureName;
    }
    else
    {
        // A named grab copies the screen only the first time its name is met; later passes reuse
        // that texture until ReleaseGrabTextures empties the list.
        auto found = std::find_if(grabs.named.begin(), grabs.named.end(),
            [propertyName](const NamedGrabTexture& entry) { return entry.name == propertyName; });
        if (found != grabs.named.end() && found->texture != nullptr)
            texture = found->texture;
        else
        {
            // An entry whose texture could not be made earlier in this camera tries again.
            texture = TakeGrabTexture(width, height, camera.hdr);
            if (found != grabs.named.end())
                found->texture = texture;
            else
                grabs.named.push_back(NamedGrabTexture {propertyName, texture});
            copy = true;
        }
    }
    if (texture == nullptr)
        return;
    if (copy)
    {
        const Rectf& rect = camera.targetRect;
        const int x = int(std::round(rect.x));
        const int y = int(std::round(rect.y));
        // The edges are rounded, not the size, so neighbouring rectangles meet without a gap: x =
        // 0.4 and width = 10.3 give edges 0 and 11, a width of 11, where rounding the width alone
        // would give 10.
        const int right = int(std::round(rect.x + rect.width));
        const int top = int(std::round(rect.y + rect.height));
        texture->GrabPixels(x, y, right - x, top - y);
        texture->SetVerticalFlip(false);
    }
    texture->SetFilterMode(1);
    // The texture goes into the context's sheet, which ApplyNormalPass uses as the global values,
    // so following passes can find it by name. This also happens when an existing copy is reused.
    SetTextureUnitScaleOffset(context.properties, propertyName, *texture);
}

// The error shader's first pass, each slot's first variant.
void FallBackToErrorShader(SubProgram* (&out)[6])
{
    // Cleared first, so the caller gets six empty slots, not rejected programs, when the error
    // shader cannot supply any.
    for (SubProgram*& slot : out)
        slot = nullptr;
    Shader* error = Shader::GetErrorShader();
    RuntimeShader* runtime = error != nullptr ? error->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->subShaders.empty())
        return;
    // The stored index may lie outside the list; with two subshaders, -1 becomes 0 and 5 becomes
    // 1.
    const int32_t active = std::clamp(runtime->activeSubShader, 0, int32_t(runtime->subShaders.size()) - 1);
    const SubShader& subShader = *runtime->subShaders[size_t(active)];
    if (subShader.passes.empty())
        return;
    const PassState& state = subShader.passes[0]->GetState();
    for (int slot = 0; slot < PassState::kSlotCount; ++slot)
    {
        const std::shared_ptr<Program>& program = state.GetProgram(slot);
        if (program == nullptr || program->GetSubPrograms().empty())
            continue;
        out[slot] = program->GetSubPrograms()[0];
        // ApplyNormalPass skips a slot whose GPU program is missing, so the program is made before
        // it is handed back.
        out[slot]->EnsureGpuProgram();
    }
}

} // namespace

const PassApplicationHooks& GetPassApplicationHooks()
{
    return s_PassApplicationHooks;
}

void SetPassApplicationHooks(const PassApplicationHooks& hooks)
{
    s_PassApplicationHooks = hooks;
}

// A grab pass sets no programs or render states and so has no channel binding to return.
const VertexChannelBinding* ApplyPass(Pass& pass, int32_t stateKey, const ShaderPropertySheet* material,
    ShaderPassContext& context, Shader* shader, PreparedPassValues* prepared)
{
    if (pass.GetType() == Pass::kGrab)
    {
        ApplyGrabPass(pass, context);
        return nullptr;
    }
    return ApplyNormalPass(pass.GetState(), stateKey, material, context, shader, pass, prepared);
}

// The work runs in a fixed order: choose the programs, send them with their values, then set the
// render states. Without a device the programs are still chosen and the channel binding is still
// returned.
const VertexChannelBinding* ApplyNormalPass(PassState& state, int32_t stateKey, const ShaderPropertySheet* material,
    ShaderPassContext& context, Shader* shader, Pass& pass, PreparedPassValues* prepared)
{
    GfxDevice* device = GetGfxDevice();
    SubProgram* programs[6] = {};
    // Programs kept for the same pass and keywords skip the selection, which may have to walk
    // through the variants several times.
    if (prepared == nullptr || !prepared->FindPrograms(pass, context.keywords, programs))
    {
        // A fall-back to the error shader is not kept: the shader is queued to be made again.
        if (SelectSubPrograms(shader, pass, programs, context) && prepared != nullptr)
            prepared->KeepPrograms(pass, context.keywords, programs);
    }
    const ShaderPropertySheet* global = &context.properties;
    if (device != nullptr)
    {
        if (device->IsThreadable())
        {
            dynamic_array<uint8_t>& scratch = PassValueScratch();
            auto* threadable = static_cast<GfxThreadableDevice*>(device);
            const bool vertexStageOnly = threadable->TakesVertexStageValuesOnly();
            int64_t offsets[6];
            const dynamic_array<uint8_t>* chosen = &scratch;
            if (prepared != nullptr)
                chosen = &prepared->Get(pass, programs, material, global, vertexStageOnly, scratch, offsets);
            else
            {
                // The scratch buffer is reused and still holds the bytes of the last pass that was
                // prepared in it.
                scratch.clear();
                PreparedPassValues::Prepare(programs, material, global, scratch, offsets, vertexStageOnly, nullptr);
            }
            const dynamic_array<uint8_t>& stream = *chosen;
            GpuProgram* gpuPrograms[6] = {};
            const ProgramParameterSet* parameters[6] = {};
            const uint8_t* values[6] = {};
            for (int slot = 0; slot < PassState::kSlotCount; ++slot)
            {
                // The slot stays null in all three arrays, so the device sees an empty stage
                // instead of parameters without a program.
                if (programs[slot] == nullptr || programs[slot]->GetGpuProgram() == nullptr)
                    continue;
                gpuPrograms[slot] = programs[slot]->GetGpuProgram();
                parameters[slot] = &programs[slot]->GetParameters();
                // Offsets become pointers only now that the stream is complete, since growing it
                // could have moved its memory. A negative offset leaves the stage without values.
                if (offsets[slot] >= 0)
                    values[slot] = stream.data() + offsets[slot];
            }
            threadable->SetShadersThreadable(gpuPrograms, parameters, values);
        }
        else
        {
            ShaderSubProgram* subPrograms[6];
            for (int slot = 0; slot < PassState::kSlotCount; ++slot)
                subPrograms[slot] = programs[slot];
            // This kind of device gets the two property sheets themselves instead of a prepared
            // value stream.
            device->SetShadersMainThread(subPrograms, material, global);
        }
    }
    const VertexChannelBinding* channels = programs[1] != nullptr ? &programs[1]->GetChannelBindings() : nullptr;

    int32_t key = stateKey;
    if (state.RefersToUndeclaredProperty())
    {
        // The caller's key does not cover a property the shader never declared, so the key is
        // computed from the values in force now. Its state objects must exist before the entries
        // are searched below.
        key = PassState::ComputeStateKey(state.GetReferencedProperties(), material, global);
        state.GetOrCreateStateObjects(key, material, global);
    }
    const std::vector<PassState::StateEntry>& entries = state.GetStateEntries();
    if (entries.empty() || device == nullptr)
        return channels;
    // The first entry stands in when no key matches, so the device still gets a complete set of
    // states.
    const PassState::StateEntry* entry = &entries.front();
    for (const PassState::StateEntry& candidate : entries)
        if (candidate.key == key)
        {
            entry = &candidate;
            break;
        }
    device->SetBlendState(entry->blend);
    device->SetDepthState(entry->depth);
    device->SetRasterState(entry->raster);
    int64_t source = 0;
    // An id of -1 means that the pass gives the stencil reference as a constant; otherwise it is a
    // property, looked up at each application. The conversion below drops the fraction, so 2.7
    // becomes 2.
    const float reference
        = state.stencilRef.id != -1 ? LookupFloat(material, global, state.stencilRef.id, source) : state.stencilRef.val;
    const int stencilReference = int(reference);
    // When the context does not want the pass's stencil state, only the reference value is
    // updated.
    if (context.applyStencil)
        device->SetStencilState(entry->stencil, stencilReference);
    else
        device->SetStencilRefBits(stencilReference);
    return channels;
}

// Picks a variant for each stage and starts over when one proves unusable, after marking it
// unsupported. Returns false when the slots were filled from the error shader instead; callers
// must not keep that choice, because the shader has been queued to be made again.
bool SelectSubPrograms(Shader* shader, Pass& pass, SubProgram* (&out)[6], const ShaderPassContext& context)
{
    PassState& state = pass.GetState();
    const ShaderKeywordSet requested = context.keywords;
    int retries = 0;
    bool failed = false;
    for (int slot = 0; slot < PassState::kSlotCount; ++slot)
    {
        out[slot] = nullptr;
        const std::shared_ptr<Program>& program = state.GetProgram(slot);
        if (program == nullptr)
            continue;
        ShaderKeywordSet matched;
        int32_t status = kSubProgramOk;
        out[slot] = program->GetMatchingSubProgram(requested, matched, status);
        if (status != kSubProgramUnusable)
            continue;
        out[slot] = nullptr;
        // After ten restarts an unusable slot is left empty and the loop moves on, so the search
        // ends even if the variants never work.
        if (retries >= kMaxVariantRetries)
        {
            failed = true;
            continue;
        }
        // The keywords are marked in the programs of all stages, not just the failing one, so that
        // the stages do not end up on different variants.
        for (int other = 0; other < PassState::kSlotCount; ++other)
            if (const std::shared_ptr<Program>& each = state.GetProgram(other))
            {
                each->AddUnsupportedKeys(requested);
                each->AddUnsupportedKeys(matched);
            }
        ++retries;
        // The loop's increment brings this to 0, so stages already chosen are matched again
        // against the longer unsupported lists.
        slot = -1;
    }
    bool fallBack = false;
    if (retries > 0)
    {
        // Variants are removed only after the loop, once the unsupported keys of the stages have
        // been collected. Removal can leave the pass unusable even though the last round
        // succeeded.
        state.CollectUnsupportedKeys();
        state.RemoveUnsupportedVariants();
        fallBack = failed || state.IsUnusable();
    }
    // A GLSL program in slot 2 with nothing in slot 1 is not used on its own; the whole pass falls
    // back.
    if (!fallBack && out[1] == nullptr && out[2] != nullptr && out[2]->GetGpuProgram() != nullptr
        && out[2]->GetGpuProgram()->stageKind == kGpuProgramStageGlsl)
        fallBack = true;
    if (!fallBack)
        return true;
    FallBackToErrorShader(out);
    // Retries mean that variants were marked and removed, so the shader is queued for a reload; a
    // fall-back without retries queues a reset.
    if (retries > 0)
        Shader::QueueForReload(shader);
    else
        Shader::QueueForReset(shader);
    return false;
}

// Hashes everything that shapes the pass's parameters: the pass itself, the keywords and the
// values its programs would receive. Two materials get the same number when all of these agree,
// even if they differ in properties the pass does not read.
int32_t ComputeParameterHash(Pass& pass, const ShaderKeywordSet& keywords, const ShaderPropertySheet* material,
    const ShaderPropertySheet* global, Shader* shader)
{
    (void)shader;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    const Pass* identity = &pass;
    buffer.resize_uninitialized(sizeof(identity) + sizeof(keywords));
    // The address stands for the pass, so the hash has meaning only within one run and while the
    // pass exists.
    std::memcpy(buffer.data(), &identity, sizeof(identity));
    std::memcpy(buffer.data() + sizeof(identity), &keywords, sizeof(keywords));
    for (int slot = 0; slot < PassState::kSlotCount; ++slot)
    {
        const std::shared_ptr<Program>& program = pass.GetState().GetProgram(slot);
        if (program == nullptr)
            continue;
        ShaderKeywordSet matched;
        int32_t status = kSubProgramOk;
        SubProgram* subProgram = program->GetMatchingSubProgram(keywords, matched, status);
        // Stages without a usable variant add nothing, and no retry or fall-back is started here.
        if (subProgram != nullptr && status == kSubProgramOk)
            subProgram->GetParameters().PrepareValues(material, global, buffer, 0, nullptr, nullptr);
    }
    return int32_t(MurmurHash2A(buffer.data(), buffer.size(), kParameterHashSeed));
}

// Ends the sharing of named grabs: with the list empty, the next pass using a name copies the
// screen again.
void ReleaseGrabTextures()
{
    GrabTextureState& grabs = GrabTextures();
    ReturnToPool(grabs.shared);
    for (NamedGrabTexture& entry : grabs.named)
        ReturnToPool(entry.texture);
    grabs.named.clear();
}

// This and the lookups below differ only in the type they read. Besides the value they report
// where it was found, packed by SourceCodeOf into one number that callers can compare.
float LookupFloat(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id, int64_t& source)
{
    ShaderPropertyOrigin origin;
    const float value = ShaderPropertyLookup(material, global, DeviceBuiltinBlock()).Float(id, origin);
    source = SourceCodeOf(origin);
    return value;
}

Vector4f LookupVector(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id, int64_t& source)
{
    ShaderPropertyOrigin origin;
    const Vector4f value = ShaderPropertyLookup(material, global, DeviceBuiltinBlock()).Vector(id, origin);
    source = SourceCodeOf(origin);
    return value;
}

Matrix4x4f LookupMatrix(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id, int64_t& source)
{
    ShaderPropertyOrigin origin;
    const Matrix4x4f value = ShaderPropertyLookup(material, global, DeviceBuiltinBlock()).Matrix(id, origin);
    source = SourceCodeOf(origin);
    return value;
}

int32_t LookupTexture(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id, int dimension,
    int64_t& source)
{
    ShaderPropertyOrigin origin;
    const int32_t value = ShaderPropertyLookup(material, global, DeviceBuiltinBlock()).Texture(id, dimension, origin);
    source = SourceCodeOf(origin);
    return value;
}

int32_t LookupBuffer(const ShaderPropertySheet* material, const ShaderPropertySheet* global, int32_t id, int64_t& source)
{
    ShaderPropertyOrigin origin;
    const int32_t value = ShaderPropertyLookup(material, global, DeviceBuiltinBlock()).Buffer(id, origin);
    source = SourceCodeOf(origin);
    return value;
}

ResolvedTextureBinding ResolveTextureBinding(const TexEnvData& slot, int32_t textureUnit, int32_t samplerUnit)
{
    // A texture id of 0 means that nothing is bound, so the default texture of the same dimension
    // takes its place and the shader still has something to sample.
    const int32_t textureID = slot.textureID != 0 ? slot.textureID : GetDefaultTextureIDForDimension(slot.dimension);
    return ResolvedTextureBinding {textureUnit, samplerUnit, textureID};
}

// A negative time means the time manager's current time; a time of 0 or more is used as given,
// while the frame durations still come from the manager.
void SetBuiltinTimeValues(float time)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    float t = time;
    float dt = 0.0f;
    float smoothDt = 0.0f;
    if (const TimeManager* timeManager = GetTimeManagerPtr())
    {
        if (t < 0.0f)
            t = float(timeManager->GetCurTime());
        dt = timeManager->GetDeltaTime();
        smoothDt = timeManager->GetSmoothDeltaTime();
    }
    else if (t < 0.0f)
        t = 0.0f;
    // The limits keep the reciprocals below finite, between 5 and 200. Without a time manager the
    // duration is 0, which becomes 0.005 and a reciprocal of 200.
    dt = std::clamp(dt, 0.005f, 0.2f);
    smoothDt = std::clamp(smoothDt, 0.005f, 0.2f);
    const bool linear = GetActiveColorSpace() == 1;
    const float pi = std::numbers::pi_v<float>;
    const float dielectric = linear ? 0.04f : 0.2209163f;
    // The time vectors hold multiples of one time so that shaders need not compute them: t = 20
    // gives _Time = (1, 20, 40, 60). _PiTime wraps each multiple at pi, so t = 4 gives about 0.858
    // in its first component.
    const struct
    {
        const char* name;
        Vector4f value;
    } values[] = {
        {"_Time", Vector4f(t / 20.0f, t, 2.0f * t, 3.0f * t)},
        {"_SinTime", Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t))},
        {"_CosTime", Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t))},
        {"_PiTime", Vector4f(std::fmod(t, pi), std::fmod(2.0f * t, pi), std::fmod(3.0f * t, pi), std::fmod(4.0f * t, pi))},
        {"radir_DeltaTime", Vector4f(dt, 1.0f / dt, smoothDt, 1.0f / smoothDt)},
        {"radir_ColorSpaceGrey",
            linear ? Vector4f(0.21404114f, 0.21404114f, 0.21404114f, 0.5f) : Vector4f(0.5f, 0.5f, 0.5f, 0.5f)},
        {"radir_ColorSpaceDouble", linear ? Vector4f(4.594794f, 4.594794f, 4.594794f, 2.0f) : Vector4f(2, 2, 2, 2)},
        {"radir_ColorSpaceDielectricSpec", Vector4f(dielectric, dielectric, dielectric, 1.0f - dielectric)},
        {"radir_ColorSpaceLuminance",
            linear ? Vector4f(0.0396819f, 0.4580218f, 0.0060965f, 1.0f) : Vector4f(0.22f, 0.707f, 0.071f, 0.0f)},
    };
    BuiltinShaderParams& builtins = device->GetBuiltinParams();
    for (const auto& [name, value] : values)
    {
        int index = -1;
        // A name the built-in block does not know is skipped, since there is no index to write to.
        if (FindBuiltinVector(name, index))
            builtins.vectors[index] = value;
    }
}
} // namespace ShaderDef
