/*
 * Turns the curves of an Animation's clips into a table of distinct bound properties that blended
 * values can be written through. A rebuild gives every distinct curve key an index, resolves each
 * key below the component's transform, then points each state's slot at its own curve under the
 * same index. Playback can thus match curves of different clips by index alone. Floats are written
 * with ApplyBoundFloat, which unpacks the kind word that resolving packed. Validation drops the
 * whole table once a target is gone and requests a new rebuild.
 */
#include "Runtime/AnimationClips/Legacy/LegacyCurveBinding.h"

#include "Runtime/AnimationClips/Binding/AnimatableFieldTable.h"
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"
#include "Runtime/AnimationClips/Legacy/Animation.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/Mesh.h"
#include "Runtime/MeshRendering/Renderer.h"
#include "Runtime/MeshRendering/Skinning/SkinnedMeshRenderer.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

uint32_t ElfStringHash(const char* text)
{
    uint32_t x = 0;
    // Signed bytes matter for non-ASCII names: 0xE9 adds -23, not 233. For "ab" the steps are 97,
    // then 97 * 16 + 98 = 1650.
    for (const signed char* c = reinterpret_cast<const signed char*>(text); *c != 0; ++c)
    {
        x = (x << 4) + uint32_t(int32_t(*c));
        // Clearing the top nibble is clearing exactly the bits folded down.
        x = (x ^ ((x & 0xF0000000u) >> 24)) & 0x0FFFFFFFu;
    }
    return x;
}

uint32_t ComputeCurveKeyHash(const char* path, const char* attribute)
{
    // Equal path and attribute hashes cancel out and leave 4. Because the result is at least 2,
    // CachedHash can use 0 for "not computed yet".
    const uint32_t hash = ElfStringHash(path) ^ ElfStringHash(attribute) ^ 4u;
    return hash < 2 ? 2 : hash;
}

bool ParseMaterialCurveAttribute(const char* attribute, MaterialCurveTarget& out)
{
    // Starts from the defaults, so an attribute without a "[n]." prefix means material 0. After a
    // false return `out` may be partly filled.
    out = MaterialCurveTarget();
    const char* rest = attribute;
    if (rest[0] == '[')
    {
        const char* dot = std::strchr(rest, '.');
        if (dot == nullptr)
            return false;
        // The number ends at the first non-digit: "[2]._Color.g" gives material 2, and the rest is
        // parsed as name "_Color" with component 1.
        out.materialIndex = std::atoi(rest + 1);
        rest = dot + 1;
    }
    const char* dot = std::strchr(rest, '.');
    std::string name = dot != nullptr ? std::string(rest, size_t(dot - rest)) : std::string(rest);
    out.kind = kBoundMaterialFloat;
    if (dot != nullptr)
    {
        static constexpr char kColor[] = "rgba";
        static constexpr char kVector[] = "xyzw";
        const char first = dot[1];
        const char last = attribute[std::strlen(attribute) - 1];
        // strchr also finds the terminating zero, so without the test for 0 a name ending in a dot
        // would match as component 4 instead of being refused.
        const char* color = first != 0 ? std::strchr(kColor, first) : nullptr;
        const char* vector = first != 0 ? std::strchr(kVector, first) : nullptr;
        // The first letter after the dot picks scale (0, 1) or offset (2, 3), and the last
        // character of the whole attribute picks the axis, where anything but 'x' counts as y.
        // "_MainTex.offset.y" gives 2 + 1 = 3.
        if (first == 's' || first == 'o')
        {
            out.kind = kBoundMaterialScaleOffsetComponent;
            out.component = (first == 'o' ? 2 : 0) + (last == 'x' ? 0 : 1);
        }
        // "r" only as the whole suffix; the other letters may start longer ones.
        else if (color != nullptr && (first != 'r' || dot[2] == 0))
        {
            out.kind = kBoundMaterialVectorComponent;
            out.component = int32_t(color - kColor);
        }
        else if (vector != nullptr)
        {
            out.kind = kBoundMaterialVectorComponent;
            out.component = int32_t(vector - kVector);
        }
        else
            return false;
    }
    // Without the registry the request would be queued against this local id.
    if (!FastPropertyName::IsRegistryCreated())
        return false;
    FastPropertyName::Init(out.propertyID, name.c_str());
    // Tagged built-in names need more than the kind word's 24 bits: such a curve stays unbound.
    if (out.propertyID < 0 || uint32_t(out.propertyID) > 0xFFFFFFu)
    {
        out.kind = kBoundUnbound;
        return false;
    }
    return true;
}

