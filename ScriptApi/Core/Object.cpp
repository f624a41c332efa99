#include "ScriptApi/Core/Object.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
bool Object::Equals(managed::Object* other)
{
    return SameEngineObject(this, AsType<Object>(other));
}

bool Object::HasNativeObject(Object* wrapper)
{
    if (wrapper == nullptr)
        managed::RaiseNullReference();
    return wrapper->cachedPtr != nullptr;
}

// Two live references compare by instance id, so two wrappers of one destroyed object stay
// equal; against null, a wrapper counts as null once its native object is gone.
bool Object::SameEngineObject(Object* a, Object* b)
{
    if (a == nullptr && b == nullptr)
        return true;
    if (a != nullptr && b != nullptr)
        return a->instanceID == b->instanceID;
    const Object* other = a != nullptr ? a : b;
    return other->cachedPtr == nullptr;
}

void Object::ThrowIfNullArgument(managed::Object* object, managed::String* message)
{
    if (object == nullptr)
        managed::RaiseArgument(message != nullptr ? message->ToUTF8().c_str() : nullptr);
}

void Object::ThrowIfNullArgument(managed::Object* object, const char* message)
{
    if (object == nullptr)
        managed::RaiseArgument(message);
}

Object* Object::Instantiate(Object* original)
{
    ThrowIfNullArgument(original, kInstantiateNullMessage);
    return Internal_CloneSingle(original);
}

Object* Object::InstantiatePlaced(Object* original, Vector3 position, Quaternion rotation)
{
    ThrowIfNullArgument(original, kInstantiateNullMessage);
    return Internal_InstantiateSingle(original, position, rotation);
}

Object* Object::FindObjectOfType(managed::SystemType* type)
{
    managed::ArrayOf<Object*>* objects = FindObjectsOfType(type);
    if (objects == nullptr)
        managed::RaiseNullReference();
    return objects->GetLength() > 0 ? objects->Data()[0] : nullptr;
}

// ---- Internal calls --------------------------------------------------------------------------

managed::String* Object::ToString()
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(Object*), "RadirEngine.Object::ToString()")(this);
}

managed::String* Object::get_name()
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(Object*), "RadirEngine.Object::get_name()")(this);
}

void Object::set_name(managed::String* name)
{
    RADIR_INTERNAL_CALL(void (*)(Object*, managed::String*), "RadirEngine.Object::set_name(System.String)")(this, name);
}

HideFlags Object::get_hideFlags()
{
    return RADIR_INTERNAL_CALL(HideFlags(*)(Object*), "RadirEngine.Object::get_hideFlags()")(this);
}

void Object::set_hideFlags(HideFlags flags)
{
    RADIR_INTERNAL_CALL(void (*)(Object*, HideFlags), "RadirEngine.Object::set_hideFlags(RadirEngine.HideFlags)")(
        this, flags);
}

Object* Object::Internal_CloneSingle(Object* data)
{
    return RADIR_INTERNAL_CALL(
        Object * (*)(Object*), "RadirEngine.Object::Internal_CloneSingle(RadirEngine.Object)")(data);
}

Object* Object::Internal_InstantiateSingle(Object* data, Vector3 position, Quaternion rotation)
{
    return RADIR_INTERNAL_CALL(Object * (*)(Object*, Vector3*, Quaternion*),
        "RadirEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(RadirEngine.Object,RadirEngine.Vector3&,"
        "RadirEngine.Quaternion&)")(data, &position, &rotation);
}

void Object::Destroy(Object* object, float delay)
{
    RADIR_INTERNAL_CALL(void (*)(Object*, float), "RadirEngine.Object::Destroy(RadirEngine.Object,System.Single)")(
        object, delay);
}

void Object::DestroyImmediate(Object* object, bool allowDestroyingAssets)
{
    RADIR_INTERNAL_CALL(
        void (*)(Object*, bool), "RadirEngine.Object::DestroyImmediate(RadirEngine.Object,System.Boolean)")(
        object, allowDestroyingAssets);
}

