/*
 * Turns animation bindings into bound curves and reads or writes values through them.
 * CreateGenericBinding hashes the texts and picks a custom type; BindGenericBinding and
 * BindGenericPPtrBinding then route by custom type first and class id second, to a registered
 * binding or to a field table. The resulting GenericBoundCurve is what the Get and Set functions
 * work on, without another name lookup. One global cache owns the field tables, fills them on
 * first use and drops the script tables when the script domain reloads.
 */
#include "Runtime/AnimationClips/Binding/AnimationBindingCache.h"

#include "Runtime/AnimationClips/Binding/AnimatableFieldTable.h"
#include "Runtime/AnimationCore/Human/MuscleNameTable.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Transform.h"

#include <cstring>
#include <new>

namespace
{
constexpr int kCacheGameObjectClassID = 1;
constexpr int kCacheAnimatorClassID = 95;
constexpr uint8_t kCacheMuscleCustomType = 8;
constexpr float kCacheActiveThreshold = 0.001f;

// Set by CreateAnimationBindingCache and cleared by DestroyAnimationBindingCache. Code that is not
// handed a cache, such as the reload callback and BoundReferenceClass, reads it and must allow for
// null.
AnimationBindingCache* gAnimationBindingCache = nullptr;

void FlushScriptFieldTablesCallback()
{
    if (gAnimationBindingCache != nullptr)
        gAnimationBindingCache->FlushScriptFieldTables();
}

void CreateCacheStep(void*)
{
    CreateAnimationBindingCache();
}

void DestroyCacheStep(void*)
{
    DestroyAnimationBindingCache();
}

const StartupShutdownRegistration gAnimationBindingCacheRegistration(&CreateCacheStep, &DestroyCacheStep);

bool IsActiveValue(float value)
{
    return value > kCacheActiveThreshold || value < -kCacheActiveThreshold;
}

// The script a binding names, when its instance id is one.
MonoScript* BindingScript(const GenericBinding& binding)
{
    return Object::DynamicCast<MonoScript>(Object::IDToPointer(binding.script.GetInstanceID()));
}

// The behaviour running the binding's script; none without a script.
MonoBehaviour* FindBehaviour(Radir::GameObject& gameObject, const MonoScript* script)
{
    return static_cast<MonoBehaviour*>(gameObject.GetComponentOfClassOrScript(MonoBehaviour::kClassID, script));
}

// Looks the attribute up and points the curve at base plus the field's offset, so base must be the
// object the table's offsets count from: the component for class tables, the managed instance for
// script tables. The kind of curve must also match the field.
int32_t BindFromFieldTable(const AnimatableFieldTable* table, const GenericBinding& binding, Object& target,
    uint8_t* base, GenericBoundCurve& out)
{
    const AnimatableField* field = table != nullptr ? table->Find(binding.attribute) : nullptr;
    if (field == nullptr)
    {
        out.bindType = GenericBoundCurve::kUnbound;
        return -1;
    }
    out.targetObject = &target;
    out.targetPtr = base + field->offset;
    out.bindType = field->bindType;
    if (!binding.isPPtrCurve && field->bindType == GenericBoundCurve::kBoolField)
        return kAnimatableBoolValue;
    if (!binding.isPPtrCurve && field->bindType == GenericBoundCurve::kFloatField)
        return kAnimatableFloatValue;
    if (binding.isPPtrCurve && field->bindType == GenericBoundCurve::kObjectReferenceField)
        return field->classID;
    // Reached when curve and field disagree, for example a reference curve on a float field. The
    // reset removes the pointer stored above, so nothing can be written through it with the wrong
    // type.
    out = GenericBoundCurve();
    return -1;
}

// Lets the registered binding resolve the value. The script decides which behaviour is meant,
// because all behaviours share one class id; other components are found by class alone.
int32_t BindCustomBinding(
    AnimationBindingCache& cache, const GenericBinding& binding, Transform& target, GenericBoundCurve& out)
{
    Radir::GameObject& gameObject = target.GetGameObject();
    Object* component = binding.classID == MonoBehaviour::kClassID
        ? static_cast<Object*>(FindBehaviour(gameObject, BindingScript(binding)))
        : gameObject.GetComponentByClass(binding.classID);
    const IAnimationBinding* custom = cache.GetBinding(binding.customType);
    if (component == nullptr || custom == nullptr)
        return -1;
    // The binding works on a local curve that is copied out only on success, so a failure leaves
    // out as the caller passed it. The custom type doubles as bindType; a value that matches no
    // built-in case sends the accessors to their default branch and on to the binding.
    GenericBoundCurve bound {nullptr, binding.customType, custom, component};
    const int32_t type = custom->BindValue(*component, binding, bound);
    if (type != -1)
        out = bound;
    return type;
}

int32_t BindScriptField(
    AnimationBindingCache& cache, const GenericBinding& binding, Transform& target, GenericBoundCurve& out)
{
    MonoBehaviour* behaviour = FindBehaviour(target.GetGameObject(), BindingScript(binding));
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    // Without a managed instance there is no memory to point into. Stopping here also keeps a null
    // instance from reaching the table builder, which would then collect native fields for a
    // script class.
    if (instance == nullptr)
    {
        out.bindType = GenericBoundCurve::kUnbound;
        return -1;
    }
    const AnimatableFieldTable* table = cache.GetScriptFieldTable(behaviour->GetClass(), instance, *behaviour);
    return BindFromFieldTable(table, binding, *behaviour, reinterpret_cast<uint8_t*>(instance), out);
}

int32_t BindComponentField(
    AnimationBindingCache& cache, const GenericBinding& binding, Transform& target, GenericBoundCurve& out)
{
    Radir::Component* component = target.GetGameObject().GetComponentByClass(binding.classID);
    if (component == nullptr)
        return -1;
    // Comes back null for class ids beyond the fixed table, and the curve then stays unbound.
    const AnimatableFieldTable* table = cache.GetClassFieldTable(binding.classID, *component);
    if (table == nullptr)
        return -1;
    return BindFromFieldTable(table, binding, *component, reinterpret_cast<uint8_t*>(component), out);
}

// The class of the reference field a bound slot is, found again in its behaviour's script table.
int32_t BoundReferenceClass(const GenericBoundCurve& bound)
{
    AnimationBindingCache* cache = gAnimationBindingCache;
    MonoBehaviour* behaviour = Object::DynamicCast<MonoBehaviour>(bound.targetObject);
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    if (cache == nullptr || instance == nullptr)
        return -1;
    const AnimatableFieldTable* table = cache->GetScriptFieldTable(behaviour->GetClass(), instance, *behaviour);
    const intptr_t offset = static_cast<uint8_t*>(bound.targetPtr) - reinterpret_cast<uint8_t*>(instance);
    for (size_t i = 0; table != nullptr && i < table->count; ++i)
    {
        if (table->fields[i].offset == offset && table->fields[i].bindType == GenericBoundCurve::kObjectReferenceField)
            return table->fields[i].classID;
    }
    return -1;
}
} // namespace