bool ApplyBoundFloat(const BoundCurve& bound, float value)
{
    // Blended weights rarely give an exact zero, so values from -0.001 to 0.001 count as off. A
    // negative value such as -0.5 is on; NaN fails both comparisons and is off.
    const bool on = value > 0.001f || value < -0.001f;
    switch (bound.GetKind())
    {
    case kBoundFloatField:
        *static_cast<float*>(bound.targetField) = value;
        return true;
    case kBoundBoolField:
        *static_cast<uint8_t*>(bound.targetField) = on ? 1 : 0;
        return true;
    case kBoundBlendShapeWeight:
        static_cast<SkinnedMeshRenderer*>(bound.target)->SetBlendShapeWeight(int(bound.kind >> 4), value);
        return true;
    case kBoundGameObjectActive:
        static_cast<Radir::GameObject*>(bound.target)->SetActive(on);
        return true;
    case kBoundCustomBinding:
        SetBoundFloatValue(bound.customBinding, value);
        return true;
    case kBoundMaterialFloat:
    case kBoundMaterialVectorComponent:
    case kBoundMaterialScaleOffsetComponent:
    {
        Renderer* renderer = static_cast<Renderer*>(bound.target);
        // For material kinds the pointer field carries a plain index. It is checked at each write
        // because binding never compared it with the material count, and "[-1]." parses to a
        // negative one.
        const int index = int(reinterpret_cast<intptr_t>(bound.targetField));
        if (index < 0 || index >= renderer->GetMaterialCount())
            return false;
        Radir::Material* material = renderer->GetInstantiatedMaterial(index);
        if (material == nullptr)
            return false;
        // Mirrors the packing in ResolveCurveTarget; the two must change together.
        const int32_t id = int32_t((bound.kind >> 4) & 0xFFFFFFu);
        const int component = int((bound.kind >> 28) & 3u);
        if (bound.GetKind() == kBoundMaterialFloat)
            material->SetFloat(id, value);
        else if (bound.GetKind() == kBoundMaterialVectorComponent)
            material->SetColorComponent(id, component, value);
        else
            material->SetTextureScaleAndOffsetComponent(id, component, value);
        return true;
    }
    // Unbound curves, the four transform kinds and the two reference kinds end here, since a
    // single float cannot drive them.
    default:
        return false;
    }
}

namespace
{
// Identifies one animated property. The strings are borrowed from the clip's curves, so a key, and
// any map holding it, must not outlive those curves or a change to their strings.
struct CurveKey
{
    const char* path;
    int32_t classID;
    const char* attribute;
    Object* script;
    uint32_t hash;

