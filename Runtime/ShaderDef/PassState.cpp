/*
 * Turns a pass's render settings, constants or float properties, into clamped device state cached
 * per key. Resolve reads the settings through ResolveValue, and GetOrCreateStateObjects stores the
 * outcome with the device objects made from the descriptor functions. CollectReferencedProperties
 * finds the property ids the settings depend on, and ComputeStateKey hashes the values of such ids
 * into a key. On the program side, AttachProgram and CollectUnsupportedKeys fill one list of
 * unsupported keyword sets, which RemoveUnsupportedVariants then drops from every slot. Once
 * m_Unusable is set, nothing clears it.
 */
#include "Runtime/ShaderDef/PassState.h"

#include "Runtime/Device/DeviceStateDescs.h"
#include "Runtime/Device/GfxDevice.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Programs/ShaderPropertyLookup.h"

#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/GraphicsCaps.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <algorithm>
#include <cmath>

namespace ShaderDef
{
namespace
{
// Truncates like a cast, then clamps; NaN gives the low end.
int32_t PassClamp(float value, int32_t low, int32_t high)
{
    // Written as a negated comparison because NaN fails every comparison and so lands here, before
    // the cast.
    if (!(value > float(low)))
        return low;
    // Must precede the cast: float(INT32_MAX) rounds up to 2147483648, so anything too large for
    // int32 returns here instead of overflowing. With the range 0 to 10, 10.7 gives 10 and 2.9
    // goes on to be cut to 2.
    if (value >= float(high))
        return high;
    return std::clamp(int32_t(value), low, high);
}

int32_t PassTruncate(float value)
{
    return PassClamp(value, INT32_MIN, INT32_MAX);
}

// True only for ids a property sheet can supply: -1 marks a constant, and built-in ids are left
// out.
bool IsPlainPropertyReference(const FloatValue& value)
{
    return value.id != -1 && !FastPropertyName::IsBuiltin(value.id);
}
} // namespace

// A group explicitly written with the default numbers (compare 8, the rest 0) counts as unset too,
// so it does not enable the stencil.
bool PassState::StencilGroup::IsUnset() const
{
    return compare == FloatValue::Constant(8) && pass == FloatValue::Constant(0) && fail == FloatValue::Constant(0)
        && zFail == FloatValue::Constant(0);
}

float PassState::ResolveValue(const FloatValue& value, const ShaderPropertySheet* material, const ShaderPropertySheet* global)
{
    // Constants return before the device or either sheet is touched, so null sheets don't matter
    // for them.
    if (value.id == -1)
        return value.val;
    // The same sources pass application reads, so the state matches what the programs see.
    const GfxDevice* device = GetGfxDevice();
    ShaderPropertyOrigin origin;
    return ShaderPropertyLookup(material, global, device != nullptr ? &device->GetBuiltinParams() : nullptr)
        .Float(value.id, origin);
}

ResolvedPassState PassState::Resolve(const ShaderPropertySheet* material, const ShaderPropertySheet* global) const
{
    // Reads every setting except stencilRef, which has no field in the resolved state.
    auto get = [&](const FloatValue& value) { return ResolveValue(value, material, global); };
    ResolvedPassState out;
    out.srcBlend = uint8_t(PassClamp(get(srcBlend), 0, 10));
    out.destBlend = uint8_t(PassClamp(get(destBlend), 0, 10));
    out.srcBlendAlpha = uint8_t(PassClamp(get(srcBlendAlpha), 0, 10));
    out.destBlendAlpha = uint8_t(PassClamp(get(destBlendAlpha), 0, 10));
    out.blendOp = uint8_t(PassClamp(get(blendOp), 0, 35));
    out.blendOpAlpha = uint8_t(PassClamp(get(blendOpAlpha), 0, 35));
    out.colorMask = PassClamp(get(colorMask), 0, 15);
    out.alphaToMask = get(alphaToMask) != 0.0f;
    out.depthWrite = get(depthWrite) != 0.0f;
    out.depthCompare = uint8_t(PassClamp(get(depthCompare), 0, 8));
    out.cull = uint8_t(PassClamp(get(cull), 0, 2));
    out.depthBias = PassTruncate(get(depthBias));
    out.slopeScaledDepthBias = get(slopeScaledDepthBias);
    // The masks keep their low eight bits instead of being clamped: 256 becomes 0 and -1 becomes
    // 255.
    out.stencilReadMask = uint8_t(PassTruncate(get(stencilReadMask)));
    out.stencilWriteMask = uint8_t(PassTruncate(get(stencilWriteMask)));

    // An unset group leaves the face at its defaults; one set group is enough to enable the
    // stencil for the whole state.
    auto face = [&](const StencilGroup& group, ResolvedPassState::StencilFace& target) {
        if (group.IsUnset())
            return;
        target.compare = uint8_t(PassClamp(get(group.compare), 0, 8));
        target.pass = uint8_t(PassClamp(get(group.pass), 0, 7));
        target.fail = uint8_t(PassClamp(get(group.fail), 0, 7));
        target.zFail = uint8_t(PassClamp(get(group.zFail), 0, 7));
        out.stencilEnabled = true;
    };
    const StencilGroup& both = stencil[kStencilBoth];
    // Without a shared group, each face uses its own. Otherwise the shared group covers both faces
    // at cull 0, while cull 1 takes the front from the front group and cull 2 takes the back from
    // the back group. This tests the clamped out.cull, so cull must be resolved first.
    if (both.IsUnset())
    {
        face(stencil[kStencilFront], out.stencilFront);
        face(stencil[kStencilBack], out.stencilBack);
    }
    else
    {
        face(out.cull == 1 ? stencil[kStencilFront] : both, out.stencilFront);
        face(out.cull < 2 ? both : stencil[kStencilBack], out.stencilBack);
    }
    return out;
}

// An out-of-range slot is ignored, but a null program or one with no variant left makes the whole
// pass unusable, whatever its other slots hold.
void PassState::AttachProgram(int slot, std::shared_ptr<Program> program)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    if (program == nullptr || !program->HasSubPrograms())
    {
        m_Unusable = true;
        return;
    }
    // The keys and the shadow flag must be handled before the move below, which leaves `program`
    // null.
    const auto& keys = program->GetUnsupportedKeys();
    m_UnsupportedKeys.insert(m_UnsupportedKeys.end(), keys.begin(), keys.end());
    program->UpdateShadowKeywordUse();
    m_Programs[slot] = std::move(program);
}