void Object::DestroyObject(Object* object, float delay)
{
    RADIR_INTERNAL_CALL(
        void (*)(Object*, float), "RadirEngine.Object::DestroyObject(RadirEngine.Object,System.Single)")(object, delay);
}

void Object::DontDestroyOnLoad(Object* target)
{
    RADIR_INTERNAL_CALL(void (*)(Object*), "RadirEngine.Object::DontDestroyOnLoad(RadirEngine.Object)")(target);
}

managed::ArrayOf<Object*>* Object::FindObjectsOfType(managed::SystemType* type)
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<Object*> * (*)(managed::SystemType*),
        "RadirEngine.Object::FindObjectsOfType(System.Type)")(type);
}

managed::ArrayOf<Object*>* Object::FindSceneObjectsOfType(managed::SystemType* type)
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<Object*> * (*)(managed::SystemType*),
        "RadirEngine.Object::FindSceneObjectsOfType(System.Type)")(type);
}

managed::ArrayOf<Object*>* Object::FindObjectsOfTypeIncludingAssets(managed::SystemType* type)
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<Object*> * (*)(managed::SystemType*),
        "RadirEngine.Object::FindObjectsOfTypeIncludingAssets(System.Type)")(type);
}

bool Object::DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    return RADIR_INTERNAL_CALL(
        bool (*)(int32_t), "RadirEngine.Object::DoesObjectWithInstanceIDExist(System.Int32)")(instanceID);
}

RADIR_MANAGED_ENUM(HideFlags, "RadirEngine", "HideFlags")

// The two wrapper fields belong to managed::EngineObject; the engine reads them at fixed offsets.
RADIR_MANAGED_CLASS(Object, managed::Object, "RadirEngine", "Object")
{
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(GetInstanceID);
    RADIR_METHOD(GetHashCode);
    RADIR_METHOD(Equals);
    RADIR_METHOD(ToString);
    RADIR_METHOD(get_name);
    RADIR_METHOD(set_name);
    RADIR_METHOD(get_hideFlags);
    RADIR_METHOD(set_hideFlags);
    RADIR_METHOD(GetNativePointer).Private();
    RADIR_METHOD(HasNativeObject).Private();
    RADIR_METHOD(SameEngineObject).Private();
    RADIR_METHOD(op_Equality);
    RADIR_METHOD(op_Inequality);
    RADIR_METHOD(op_Implicit);
    RADIR_METHOD_AS("ThrowIfNullArgument", static_cast<void (*)(managed::Object*, managed::String*)>(
                                               &Object::ThrowIfNullArgument))
        .Private();
    RADIR_METHOD_AS("Instantiate", static_cast<Object* (*)(Object*)>(&Object::Instantiate));
    RADIR_METHOD_AS("Instantiate", &Object::InstantiatePlaced);
    RADIR_METHOD(Internal_CloneSingle).Private();
    RADIR_METHOD(Internal_InstantiateSingle).Private();
    RADIR_METHOD(Destroy);
    RADIR_METHOD_AS("Destroy", &Object::DestroyNow);
    RADIR_METHOD(DestroyImmediate);
    RADIR_METHOD_AS("DestroyImmediate", &Object::DestroyImmediateNoAssets);
    RADIR_METHOD(DestroyObject);
    RADIR_METHOD_AS("DestroyObject", &Object::DestroyObjectNow);
    RADIR_METHOD(DontDestroyOnLoad);
    RADIR_METHOD_AS("FindObjectsOfType",
        static_cast<managed::ArrayOf<Object*>* (*)(managed::SystemType*)>(&Object::FindObjectsOfType));
    RADIR_METHOD(FindSceneObjectsOfType);
    RADIR_METHOD(FindObjectsOfTypeIncludingAssets);
    RADIR_METHOD_AS("FindObjectOfType", static_cast<Object* (*)(managed::SystemType*)>(&Object::FindObjectOfType));
    RADIR_METHOD(DoesObjectWithInstanceIDExist).Private();
}
} // namespace RadirEngine