// Both slot tables get their full size here, so a checked id can index them directly. The hash of
// the active flag's name is computed once, which makes the test in BindGenericBinding an integer
// comparison.
AnimationBindingCache::AnimationBindingCache()
    : m_Registrations(kMemDynamicArray)
    , m_Bindings(size_t(kBindingTypeCount), kMemDynamicArray)
    , m_ClassFieldTables(size_t(kClassTableCount), kMemDynamicArray)
    , m_ScriptFieldTables(kMemDynamicArray)
    , m_ActiveAttributeHash(AnimationNameHash("m_IsActive"))
{
}

// Frees the field tables, which the cache owns. The registered bindings are not deleted; whoever
// registered them keeps ownership.
AnimationBindingCache::~AnimationBindingCache()
{
    for (AnimatableFieldTable* table : m_ClassFieldTables)
        DestroyAnimatableFieldTable(table);
    FlushScriptFieldTables();
}

bool AnimationBindingCache::RegisterBinding(int32_t classID, int32_t bindingType, IAnimationBinding* binding)
{
    // The slots are a fixed table: a type past it would index outside.
    if (bindingType < 0 || bindingType >= kBindingTypeCount)
        return false;
    // Registrations accumulate, but a type has one slot. Registering type 5 for two classes keeps
    // both entries, and both then resolve to the binding given last.
    m_Registrations.push_back({classID, bindingType});
    m_Bindings[size_t(bindingType)] = binding;
    return true;
}

const IAnimationBinding* AnimationBindingCache::GetBinding(int32_t bindingType) const
{
    return bindingType >= 0 && bindingType < kBindingTypeCount ? m_Bindings[size_t(bindingType)] : nullptr;
}

const AnimatableFieldTable* AnimationBindingCache::GetClassFieldTable(int32_t classID, Object& component)
{
    // The tables are indexed by class id: ids past them are refused rather than read outside.
    if (classID < 0 || classID >= kClassTableCount)
        return nullptr;
    // Taken by reference, so the table built below lands in the slot and later calls for this
    // class return it without using the component.
    AnimatableFieldTable*& table = m_ClassFieldTables[size_t(classID)];
    if (table == nullptr)
        table = BuildAnimatableFieldTable(classID, nullptr, nullptr, component);
    return table;
}

