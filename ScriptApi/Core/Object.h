#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassDescriptor.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"
#include "ScriptApi/Binding/ScriptCast.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

#include <cstdint>

namespace RadirEngine
{
// The six flag bits the native object keeps; read and written whole.
enum class HideFlags : int32_t
{
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
RADIR_MANAGED_TYPE(HideFlags);

// The wrapper of every engine object: the instance id and the cached native pointer right after
// the header (managed::EngineObject), no further fields. Equality and liveness are decided here
// from those two fields alone, without crossing into native code: they are the most called
// members of the whole script API.
struct Object : managed::EngineObject
{
    void Construct() { }

    int32_t GetInstanceID() { return instanceID; }
    int32_t GetHashCode() { return instanceID; }
    // A non-engine argument compares as null: true only once this object is gone.
    bool Equals(managed::Object* other);
    managed::String* ToString();
    void* GetNativePointer() const { return cachedPtr; }

    managed::String* get_name();
    void set_name(managed::String* name);
    HideFlags get_hideFlags();
    void set_hideFlags(HideFlags flags);

    // Raises System.NullReferenceException for a null reference.
    static bool HasNativeObject(Object* wrapper);
    static bool SameEngineObject(Object* a, Object* b);
    static bool op_Equality(Object* a, Object* b) { return SameEngineObject(a, b); }
    static bool op_Inequality(Object* a, Object* b) { return !SameEngineObject(a, b); }
    static bool op_Implicit(Object* exists) { return exists != nullptr && exists->cachedPtr != nullptr; }
    // A plain reference test, not the engine equality: a destroyed wrapper passes.
    static void ThrowIfNullArgument(managed::Object* object, managed::String* message);
    static void ThrowIfNullArgument(managed::Object* object, const char* message);

    static Object* Instantiate(Object* original);
    static Object* InstantiatePlaced(Object* original, Vector3 position, Quaternion rotation);
    static Object* Internal_CloneSingle(Object* data);
    static Object* Internal_InstantiateSingle(Object* data, Vector3 position, Quaternion rotation);

    static void Destroy(Object* object, float delay);
    static void DestroyNow(Object* object) { Destroy(object, 0.0f); }
    static void DestroyImmediate(Object* object, bool allowDestroyingAssets);
    static void DestroyImmediateNoAssets(Object* object) { DestroyImmediate(object, false); }
    static void DestroyObject(Object* object, float delay);
    static void DestroyObjectNow(Object* object) { DestroyObject(object, 0.0f); }
    static void DontDestroyOnLoad(Object* target);

    static managed::ArrayOf<Object*>* FindObjectsOfType(managed::SystemType* type);
    static managed::ArrayOf<Object*>* FindSceneObjectsOfType(managed::SystemType* type);
    static managed::ArrayOf<Object*>* FindObjectsOfTypeIncludingAssets(managed::SystemType* type);
    static Object* FindObjectOfType(managed::SystemType* type);
    static bool DoesObjectWithInstanceIDExist(int32_t instanceID);

    // The generic forms: one body per member, the type object of T passed to the plain member.
    template<class T> static T* Instantiate(T* original);
    template<class T> static T* FindObjectOfType() { return CastTo<T>(FindObjectOfType(TypeObjectOf<T>())); }
    template<class T> static managed::ArrayOf<T*>* FindObjectsOfType();
};
RADIR_MANAGED_TYPE(Object);

// The message of the argument exception of both Instantiate forms.
inline constexpr const char* kInstantiateNullMessage = "The object you want to clone is null.";

// Element-wise cast of an object array into a new array of T; null stays null.
template<class T> managed::ArrayOf<T*>* ConvertObjects(managed::ArrayOf<Object*>* raw)
{
    if (raw == nullptr)
        return nullptr;
    managed::ArrayOf<T*>* converted = managed::ArrayOf<T*>::New(raw->GetLength());
    for (uint32_t i = 0; i < raw->GetLength(); ++i)
        converted->Data()[i] = CastTo<T>(raw->Data()[i]);
    return converted;
}

template<class T> T* Object::Instantiate(T* original)
{
    ThrowIfNullArgument(original, kInstantiateNullMessage);
    return CastTo<T>(Internal_CloneSingle(original));
}

template<class T> managed::ArrayOf<T*>* Object::FindObjectsOfType()
{
    return ConvertObjects<T>(FindObjectsOfType(TypeObjectOf<T>()));
}
} // namespace RadirEngine