// A keyword set that failed in one program is removed from all of them, so no slot keeps a variant
// another slot has lost. One program left without variants makes the pass unusable.
void PassState::RemoveUnsupportedVariants()
{
    if (m_UnsupportedKeys.empty())
        return;
    for (const auto& program : m_Programs)
    {
        if (program == nullptr)
            continue;
        program->RemoveVariants(m_UnsupportedKeys);
        if (program->GetSubPrograms().empty())
            m_Unusable = true;
    }
}

void PassState::CollectUnsupportedKeys()
{
    for (const auto& program : m_Programs)
    {
        if (program == nullptr)
            continue;
        // Skips sets already listed, since AttachProgram may have added the same ones and this can
        // run repeatedly.
        for (const ShaderKeywordSet& keys : program->GetUnsupportedKeys())
            if (std::find(m_UnsupportedKeys.begin(), m_UnsupportedKeys.end(), keys) == m_UnsupportedKeys.end())
                m_UnsupportedKeys.push_back(keys);
    }
}

// Rebuilds the pass's own list and flag on each call, but only appends to `shaderProperties`, so
// calling it for several passes with one vector gathers their union without duplicates.
void PassState::CollectReferencedProperties(const ShaderPropertySheet* defaults, std::vector<int32_t>& shaderProperties)
{
    m_ReferencedProperties.clear();
    m_RefersToUndeclaredProperty = false;
    // Has to name every setting Resolve reads: a property missing here would not be reported, and
    // a key built from the reported ids would stay the same when its value changed. stencilRef is
    // absent because Resolve does not use it.
    const FloatValue* values[] = {&srcBlend, &destBlend, &srcBlendAlpha, &destBlendAlpha, &colorMask, &alphaToMask,
        &blendOp, &blendOpAlpha, &depthWrite, &depthCompare, &cull, &depthBias, &slopeScaledDepthBias, &stencilReadMask,
        &stencilWriteMask, &stencil[0].compare, &stencil[0].pass, &stencil[0].fail, &stencil[0].zFail, &stencil[1].compare,
        &stencil[1].pass, &stencil[1].fail, &stencil[1].zFail, &stencil[2].compare, &stencil[2].pass, &stencil[2].fail,
        &stencil[2].zFail};
    for (const FloatValue* value : values)
    {
        if (!IsPlainPropertyReference(*value))
            continue;
        if (std::find(m_ReferencedProperties.begin(), m_ReferencedProperties.end(), value->id) != m_ReferencedProperties.end())
            continue;
        m_ReferencedProperties.push_back(value->id);
        // Without a defaults sheet, each referenced property counts as undeclared.
        if (defaults == nullptr || defaults->FindFloat(value->id) < 0)
            m_RefersToUndeclaredProperty = true;
    }
    for (int32_t id : m_ReferencedProperties)
        if (std::find(shaderProperties.begin(), shaderProperties.end(), id) == shaderProperties.end())
            shaderProperties.push_back(id);
}

