/*
 * Boils the environment, a light or a material down to 128 bits, so that two states can be
 * compared by hash alone. All hashes are built with one small chain type whose running value seeds
 * the next piece, which makes the order and byte width of the pieces part of the result. Matrices
 * and directions are first rounded to integers, while colours, intensities and other floats go in
 * with their exact bits. The environment hash builds on the material hash when a skybox is in use.
 * The light collector stands apart and only filters the scene's light list.
 */
#include "Runtime/GlobalIllumination/GIChangeHashes.h"

#include "Runtime/Cameras/Lights/Light.h"
#include "Runtime/Cameras/Lights/SceneLightList.h"
#include "Runtime/Cameras/Settings/RenderSettings.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/GlobalIllumination/GIAmbientColors.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kAmbientModeSkybox = 0;
constexpr int kAmbientModeTrilight = 1;
constexpr int32_t kLightTypeArea = 3;

struct HashChain
{
    // Both the seed of the next piece and the result so far.
    Hash128 hash;

    // Hashes the raw bytes of the value, so T must be plain data without padding or pointers. The
    // width counts too: a 32-bit zero and a 64-bit zero lead to different hashes.
    template<class T> HashChain& Add(const T& value) { return AddBytes(&value, sizeof(value)); }
    HashChain& AddBytes(const void* bytes, size_t length)
    {
        SpookyHash::Hash128(bytes, length, &hash.u64[0], &hash.u64[1]);
        return *this;
    }
};

// Saturated instead of overflowing for coordinates beyond +-2,147,483.
int32_t Quantize(float value)
{
    // For example 1.2344 gives 1234.9 and then 1234, while 1.2346 gives 1235.1 and then 1235.
    const double scaled = std::trunc(double(value) * 1000.0 + 0.5);
    // Only NaN differs from itself. It is mapped to 0 because converting it to an integer is
    // undefined.
    if (!(scaled == scaled))
        return 0;
    return int32_t(std::clamp(scaled, double(INT32_MIN), double(INT32_MAX)));
}

Hash128 HashQuantized(const float* values, int count)
{
    // Room for a 4 x 4 matrix, the largest input; count must not exceed 16.
    int32_t quantized[16];
    for (int i = 0; i < count; ++i)
        quantized[i] = Quantize(values[i]);
    return HashChain().AddBytes(quantized, size_t(count) * 4).hash;
}

Vector3f SunDirection(const RenderSettings& settings)
{
    // Also the answer when there is no sun, or the sun has no game object or transform.
    const Vector3f forward(0.0f, 0.0f, -1.0f);
    Light* sun = settings.GetSun();
    Radir::GameObject* owner = sun != nullptr ? sun->GetGameObjectPtr() : nullptr;
    Transform* transform = owner != nullptr ? owner->GetTransform() : nullptr;
    return transform != nullptr ? transform->TransformDirection(forward) : forward;
}
} // namespace

Hash128 HashQuantizedMatrix(const float* matrix)
{
    return HashQuantized(matrix, 16);
}

Hash128 HashQuantizedVector3(const float* vector)
{
    return HashQuantized(vector, 3);
}

Hash128 ComputeEnvironmentHash(const RenderSettings& settings, bool linearColorSpace)
{
    const float intensity = settings.GetAmbientIntensity();
    // Written as a negated test so that a NaN intensity is caught along with zero and negative
    // ones.
    if (!(intensity > 0.0f))
        return Hash128();
    const int32_t linear = linearColorSpace ? 1 : 0;
    const Radir::Material* skybox = settings.GetSkyboxMaterial();
    HashChain chain;
    // Skybox mode without a material does not stop here: it falls to the last branch and is hashed
    // by its sky colour.
    if (settings.GetAmbientMode() == kAmbientModeSkybox && skybox != nullptr)
    {
        // The material's hash becomes the seed, so everything added later builds on it.
        chain.hash = ComputeMaterialHash(skybox);
        const Vector3f direction = SunDirection(settings);
        const float components[3] = {direction.x, direction.y, direction.z};
        chain.Add(HashQuantizedVector3(components)).Add(linear);
    }
    else if (settings.GetAmbientMode() == kAmbientModeTrilight)
    {
        chain.Add(GetAmbientSkyColorLinear(settings))
            .Add(GetAmbientEquatorColorLinear(settings))
            .Add(GetAmbientGroundColorLinear(settings))
            .Add(linear);
    }
    else
    {
        const ColorRGBAf sky = GetAmbientSkyColorLinear(settings);
        // A black sky adds neither its colour nor the colour space, so it hashes the same in both
        // spaces. Alpha is not looked at here.
        if (sky.r != 0.0f || sky.g != 0.0f || sky.b != 0.0f)
            chain.Add(sky).Add(linear);
    }
    return chain.Add(intensity).Add(kEnvironmentHashSalt).hash;
}