    // The hash covers only path and attribute. Keys that differ in class or script alone collide
    // and are told apart here, while the hash test first spares most string compares.
    bool operator==(const CurveKey& other) const
    {
        return hash == other.hash && classID == other.classID && std::strcmp(path, other.path) == 0
            && std::strcmp(attribute, other.attribute) == 0 && script == other.script;
    }
};

struct CurveKeyHasher
{
    size_t operator()(const CurveKey& key) const { return key.hash; }
};

using CurveKeyMap = std::unordered_map<CurveKey, int32_t, CurveKeyHasher>;

// `cached` lives in the curve itself, so later rebuilds skip the hashing. A nonzero value is
// returned without a look at the strings.
uint32_t CachedHash(int32_t& cached, const char* path, const char* attribute)
{
    if (cached == 0)
        cached = int32_t(ComputeCurveKeyHash(path, attribute));
    return uint32_t(cached);
}

// Every curve of a clip with its key, in the order bound-curve indices are handed out.
template<class Visit> void ForEachClipCurve(AnimationClip& clip, Visit&& visit)
{
    // Rotation, Euler, position, scale, then float curves: this order decides the indices.
    // Transform curves use class 4, which BindCurve resolves to the transform itself.
    for (QuaternionCurve& curve : clip.m_RotationCurves)
        visit(CurveKey {curve.path.c_str(), 4, "m_LocalRotation", nullptr,
                  CachedHash(curve.hash, curve.path.c_str(), "m_LocalRotation")},
            static_cast<void*>(&curve), curve.curve.GetKeyCount());
    // Parallel to `vectorCurves` below: the same position must name the attribute that the array
    // animates.
    const char* vectorAttributes[] = {"m_LocalEuler", "m_LocalPosition", "m_LocalScale"};
    dynamic_array<Vector3Curve>* vectorCurves[] = {&clip.m_EulerCurves, &clip.m_PositionCurves, &clip.m_ScaleCurves};
    for (int kind = 0; kind < 3; ++kind)
    {
        for (Vector3Curve& curve : *vectorCurves[kind])
            visit(CurveKey {curve.path.c_str(), 4, vectorAttributes[kind], nullptr,
                      CachedHash(curve.hash, curve.path.c_str(), vectorAttributes[kind])},
                static_cast<void*>(&curve), curve.curve.GetKeyCount());
    }
    for (FloatCurve& curve : clip.m_FloatCurves)
    {
        Object* script = curve.script.IsNull() ? nullptr : static_cast<MonoScript*>(curve.script);
        visit(CurveKey {curve.path.c_str(), curve.classID, curve.attribute.c_str(), script,
                  CachedHash(curve.hash, curve.path.c_str(), curve.attribute.c_str())},
            static_cast<void*>(&curve), curve.curve.GetKeyCount());
    }
}

bool ResolveByFieldTable(int32_t classID, Object& target, const char* attribute, BoundCurve& bound)
{
    AnimationBindingCache* cache = GetAnimationBindingCache();
    const AnimatableFieldTable* table = cache != nullptr ? cache->GetClassFieldTable(classID, target) : nullptr;
    const AnimatableField* field = table != nullptr ? table->Find(AnimationNameHash(attribute)) : nullptr;
    if (field == nullptr)
        return false;
    // Fields that are neither float nor bool are accepted only as references to class 21 or 213.
    // Any other type leaves the curve unbound.
    if (field->bindType == GenericBoundCurve::kFloatField)
        bound.kind = kBoundFloatField;
    else if (field->bindType == GenericBoundCurve::kBoolField)
        bound.kind = kBoundBoolField;
    else if (field->classID == 21)
        bound.kind = kBoundMaterialReference;
    else if (field->classID == 213)
        bound.kind = kBoundSpriteReference;
    else
        return false;
    // This address points into the object itself, so it lasts no longer than the target;
    // ValidateBoundTargets guards against a target that has gone.
    bound.targetField = reinterpret_cast<char*>(&target) + field->offset;
    return true;
}

// "blendShape.<channel>": a channel of the renderer's mesh, its index packed above the kind.
bool ResolveBlendShape(Object& target, const char* attribute, BoundCurve& bound)
{
    constexpr size_t kPrefixLength = 11;
    if (std::strncmp(attribute, "blendShape.", kPrefixLength) != 0)
        return false;
    const Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
    if (mesh == nullptr)
        return false;
    const dynamic_array<MeshBlendShapeChannel>& channels = mesh->GetBlendShapes().channels;
    // The first channel with the name wins if there are duplicates. Channel 3 gives the kind word
    // 7 | (3 << 4) = 55.
    for (size_t i = 0; i < channels.size(); ++i)
    {
        if (std::strcmp(channels[i].name.c_str(), attribute + kPrefixLength) != 0)
            continue;
        bound.kind = kBoundBlendShapeWeight | (uint32_t(i) << 4);
        bound.targetField = &target;
        return true;
    }
    return false;
}

// Fills in only the kind and the target field; BindCurve adds the object and its instance ID after
// success. Classes 1, 4 and 21 fail for good on an unknown attribute, whereas a skinned renderer's
// attribute that is no blend shape still gets a try in the field table.
bool ResolveCurveTarget(int32_t classID, Object& target, const char* attribute, BoundCurve& bound)
{
    if (classID == 1)
    {
        if (std::strcmp(attribute, "m_IsActive") != 0)
            return false;
        bound.kind = kBoundGameObjectActive;
        bound.targetField = &target;
        return true;
    }
    if (classID == 4)
    {
        // Parallel to `kinds`: both arrays must keep the same order.
        static const char* const names[] = {"m_LocalPosition", "m_LocalRotation", "m_LocalScale", "m_LocalEuler"};
        static const uint32_t kinds[] = {kBoundLocalPosition, kBoundLocalRotation, kBoundLocalScale, kBoundLocalEuler};
        for (int i = 0; i < 4; ++i)
        {
            if (std::strcmp(attribute, names[i]) != 0)
                continue;
            bound.kind = kinds[i];
            bound.targetField = &target;
            return true;
        }
        return false;
    }
    if (classID == 21)
    {
        MaterialCurveTarget material;
        if (!ParseMaterialCurveAttribute(attribute, material))
            return false;
        // Property 5, component 2 and kind 13 pack to 0x2000005D. The parser has already refused
        // IDs wider than 24 bits, which would spill into the component.
        bound.kind = material.kind | (uint32_t(material.propertyID) << 4) | (uint32_t(material.component) << 28);
        bound.targetField = reinterpret_cast<void*>(intptr_t(material.materialIndex));
        return true;
    }
    if (classID == SkinnedMeshRenderer::kClassID && ResolveBlendShape(target, attribute, bound))
        return true;
    return ResolveByFieldTable(classID, target, attribute, bound);
}

// Script fields and lights go through the generic binding: the value lands in customBinding.
bool BindThroughGenericBinding(const CurveKey& key, Transform& transform, BoundCurve& bound)
{
    AnimationBindingCache* cache = GetAnimationBindingCache();
    if (cache == nullptr)
        return false;
    // The narrowing to 16 bits loses nothing, as BindCurve sends only classes 108 and 114 here.
    const GenericBinding binding = CreateGenericBinding(*cache, key.path, uint16_t(key.classID),
        key.script != nullptr ? key.script->GetInstanceID() : 0, key.attribute, false);
    if (BindGenericBinding(*cache, binding, transform, bound.customBinding) == -1)
        return false;
    bound.kind = kBoundCustomBinding;
    bound.target = bound.customBinding.targetObject;
    // A binding can succeed and still have no target object. That counts as failure, because the
    // caller reads the target's instance ID next.
    return bound.target != nullptr;
}

void BindCurve(
    const CurveKey& key, Transform& root, BoundCurve& bound, dynamic_array<Transform*>& marked, int32_t& channelMask)
{
    // Each failing path leaves this default value, so a curve without a target stays in the table
    // as unbound and the indices of the others do not shift.
    bound = BoundCurve();
    Transform* transform = key.path[0] == 0 ? &root : FindTransformByRelativePath(root, key.path, false);
    if (transform == nullptr)
        return;
    Radir::GameObject& gameObject = transform->GetGameObject();
    Object* target = nullptr;
    if (key.classID == 108 || key.classID == 114)
    {
        if (!BindThroughGenericBinding(key, *transform, bound))
            bound = BoundCurve();
        else
            bound.targetInstanceID = bound.target->GetInstanceID();
        return;
    }
    // Materials are not components, so a material curve is bound to the renderer that holds them,
    // and the material is fetched at write time.
    if (key.classID == 21)
        target = gameObject.GetComponentByClass(Renderer::kClassID);
    else if (key.classID == 1)
        target = &gameObject;
    else if (key.classID == 4)
        target = transform;
    else
        target = gameObject.GetComponentByClass(key.classID);
    if (target == nullptr || !ResolveCurveTarget(key.classID, *target, key.attribute, bound))
    {
        bound = BoundCurve();
        return;
    }
    if (key.classID == 4)
    {
        marked.push_back(transform);
        // Bit 1 is position, 8 is scale, and 2 stands for both quaternion and Euler rotation.
        channelMask |= bound.kind == kBoundLocalPosition ? 1 : (bound.kind == kBoundLocalScale ? 8 : 2);
    }
    bound.target = target;
    bound.targetInstanceID = target->GetInstanceID();
}

// The topmost marked transforms (`marked` sorted), depth first with children in order.
void CollectAnimatedTransforms(
    Transform& transform, const dynamic_array<Transform*>& marked, dynamic_array<Transform*>& out)
{
    // Stopping here leaves out marked descendants: if a parent and its child are both animated,
    // only the parent is listed. Duplicates in `marked`, one per curve, do no harm to the search.
    if (std::binary_search(marked.begin(), marked.end(), &transform))
    {
        out.push_back(&transform);
        return;
    }
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
        CollectAnimatedTransforms(transform.GetChild(i), marked, out);
}

// Adds one clip's keys; a key met first gets the next index, so indices follow first appearance.
void CollectClipCurveKeys(CurveKeyMap& keys, AnimationClip& clip)
{
    // emplace leaves a known key and its index alone. If one clip has curves A and B and the next
    // B and C, the indices are A 0, B 1, C 2, and both clips share B.
    ForEachClipCurve(clip, [&keys](const CurveKey& key, void*, int) { keys.emplace(key, int32_t(keys.size())); });
}

// Resolves every key into its bound curve (unbound ones keep their index) and collects the
// topmost animated transforms.
void BindCurves(const CurveKeyMap& keys, Transform& root, dynamic_array<BoundCurve>& boundCurves,
    dynamic_array<Transform*>& animatedTransforms, int32_t& channelMask)
{
    boundCurves.resize_initialized(keys.size());
    animatedTransforms.clear();
    channelMask = 0;
    dynamic_array<Transform*> marked(kMemTempAlloc);
    // The map has no useful order, so each result is placed by its key's index, not by its turn in
    // the loop.
    for (const auto& [key, index] : keys)
        BindCurve(key, root, boundCurves[size_t(index)], marked, channelMask);
    // Sorted by address, as the binary search in CollectAnimatedTransforms requires.
    std::sort(marked.begin(), marked.end());
    CollectAnimatedTransforms(root, marked, animatedTransforms);
}
} // namespace

