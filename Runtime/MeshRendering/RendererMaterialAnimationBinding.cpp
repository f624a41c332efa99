/*
 * Turns a curve path such as "material._Color.a" into one 32-bit attribute word, then reads or
 * writes a renderer's float through that word. GenerateBinding packs a name hash with the
 * component and type bits, and BindValue swaps the hash for the property id and keeps the word in
 * the bound curve's pointer field. The getter and setter decode it from there on every call, so a
 * curve has to be bound before either is used.
 */
#include "Runtime/MeshRendering/RendererMaterialAnimationBinding.h"

#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"
#include "Runtime/ShaderSystem/ShaderPropertySheet.h"

#include <cstring>
#include <string>

namespace
{
constexpr const char kMaterialPrefix[] = "material.";
// The last index for which emission is passed on: 0xFFFD still passes, 0xFFFE and 0xFFFF do not.
constexpr uint16_t kLastDynamicLightmapIndex = 0xFFFD;

int32_t s_EmissionColorProperty = FastPropertyName::kInvalid;
// Runs during static initialisation, when Init may only be able to note the request. Both the
// variable and the literal live as long as the program, so a noted request stays valid.
const bool s_EmissionColorQueued = (FastPropertyName::Init(s_EmissionColorProperty, "_EmissionColor"), true);

using Binding = RendererMaterialAnimationBinding;

// Registers the name so BindValue can find it again by its hash.
uint32_t RegisterNameHash(const std::string& name)
{
    // Before the registry exists Init would keep a pointer to this short-lived text; curves are
    // parsed only after start-up, when it answers at once.
    int32_t id = FastPropertyName::kInvalid;
    if (FastPropertyName::IsRegistryCreated())
        FastPropertyName::Init(id, name.c_str());
    // The mask keeps the hash clear of the four top bits, which hold the component and the type
    // flags.
    return ComputePropertyNameHash(name.c_str()) & Binding::kNameMask;
}

// Component index and colour bit of a component letter; false for any other letter.
bool ParseComponent(char letter, uint32_t& component, bool& isColor)
{
    constexpr const char kVector[] = "xyzw";
    constexpr const char kColor[] = "rgba";
    for (uint32_t i = 0; i < 4; ++i)
    {
        if (letter == kVector[i] || letter == kColor[i])
        {
            component = i;
            isColor = letter == kColor[i];
            return true;
        }
    }
    return false;
}

bool IsFloatAttribute(uint32_t attribute)
{
    return (attribute & Binding::kFloatBit) != 0;
}

int32_t PropertyID(uint32_t attribute)
{
    return int32_t(attribute & Binding::kNameMask);
}

int Component(uint32_t attribute)
{
    // The shift binds tighter than the mask. For "material._Color.a" the top four bits are 0x7
    // (colour bit plus component 3), and 7 & 3 gives 3.
    return int(attribute >> Binding::kComponentShift & 3u);
}

bool ReadSheet(const ShaderPropertySheet& sheet, uint32_t attribute, float& value)
{
    const int32_t id = PropertyID(attribute);
    // A negative offset means the sheet lacks the property; value is then left untouched and the
    // caller can try the materials.
    const int offset = IsFloatAttribute(attribute) ? sheet.FindFloat(id) : sheet.FindVector(id);
    if (offset < 0)
        return false;
    value = IsFloatAttribute(attribute) ? sheet.GetFloat(offset) : sheet.GetVector(offset)[Component(attribute)];
    return true;
}

bool ReadMaterials(const Renderer& renderer, uint32_t attribute, float& value)
{
    const int32_t id = PropertyID(attribute);
    for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
    {
        Radir::Material* material = renderer.GetMaterial(slot);
        if (material == nullptr || !material->HasProperty(id))
            continue;
        if (IsFloatAttribute(attribute))
            value = material->GetFloat(id);
        else
        {
            // Vector properties are read through GetColor as well, with r, g, b, a standing for x,
            // y, z, w, so the colour bit makes no difference to the result.
            const ColorRGBAf color = material->GetColor(id);
            const float components[4] = {color.r, color.g, color.b, color.a};
            value = components[Component(attribute)];
        }
        return true;
    }
    return false;
}
} // namespace

