#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ObjectModel/IAnimationBinding.h"

#include <cstdint>

class Object;
class Transform;
struct AnimatableFieldTable;

// The one process-wide registry of custom animation bindings and the lazily built tables of
// animatable fields, one per engine class and one per script class. Created by the start-up table
// and destroyed by its shut-down; main thread only, no lock.
class AnimationBindingCache
{
public:
    static constexpr int kBindingTypeCount = 26;
    static constexpr int kClassTableCount = 327;

    struct Registration
    {
        int32_t classID;
        int32_t bindingType;
    };

    AnimationBindingCache();
    ~AnimationBindingCache();
    AnimationBindingCache(const AnimationBindingCache&) = delete;
    AnimationBindingCache& operator=(const AnimationBindingCache&) = delete;

    // Appends the registration and fills the binding's slot; false (nothing kept) for a binding
    // type outside the slots.
    bool RegisterBinding(int32_t classID, int32_t bindingType, IAnimationBinding* binding);
    // Registrations are tried in this order.
    const dynamic_array<Registration>& GetRegistrations() const { return m_Registrations; }
    // The binding registered under a type, null when none or out of range.
    const IAnimationBinding* GetBinding(int32_t bindingType) const;
    uint32_t GetActiveAttributeHash() const { return m_ActiveAttributeHash; }

    // The field table of an engine class, built from `component` the first time; null for class
    // ids outside the table.
    const AnimatableFieldTable* GetClassFieldTable(int32_t classID, Object& component);
    // The field table of a behaviour's script class, built from its managed object the first time.
    const AnimatableFieldTable* GetScriptFieldTable(
        ScriptingClassPtr scriptClass, ScriptingObjectPtr managedObject, Object& behaviour);
    // Script tables go with the script domain they were built from.
    void FlushScriptFieldTables();
    size_t GetScriptFieldTableCount() const { return m_ScriptFieldTables.size(); }

private:
    dynamic_array<Registration> m_Registrations;
    dynamic_array<IAnimationBinding*> m_Bindings;
    dynamic_array<AnimatableFieldTable*> m_ClassFieldTables;
    dynamic_array<AnimatableFieldTable*> m_ScriptFieldTables;
    uint32_t m_ActiveAttributeHash;
};

// The cache between start-up and shut-down, null outside. Creation registers the flush of script
// tables on the script-domain slot of GlobalCallbacks; destruction unregisters it.
AnimationBindingCache* GetAnimationBindingCache();
void CreateAnimationBindingCache();
void DestroyAnimationBindingCache();

// CRC-32 of a name's text: the empty text is 0.
uint32_t AnimationNameHash(const char* text);

// A binding from its texts. Animator (95) float curves named by a muscle become custom type 8 with
// the muscle index; otherwise the first registration whose class the binding's class derives from
// and which accepts the attribute gives its type.
GenericBinding CreateGenericBinding(AnimationBindingCache& cache, const char* path, uint16_t classID,
    int32_t scriptInstanceID, const char* attribute, bool isPPtrCurve);

// Binds a float-valued curve (float, bool, active flag, custom) of the object at `target`:
// answers the value type (100001 bool, 100002 float, a class id) or -1 with `out` unbound.
int32_t BindGenericBinding(
    AnimationBindingCache& cache, const GenericBinding& binding, Transform& target, GenericBoundCurve& out);
// Binds an object-reference curve: custom bindings and script fields only.
int32_t BindGenericPPtrBinding(
    AnimationBindingCache& cache, const GenericBinding& binding, Transform& target, GenericBoundCurve& out);

float GetBoundFloatValue(const GenericBoundCurve& bound);
// Answers whether a float or bool field changed.
bool SetBoundFloatValue(const GenericBoundCurve& bound, float value);
int32_t GetBoundIntValue(const GenericBoundCurve& bound);
// Answers whether a reference field changed; an object of the wrong class is refused.
bool SetBoundIntValue(const GenericBoundCurve& bound, int32_t instanceID);