// Works in two passes over the states: the first collects the keys of all clips, so that the
// number of indices is final before the second sizes each state's slots and fills them.
void Animation::RebuildBoundCurves()
{
    Radir::GameObject* gameObject = GetGameObjectPtr();
    Transform* root = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (root != nullptr)
    {
        CurveKeyMap keys;
        keys.reserve(1024);
        for (AnimationState* state : m_States)
        {
            if (state->GetClip() != nullptr)
                CollectClipCurveKeys(keys, *state->GetClip());
        }
        BindCurves(keys, *root, m_BoundCurves, m_AnimatedTransforms, m_ChannelMask);
        for (AnimationState* state : m_States)
        {
            // Old slots follow the previous numbering and have to go before new ones are
            // allocated.
            state->ReleaseCurveSlots();
            state->AllocateCurveSlots(keys.size());
            if (state->GetClip() == nullptr)
                continue;
            ForEachClipCurve(*state->GetClip(),
                [&](const CurveKey& key, void* curve, int keyCount)
                {
                    // A curve without keyframes keeps its index and binding, but this state gets
                    // no slot entry for it.
                    if (keyCount == 0)
                        return;
                    // The lookup cannot miss, since the first pass collected the keys of these
                    // same clips.
                    const int32_t index = keys.find(key)->second;
                    const BoundCurve& bound = m_BoundCurves[size_t(index)];
                    // Kinds 1 to 4 always have a Transform as target, which makes the cast valid.
                    // Curves for transforms that the state does not affect get no slot entry.
                    if (bound.GetKind() >= kBoundLocalPosition && bound.GetKind() <= kBoundLocalEuler
                        && !state->AffectsTransform(*static_cast<Transform*>(bound.target)))
                        return;
                    state->curveSlots[index] = curve;
                });
        }
    }
    m_ActiveStateCount = 0;
    // Clears only the rebind bit; other requested rebuild work stays pending.
    m_RebuildFlags &= ~uint32_t(AnimationState::kRebindCurves);
}

void Animation::ValidateBoundTargets()
{
    for (const BoundCurve& bound : m_BoundCurves)
    {
        // Compares pointers without touching the target, which may already be destroyed.
        if (Object::IDToPointer(bound.targetInstanceID) != bound.target)
        {
            ReleaseBoundCurves();
            // The loop must end here, because the release has just cleared the array it walks.
            return;
        }
    }
}

void Animation::ReleaseBoundCurves()
{
    m_BoundCurves.clear();
    m_AnimatedTransforms.clear();
    m_ChannelMask = 0;
    m_ActiveStateCount = 0;
    // Leaves a request behind, since the states' curve slots still use the numbering of the
    // cleared table.
    m_RebuildFlags |= AnimationState::kRebindCurves;
}
