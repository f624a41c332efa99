/*
 * Lets animation curves read and write a light's float properties. A curve first has its attribute
 * path accepted by hash, then BindValue stores the matching property index in the bound curve, and
 * GetFloatValue and SetFloatValue switch on that index for each access. The index is the only link
 * between these steps, so the enum, the path table and both switches must agree. One binding
 * object, held in a file-level pointer, serves all curves and exists between the register and
 * unregister calls.
 */
#include "Runtime/Cameras/Lights/LightPropertyBinding.h"

#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Lights/SharedLightData.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <algorithm>
#include <cstring>

namespace
{
LightPropertyBinding* gLightPropertyBinding = nullptr;

// The values index kLightBindingPaths, so both lists must keep the same order. The four colour
// channels must also stay consecutive, because SetFloatValue subtracts kLightBindColorR to get the
// channel number.
enum LightBindingProperty
{
    kLightBindColorR,
    kLightBindColorG,
    kLightBindColorB,
    kLightBindColorA,
    kLightBindCookieSize,
    kLightBindDrawHalo,
    kLightBindIntensity,
    kLightBindRange,
    kLightBindShadowStrength,
    kLightBindShadowBias,
    kLightBindShadowNormalBias,
    kLightBindSpotAngle,
};

constexpr const char* kLightBindingPaths[LightPropertyBinding::kPropertyCount] = {"m_Color.r", "m_Color.g",
    "m_Color.b", "m_Color.a", "m_CookieSize", "m_DrawHalo", "m_Intensity", "m_Range", "m_Shadows.m_Strength",
    "m_Shadows.m_Bias", "m_Shadows.m_NormalBias", "m_SpotAngle"};

// The property a hash names, or -1.
int FindLightBindingProperty(uint32_t hash)
{
    static uint32_t hashes[LightPropertyBinding::kPropertyCount];
    static bool made = false;
    // The path hashes are computed on the first lookup and kept, so later lookups only compare
    // twelve integers.
    if (!made)
    {
        for (int i = 0; i < LightPropertyBinding::kPropertyCount; ++i)
            hashes[i] = LightPropertyBinding::HashAttribute(kLightBindingPaths[i]);
        made = true;
    }
    for (int i = 0; i < LightPropertyBinding::kPropertyCount; ++i)
        if (hashes[i] == hash)
            return i;
    return -1;
}

// Null when the bound target is not a Light; the getter then answers 0 and the setter does
// nothing.
Light* BoundLight(const GenericBoundCurve& bound)
{
    return Object::DynamicCast<Light>(bound.targetObject);
}

// Reads back the index BindValue stored as a pointer value; it is never dereferenced. Index 0 is
// stored as a null pointer, so null means the red channel, not "unbound". 11 gives the spot angle,
// 12 gives -1.
int BoundProperty(const GenericBoundCurve& bound)
{
    const intptr_t property = reinterpret_cast<intptr_t>(bound.targetPtr);
    return property >= 0 && property < LightPropertyBinding::kPropertyCount ? int(property) : -1;
}
} // namespace

uint32_t LightPropertyBinding::HashAttribute(const char* attribute)
{
    // A null attribute is hashed as zero bytes, which keeps strlen away from the null pointer.
    return CRCDone(UpdateCRC32(CRCBegin(), attribute, attribute != nullptr ? std::strlen(attribute) : 0));
}

bool LightPropertyBinding::GenerateBinding(const char* attribute, bool isPPtrCurve, GenericBinding& /*binding*/) const
{
    return !isPPtrCurve && FindLightBindingProperty(HashAttribute(attribute)) >= 0;
}