// The script class alone is the key, so behaviours of one class share the table built from the
// first of them. The managed object must not be null on that first call. The returned pointer is
// valid until the next flush.
const AnimatableFieldTable* AnimationBindingCache::GetScriptFieldTable(
    ScriptingClassPtr scriptClass, ScriptingObjectPtr managedObject, Object& behaviour)
{
    for (AnimatableFieldTable* table : m_ScriptFieldTables)
    {
        if (table->scriptClass == scriptClass)
            return table;
    }
    AnimatableFieldTable* table
        = BuildAnimatableFieldTable(behaviour.GetClassID(), managedObject, scriptClass, behaviour);
    m_ScriptFieldTables.push_back(table);
    return table;
}

// Pointers handed out by GetScriptFieldTable die here, and the next request builds a new table.
// Class tables can stay, as they hold native offsets that do not depend on the script domain.
void AnimationBindingCache::FlushScriptFieldTables()
{
    for (AnimatableFieldTable* table : m_ScriptFieldTables)
        DestroyAnimatableFieldTable(table);
    m_ScriptFieldTables.clear();
}

AnimationBindingCache* GetAnimationBindingCache()
{
    return gAnimationBindingCache;
}

void CreateAnimationBindingCache()
{
    // A second call keeps the existing cache, so its tables survive and the callback is not
    // registered twice.
    if (gAnimationBindingCache != nullptr)
        return;
    void* memory = MallocLabeled(
        sizeof(AnimationBindingCache), alignof(AnimationBindingCache), kMemAnimation, 0, __FILE_NAME__, __LINE__);
    // Constructed in labelled memory, which is why destruction calls the destructor by hand and
    // frees with the same label instead of using delete.
    gAnimationBindingCache = new (memory) AnimationBindingCache();
    GetGlobalCallbacks().scriptDomainReloaded.Register(&FlushScriptFieldTablesCallback);
}

void DestroyAnimationBindingCache()
{
    if (gAnimationBindingCache == nullptr)
        return;
    // The callback goes first, so a reload can no longer reach the cache while it is being taken
    // down.
    GetGlobalCallbacks().scriptDomainReloaded.Unregister(&FlushScriptFieldTablesCallback);
    gAnimationBindingCache->~AnimationBindingCache();
    FreeLabeled(gAnimationBindingCache, kMemAnimation);
    gAnimationBindingCache = nullptr;
}

// Must produce the same CRC as the field tables: the attribute "a.b" hashed here in one go equals
// the hash collected there name by name. A null text gives 0 like an empty one, and a path of 0
// stands for the animated root.
uint32_t AnimationNameHash(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return 0;
    return CRCDone(UpdateCRC32(CRCBegin(), text, std::strlen(text)));
}

GenericBinding CreateGenericBinding(AnimationBindingCache& cache, const char* path, uint16_t classID,
    int32_t scriptInstanceID, const char* attribute, bool isPPtrCurve)
{
    GenericBinding binding;
    binding.path = AnimationNameHash(path);
    binding.attribute = AnimationNameHash(attribute);
    binding.classID = classID;
    binding.script = PPtr<Object>(scriptInstanceID);
    binding.isPPtrCurve = isPPtrCurve ? 1 : 0;
    // Muscles are tried before the registrations and end the search. The attribute then holds an
    // index instead of a hash: a name that resolves to muscle 7 gives attribute 7 with custom type
    // 8.
    if (classID == kCacheAnimatorClassID && !isPPtrCurve)
    {
        const int32_t muscle = MuscleIndexFromHash(binding.attribute);
        if (muscle != -1)
        {
            binding.attribute = uint32_t(muscle);
            binding.customType = kCacheMuscleCustomType;
            return binding;
        }
    }
    // The first binding that accepts wins, so the order of registration matters when several cover
    // the same class. GenerateBinding is also handed the binding itself. If none accepts, the
    // attribute hash is left for the field tables to resolve.
    for (const AnimationBindingCache::Registration& registration : cache.GetRegistrations())
    {
        if (!Object::IsDerivedFromClassID(classID, registration.classID))
            continue;
        const IAnimationBinding* custom = cache.GetBinding(registration.bindingType);
        if (custom != nullptr && custom->GenerateBinding(attribute != nullptr ? attribute : "", isPPtrCurve, binding))
        {
            binding.customType = uint8_t(registration.bindingType);
            break;
        }
    }
    return binding;
}