// The hash covers the raw float bytes in the order of `ids`, so keys compare only when made from
// the same list in the same order. Equal numbers with different bytes, such as 0.0 and -0.0, give
// different keys. An empty list always gives 0, so a pass without properties needs one entry.
int32_t PassState::ComputeStateKey(std::span<const int32_t> ids, const ShaderPropertySheet* material, const ShaderPropertySheet* global)
{
    if (ids.empty())
        return 0;
    std::vector<float> values;
    values.reserve(ids.size());
    for (int32_t id : ids)
        values.push_back(ResolveValue(FloatValue{0.0f, id}, material, global));
    return int32_t(MurmurHash2A(values.data(), values.size() * sizeof(float), 0x9747B28Cu));
}

// A hit is decided by the key alone and the sheets are not read, so the key must describe the
// values in those sheets. The returned reference points into a vector and may dangle once a later
// call adds an entry.
const PassState::StateEntry& PassState::GetOrCreateStateObjects(int32_t key, const ShaderPropertySheet* material, const ShaderPropertySheet* global)
{
    for (const StateEntry& entry : m_StateObjects)
        if (entry.key == key)
            return entry;
    StateEntry& entry = m_StateObjects.emplace_back();
    entry.key = key;
    entry.state = Resolve(material, global);
    if (GfxDevice* device = GetGfxDevice())
    {
        entry.blend = device->CreateBlendState(MakeBlendDesc(entry.state));
        entry.depth = device->CreateDepthState(MakeDepthDesc(entry.state));
        entry.raster = device->CreateRasterState(MakeRasterDesc(entry.state));
        entry.stencil = device->CreateStencilState(MakeStencilDesc(entry.state));
    }
    return entry;
}

// Copies numbers without checking them, as do the other descriptor functions; they rely on Resolve
// having brought them into range.
BlendStateDesc PassState::MakeBlendDesc(const ResolvedPassState& state)
{
    BlendStateDesc desc;
    desc.writeMask = uint32_t(state.colorMask);
    desc.sourceColor = state.srcBlend;
    desc.destinationColor = state.destBlend;
    desc.sourceAlpha = state.srcBlendAlpha;
    desc.destinationAlpha = state.destBlendAlpha;
    desc.colorOperation = state.blendOp;
    desc.alphaOperation = state.blendOpAlpha;
    desc.alphaToCoverage = state.alphaToMask ? 1 : 0;
    return desc;
}

DepthStateDesc PassState::MakeDepthDesc(const ResolvedPassState& state)
{
    DepthStateDesc desc;
    desc.depthWrite = state.depthWrite ? 1 : 0;
    desc.depthFunction = state.depthCompare;
    return desc;
}

RasterStateDesc PassState::MakeRasterDesc(const ResolvedPassState& state)
{
    RasterStateDesc desc;
    desc.cullMode = state.cull;
    desc.depthBias = state.depthBias;
    desc.slopeDepthBias = state.slopeScaledDepthBias;
    return desc;
}

StencilStateDesc PassState::MakeStencilDesc(const ResolvedPassState& state)
{
    StencilStateDesc desc;
    desc.enabled = state.stencilEnabled ? 1 : 0;
    desc.readMask = state.stencilReadMask;
    desc.writeMask = state.stencilWriteMask;
    desc.frontCompare = state.stencilFront.compare;
    desc.frontPass = state.stencilFront.pass;
    desc.frontFail = state.stencilFront.fail;
    desc.frontDepthFail = state.stencilFront.zFail;
    desc.backCompare = state.stencilBack.compare;
    desc.backPass = state.stencilBack.pass;
    desc.backFail = state.stencilBack.fail;
    desc.backDepthFail = state.stencilBack.zFail;
    return desc;
}

// Before any state is created there are no blend values to test, so only m_Unusable counts.
// Afterwards the first cached entry alone is checked, and only its blend settings.
bool PassState::IsStateSupported() const
{
    if (m_Unusable)
        return false;
    if (m_StateObjects.empty())
        return true;
    const ResolvedPassState& s = m_StateObjects.front().state;
    return GetGraphicsCaps().IsBlendStateSupported(s.srcBlend, s.destBlend, s.srcBlendAlpha, s.destBlendAlpha, s.blendOp, s.blendOpAlpha);
}

// Reads the flag each program last computed in UpdateShadowKeywordUse, which AttachProgram runs;
// removing variants does not refresh it.
bool PassState::UsesShadowKeywords() const
{
    return std::any_of(m_Programs.begin(), m_Programs.end(), [](const auto& p) { return p != nullptr && p->UsesShadowKeywords(); });
}
} // namespace ShaderDef