int32_t LightPropertyBinding::BindValue(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const
{
    const int property = FindLightBindingProperty(binding.attribute);
    // All three checks come before `bound` is written, so a refused binding leaves it unchanged.
    if (binding.isPPtrCurve || property < 0 || Object::DynamicCast<Light>(&target) == nullptr)
        return -1;
    bound.targetPtr = reinterpret_cast<void*>(intptr_t(property));
    return property == kLightBindDrawHalo ? kAnimatableBoolValue : kAnimatableFloatValue;
}

float LightPropertyBinding::GetFloatValue(const GenericBoundCurve& bound) const
{
    const Light* light = BoundLight(bound);
    if (light == nullptr)
        return 0.0f;
    const SharedLightData& data = light->GetSharedData();
    switch (BoundProperty(bound))
    {
    case kLightBindColorR: return data.m_Color.r;
    case kLightBindColorG: return data.m_Color.g;
    case kLightBindColorB: return data.m_Color.b;
    case kLightBindColorA: return data.m_Color.a;
    case kLightBindCookieSize: return data.m_CookieSize;
    // The switch travels as a float: read as 1 or 0, and written back as true for anything but 0.
    case kLightBindDrawHalo: return data.m_DrawHalo ? 1.0f : 0.0f;
    case kLightBindIntensity: return data.m_Intensity;
    case kLightBindRange: return data.m_Range;
    case kLightBindShadowStrength: return data.m_Shadows.m_Strength;
    case kLightBindShadowBias: return data.m_Shadows.m_Bias;
    case kLightBindShadowNormalBias: return data.m_Shadows.m_NormalBias;
    case kLightBindSpotAngle: return data.m_SpotAngle;
    default: return 0.0f;
    }
}

void LightPropertyBinding::SetFloatValue(const GenericBoundCurve& bound, float value) const
{
    Light* light = BoundLight(bound);
    const int property = BoundProperty(bound);
    if (light == nullptr || property < 0)
        return;
    // Jobs may still read the current record: every write goes to a private one.
    SharedLightData& data = light->GetWritableData();
    switch (property)
    {
    case kLightBindColorR:
    case kLightBindColorG:
    case kLightBindColorB:
    case kLightBindColorA:
    {
        // The setter takes a whole colour, so the other three channels are copied from the current
        // one. For blue the channel number is 2 - 0 = 2.
        ColorRGBAf color = data.m_Color;
        color[property - kLightBindColorR] = value;
        light->SetColor(color);
        return;
    }
    case kLightBindCookieSize:
        data.m_CookieSize = value;
        // The raw value is stored first, then checked, and derived state is refreshed last so that
        // it follows the checked value.
        light->CheckConsistency();
        light->RefreshDerivedState();
        return;
    case kLightBindDrawHalo:
        // Halos are drawn from the stored flag; nothing is derived from it.
        data.m_DrawHalo = value != 0.0f;
        return;
    case kLightBindIntensity: light->SetIntensity(value); return;
    case kLightBindRange:
        // A negative range, which a curve can overshoot to, becomes 0 before anything is derived
        // from it.
        data.m_Range = std::max(value, 0.0f);
        light->RefreshDerivedState();
        return;
    case kLightBindShadowStrength: data.m_Shadows.m_Strength = value; return;
    case kLightBindShadowBias: data.m_Shadows.m_Bias = value; return;
    case kLightBindShadowNormalBias: data.m_Shadows.m_NormalBias = value; return;
    case kLightBindSpotAngle:
        data.m_SpotAngle = value;
        light->CheckConsistency();
        light->RefreshDerivedState();
        return;
    default: return;
    }
}

void RegisterLightPropertyBinding()
{
    IAnimation* animation = GetIAnimation();
    // A second call while a binding exists returns here, so the object is neither leaked nor
    // registered twice.
    if (animation == nullptr || gLightPropertyBinding != nullptr)
        return;
    gLightPropertyBinding = new LightPropertyBinding();
    animation->RegisterBinding(Light::kClassID, LightPropertyBinding::kCustomBindingType, gLightPropertyBinding);
}

void UnregisterLightPropertyBinding()
{
    delete gLightPropertyBinding;
    // Clearing the pointer makes GetLightPropertyBinding answer null and lets a later register
    // call create a new binding.
    gLightPropertyBinding = nullptr;
}

const LightPropertyBinding* GetLightPropertyBinding()
{
    return gLightPropertyBinding;
}