int32_t BindGenericBinding(
    AnimationBindingCache& cache, const GenericBinding& binding, Transform& target, GenericBoundCurve& out)
{
    // A custom type other than 0 takes precedence over the class id, so a behaviour or Animator
    // curve claimed by a custom binding does not reach the cases below.
    if (binding.customType != 0)
        return BindCustomBinding(cache, binding, target, out);
    if (binding.classID == MonoBehaviour::kClassID)
        return BindScriptField(cache, binding, target, out);
    // Animator curves drive muscles and parameters through the animation set.
    if (binding.classID == kCacheAnimatorClassID)
        return kAnimatableFloatValue;
    if (binding.classID != kCacheGameObjectClassID)
        return BindComponentField(cache, binding, target, out);
    // The animated root's own active flag is never bound: switching it off would stop the animator.
    if (binding.attribute != cache.GetActiveAttributeHash() || binding.path == 0)
        return -1;
    // The flag has no address to write to, so the curve holds the game object and the accessors go
    // through IsActive and SetActive.
    out = {nullptr, GenericBoundCurve::kActiveFlag, nullptr, &target.GetGameObject()};
    return kAnimatableBoolValue;
}

int32_t BindGenericPPtrBinding(
    AnimationBindingCache& cache, const GenericBinding& binding, Transform& target, GenericBoundCurve& out)
{
    if (binding.customType != 0)
        return BindCustomBinding(cache, binding, target, out);
    if (binding.classID == MonoBehaviour::kClassID)
        return BindScriptField(cache, binding, target, out);
    // Class tables hold floats and bools but no references, so a plain component field has nothing
    // to offer here.
    return -1;
}

// Bools and the active flag read as exactly 1 or 0. An unbound curve without a binding reads as 0.
float GetBoundFloatValue(const GenericBoundCurve& bound)
{
    switch (bound.bindType)
    {
    case GenericBoundCurve::kFloatField:
        return *static_cast<const float*>(bound.targetPtr);
    case GenericBoundCurve::kBoolField:
        return *static_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0f : 0.0f;
    case GenericBoundCurve::kActiveFlag:
        return static_cast<const Radir::GameObject*>(bound.targetObject)->IsActive() ? 1.0f : 0.0f;
    default:
        return bound.binding != nullptr ? bound.binding->GetFloatValue(bound) : 0.0f;
    }
}

// The result covers plain float and bool fields; the active flag and custom bindings answer false
// whatever the write did.
bool SetBoundFloatValue(const GenericBoundCurve& bound, float value)
{
    switch (bound.bindType)
    {
    case GenericBoundCurve::kActiveFlag:
        static_cast<Radir::GameObject*>(bound.targetObject)->SetActive(IsActiveValue(value));
        return false;
    case GenericBoundCurve::kBoolField:
    {
        uint8_t& stored = *static_cast<uint8_t*>(bound.targetPtr);
        const uint8_t active = IsActiveValue(value) ? 1 : 0;
        // Compared after the conversion to 0 or 1: writing 0.5 over a stored 1 reports no change.
        const bool changed = stored != active;
        stored = active;
        return changed;
    }
    case GenericBoundCurve::kFloatField:
    {
        float& stored = *static_cast<float*>(bound.targetPtr);
        // An exact comparison, so the smallest difference counts as a change, and writing NaN
        // reports one each time.
        const bool changed = stored != value;
        stored = value;
        return changed;
    }
    default:
        if (bound.binding != nullptr)
            bound.binding->SetFloatValue(bound, value);
        return false;
    }
}

// Answers with an instance id, where 0 means that the field is empty or that nothing is bound.
int32_t GetBoundIntValue(const GenericBoundCurve& bound)
{
    if (bound.bindType == GenericBoundCurve::kObjectReferenceField)
    {
        ScriptingObjectPtr held = *static_cast<ScriptingObjectPtr*>(bound.targetPtr);
        return held != nullptr ? ScriptingObjectGetInstanceID(held) : 0;
    }
    return bound.binding != nullptr ? bound.binding->GetPPtrValue(bound) : 0;
}

bool SetBoundIntValue(const GenericBoundCurve& bound, int32_t instanceID)
{
    if (bound.bindType != GenericBoundCurve::kObjectReferenceField)
    {
        if (bound.binding != nullptr)
            bound.binding->SetPPtrValue(bound, instanceID);
        return false;
    }
    // Both id 0 and an id that resolves to no object end up as null, which skips the class check
    // and clears the field.
    Object* object = instanceID != 0 ? Object::IDToPointer(instanceID) : nullptr;
    // A managed field of one class must never hold an object of another.
    if (object != nullptr && !Object::IsDerivedFromClassID(object->GetClassID(), BoundReferenceClass(bound)))
        return false;
    // The field holds a managed reference, so the object's wrapper is stored, not the engine
    // pointer. Comparing wrappers tells whether the reference changed.
    ScriptingObjectPtr wrapper = object != nullptr ? GetManagedWrapper(object) : nullptr;
    ScriptingObjectPtr& slot = *static_cast<ScriptingObjectPtr*>(bound.targetPtr);
    const bool changed = slot != wrapper;
    slot = wrapper;
    return changed;
}