uint32_t RendererMaterialAnimationBinding::BoundAttribute(const GenericBoundCurve& bound)
{
    return uint32_t(reinterpret_cast<uintptr_t>(bound.targetPtr));
}

bool RendererMaterialAnimationBinding::GenerateBinding(
    const char* attribute, bool isPPtrCurve, GenericBinding& binding) const
{
    const size_t prefixLength = sizeof(kMaterialPrefix) - 1;
    if (isPPtrCurve || attribute == nullptr || std::strncmp(attribute, kMaterialPrefix, prefixLength) != 0)
        return false;
    const std::string path(attribute + prefixLength);
    const size_t dot = path.find('.');
    if (dot == std::string::npos)
    {
        // No dot means a plain float: "_Glossiness" becomes bit 31 plus its hash, with the
        // component bits zero.
        binding.attribute = kFloatBit | RegisterNameHash(path);
        return true;
    }
    // One component letter after the first dot, nothing more.
    if (dot + 2 != path.size())
        return false;
    uint32_t component = 0;
    bool isColor = false;
    if (!ParseComponent(path[dot + 1], component, isColor))
        return false;
    // "_Color.a" gives component 3 and the colour bit, so the top four bits are 0x7; a path ending
    // in ".y" gives 0x1.
    binding.attribute
        = RegisterNameHash(path.substr(0, dot)) | component << kComponentShift | (isColor ? kColorBit : 0u);
    return true;
}

int32_t RendererMaterialAnimationBinding::BindValue(
    Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const
{
    if (binding.isPPtrCurve || Object::DynamicCast<Renderer>(&target) == nullptr)
        return -1;
    const int32_t id = FastPropertyName::FindByNameHash(binding.attribute & kNameMask);
    // Only the low 28 bits change from hash to id; component, colour and float bits carry over as
    // generated.
    const uint32_t word = (uint32_t(id) & kNameMask) | (binding.attribute & ~kNameMask);
    // The pointer field holds the word itself and points at nothing, so it must never be
    // dereferenced, only read back with BoundAttribute.
    bound.targetPtr = reinterpret_cast<void*>(uintptr_t(word));
    return kAnimatableFloatValue;
}

float RendererMaterialAnimationBinding::GetFloatValue(const GenericBoundCurve& bound) const
{
    const Renderer* renderer = Object::DynamicCast<Renderer>(bound.targetObject);
    if (renderer == nullptr)
        return 0.0f;
    const uint32_t attribute = BoundAttribute(bound);
    float value = 0.0f;
    // The sheet comes before the materials because SetFloatValue writes there, so a read after a
    // write returns the animated value.
    if (const ShaderPropertySheet* sheet = renderer->GetCustomProperties();
        sheet != nullptr && ReadSheet(*sheet, attribute, value))
        return value;
    if (ReadMaterials(*renderer, attribute, value))
        return value;
    return 0.0f;
}

void RendererMaterialAnimationBinding::SetFloatValue(const GenericBoundCurve& bound, float value) const
{
    Renderer* renderer = Object::DynamicCast<Renderer>(bound.targetObject);
    if (renderer == nullptr)
        return;
    const uint32_t attribute = BoundAttribute(bound);
    const int32_t id = PropertyID(attribute);
    ShaderPropertySheet& sheet = renderer->GetOrCreateCustomProperties();
    if (IsFloatAttribute(attribute))
        sheet.SetFloat(id, false, value);
    else
        sheet.SetVectorComponent(id, Component(attribute), Vector4f(0.0f, 0.0f, 0.0f, 0.0f), false, value);
    // Has to follow the write, so that the hash covers the value just stored.
    sheet.ComputeHash();

    // The GI module hears the emission once per colour, on its blue channel.
    if (IsFloatAttribute(attribute) || Component(attribute) != 2 || id != s_EmissionColorProperty
        || renderer->GetDynamicLightmapIndex() > kLastDynamicLightmapIndex)
        return;
    if (IEnlighten* enlighten = GetIEnlighten())
    {
        // The vector was written just above, so the lookup finds it. Red and green values set
        // before blue are already in the sheet and go out with it.
        const Vector4f emission = sheet.GetVector(sheet.FindVector(id));
        enlighten->SetRendererEmission(renderer, ColorRGBAf(emission.x, emission.y, emission.z, emission.w));
    }
}