Hash128 ComputeEnvironmentHash()
{
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? ComputeEnvironmentHash(*settings, GetActiveColorSpace() == 1) : Hash128();
}

int CollectGILights(dynamic_array<Light*>& lights, int mask, bool includeAll)
{
    SceneLightList* list = GetSceneLightListPtr();
    if (list == nullptr)
        return 0;
    int count = 0;
    for (ListNode<Light>* node = list->First(); node != list->End(); node = node->GetNext())
    {
        Light* light = node->GetOwner();
        if (light == nullptr || light->IsPersistent() || !light->GetEnabled())
            continue;
        const Radir::GameObject* owner = light->GetGameObjectPtr();
        if (owner == nullptr || !owner->IsActiveInHierarchy())
            continue;
        const SharedLightData& data = light->GetSharedData();
        // Type 3 lights are treated as value 2 whatever their own setting says.
        const int lightmapping = data.m_Type == kLightTypeArea ? 2 : data.m_Lightmapping;
        // Every bit of the value must be in the mask: value 3 with mask 1 gives 1, not 3, and is
        // skipped, while value 2 with mask 2 is kept. Value 0 passes any mask.
        if ((lightmapping & mask) != lightmapping && !includeAll)
            continue;
        // Lights already in the array stay, so the returned count covers this call only and can be
        // smaller than the array's size.
        lights.push_back(light);
        ++count;
    }
    return count;
}

Hash128 ComputeLightHash(const Light& light)
{
    const SharedLightData& data = light.GetSharedData();
    float matrix[16];
    // Works on a copy, since the translation may be cleared below and the light itself must not
    // change.
    std::copy(data.m_LocalToWorld.m_Data, data.m_LocalToWorld.m_Data + 16, matrix);
    // A directional light is the same wherever it stands.
    if (data.m_Type == kLightDirectional)
    {
        matrix[12] = 0.0f;
        matrix[13] = 0.0f;
        matrix[14] = 0.0f;
        matrix[15] = 1.0f;
    }
    // Constant pieces still alter the chain, so dropping one or changing its width would change
    // every light's hash.
    const int32_t zero32 = 0;
    const int64_t zero64 = 0;
    return HashChain()
        .Add(data.m_Type)
        .Add(HashQuantizedMatrix(matrix))
        .Add(data.m_Range)
        .Add(data.m_SpotAngle)
        .Add(data.m_Color)
        .Add(data.m_Intensity)
        .Add(light.GetBounceIntensity())
        .Add(data.m_Shadows.m_Type)
        .Add(zero32)
        .Add(zero32)
        .Add(zero64)
        .hash;
}

Hash128 ComputeMaterialHash(const Radir::Material* material)
{
    if (material == nullptr)
        return Hash128();
    const RadirPropertySheet& sheet = material->GetSavedProperties();
    dynamic_array<Hash128> hashes(kMemTempAlloc);
    // Each property is hashed on its own from a zero seed, name first and then value, so its hash
    // does not depend on its neighbours.
    for (const auto& [name, texEnv] : RadirPropertySheet::GetSortedEntries(sheet.m_TexEnvs))
        hashes.push_back(HashChain().AddBytes(name.data(), name.size()).Add(texEnv.m_Scale).Add(texEnv.m_Offset).hash);
    for (const auto& [name, value] : RadirPropertySheet::GetSortedEntries(sheet.m_Floats))
        hashes.push_back(HashChain().AddBytes(name.data(), name.size()).Add(value).hash);
    for (const auto& [name, color] : RadirPropertySheet::GetSortedEntries(sheet.m_Colors))
        hashes.push_back(HashChain().AddBytes(name.data(), name.size()).Add(color).hash);
    // Sorting the finished hashes is what makes the result independent of the order in which the
    // properties were visited.
    std::sort(hashes.begin(), hashes.end());
    HashChain chain;
    const Hash128 none;
    // Without properties the length is 0 and the local only supplies a valid pointer. Three
    // properties give 3 x 16 = 48 bytes.
    chain.AddBytes(hashes.empty() ? &none : hashes.data(), hashes.size() * sizeof(Hash128));
    const uint32_t flags = material->GetLightmapFlags();
    const CoreString& keywords = material->GetShaderKeywords();
    // The keywords are hashed as text, so the same words in another order give another hash.
    return chain.Add(flags).AddBytes(keywords.data(), keywords.size()).hash;
}
