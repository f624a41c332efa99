/*
 * Gives engine code one set of plain functions over the managed runtime, most of them direct
 * forwards to its objects, classes, methods, fields, strings and handles. Null handling differs
 * from function to function: some answer null, 0 or an empty string, while others dereference
 * their argument at once, so check before passing a pointer that may be null. Calls take their
 * arguments from a ManagedCallArgs and either hand over its slots as they are or box each one
 * first. Exceptions come back through an out pointer, are logged, or are reduced to a bool,
 * depending on the function chosen.
 */
#include "Runtime/Mono/ScriptingAPI.h"

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Boxing.h"
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/RuntimeType.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/GCHandle.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Liveness.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Platform/ScriptingRuntime/Runtime.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/ThreadRecord.h"
#include "Platform/ScriptingRuntime/Type.h"
#include "Runtime/CoreServices/Containers/TempAllocGuard.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"
#include "Runtime/Mono/ManagedCallArgs.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStackTrace.h"

#include <cstdlib>
#include <cstring>

namespace
{
managed::EngineObject* AsWrapper(ScriptingObjectPtr object)
{
    // The cast is unchecked. The object must really be an engine object wrapper, or the id and
    // pointer would be read from, or written into, unrelated fields.
    return static_cast<managed::EngineObject*>(object);
}
} // namespace

// Objects.

int32_t ScriptingObjectGetInstanceID(ScriptingObjectPtr object)
{
    return object != nullptr ? AsWrapper(object)->instanceID : 0;
}

void ScriptingObjectSetInstanceID(ScriptingObjectPtr object, int32_t instanceID)
{
    // Unlike the getter, this needs a non-null object.
    AsWrapper(object)->instanceID = instanceID;
}

Object* ScriptingObjectGetCachedPtr(ScriptingObjectPtr object)
{
    // Null has two meanings here: there is no wrapper, or the wrapper has no native object set.
    return object != nullptr ? static_cast<Object*>(AsWrapper(object)->cachedPtr) : nullptr;
}

void ScriptingObjectSetCachedPtr(ScriptingObjectPtr object, Object* cachedPtr)
{
    AsWrapper(object)->cachedPtr = cachedPtr;
}

ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object)
{
    return object->GetClass();
}

// Makes the object only; its instance constructor is a separate step, run by ScriptingObjectInit
// or one of its variants.
ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass)
{
    // The runtime drops a static constructor's exception itself and answers null when full.
    return managed::NewObject(klass);
}

ScriptingObjectPtr ScriptingObjectNewForClassID(int classID)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return nullptr;
    ScriptingClassPtr klass = manager->ClassIDToScriptingClass(classID);
    // Climbs the native class chain until a class with a managed counterpart is found. If class
    // 900 has none and its base 800 has one, the second lookup succeeds and the object is of 800's
    // class. Id 0 ends the climb, and the answer is null if that has no class either.
    while (klass == nullptr && classID != 0)
    {
        classID = Object::GetSuperClassID(classID);
        klass = manager->ClassIDToScriptingClass(classID);
    }
    return klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
}

void ScriptingObjectInit(ScriptingObjectPtr object, ScriptingExceptionPtr* exception)
{
    managed::RunDefaultConstructor(object, exception);
}

void ScriptingObjectInitAndLog(ScriptingObjectPtr object)
{
    // Null is accepted so that the result of a failed allocation can be passed straight in.
    if (object == nullptr)
        return;
    ScriptingExceptionPtr exception = nullptr;
    managed::RunDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

bool ScriptingObjectRunDefaultConstructor(ScriptingObjectPtr object)
{
    // The exception is neither logged nor handed on; the caller learns only that there was one.
    // Use ScriptingObjectInitAndLog where the message matters.
    ScriptingExceptionPtr exception = nullptr;
    managed::RunDefaultConstructor(object, &exception);
    return exception == nullptr;
}

void* ScriptingObjectUnbox(ScriptingObjectPtr object)
{
    return managed::Unbox(object);
}

ScriptingObjectPtr ScriptingValueBox(ScriptingClassPtr klass, const void* value)
{
    return managed::Box(klass, value);
}

ScriptingMethod ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method)
{
    // Resolved from the object's actual class, so an override is found even when method was looked
    // up on a base class.
    return MakeScriptingMethodRef(object->GetClass()->GetVirtualImplementation(method));
}

ScriptingObjectPtr ScriptingNullCheck(ScriptingObjectPtr object)
{
    return RaiseNullReferenceIfNull(object);
}

// Classes and types.

ScriptingClassPtr ScriptingClassFromName(const char* assemblyName, const char* namespaze, const char* name)
{
    // Without a manager only the core library can be searched, and assemblyName is ignored. A
    // class from another assembly is then looked for in the wrong image, so such lookups have to
    // wait until the manager exists.
    if (MonoManager* manager = GetMonoManagerPtr())
        return manager->GetScriptingClass(assemblyName, namespaze, name);
    return ScriptingClassFromImage(ScriptingGetCorlibImage(), namespaze, name);
}

ScriptingClassPtr ScriptingClassFromImage(ScriptingImagePtr image, const char* namespaze, const char* name)
{
    return image != nullptr ? image->FindClass(namespaze, name) : nullptr;
}

ScriptingImagePtr ScriptingGetCorlibImage()
{
    return managed::Runtime::GetCorlib();
}

ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass)
{
    return klass->GetImage();
}

const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass)
{
    return klass->GetImage()->GetName();
}

const char* ScriptingClassGetName(ScriptingClassPtr klass)
{
    return klass->GetName();
}

const char* ScriptingClassGetNamespace(ScriptingClassPtr klass)
{
    return klass->GetNamespace();
}

ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass)
{
    return klass->GetParent();
}

ScriptingClassPtr ScriptingClassGetDeclaringType(ScriptingClassPtr klass)
{
    return klass->GetDeclaringType();
}

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr parent)
{
    // The flag makes interfaces count as parents. The variant below passes false and follows base
    // classes only.
    return klass->IsSubclassOf(parent, true);
}

bool ScriptingClassIsSubclassOfNoInterfaces(ScriptingClassPtr klass, ScriptingClassPtr parent)
{
    return klass->IsSubclassOf(parent, false);
}

bool ScriptingClassHasParent(ScriptingClassPtr klass, ScriptingClassPtr parent)
{
    return klass->HasParent(parent);
}

bool ScriptingClassIsValueType(ScriptingClassPtr klass)
{
    return klass->IsValueType();
}

bool ScriptingClassIsEnum(ScriptingClassPtr klass)
{
    return klass->IsEnum();
}

bool ScriptingClassIsAbstract(ScriptingClassPtr klass)
{
    return klass->IsAbstract();
}

bool ScriptingClassIsInterface(ScriptingClassPtr klass)
{
    return klass->IsInterface();
}

bool ScriptingClassIsGeneric(ScriptingClassPtr klass)
{
    return klass->IsGenericDefinition();
}

bool ScriptingClassIsInflated(ScriptingClassPtr klass)
{
    return klass->IsGenericInstance();
}

int32_t ScriptingClassGetFlags(ScriptingClassPtr klass)
{
    return int32_t(klass->GetFlags());
}

int32_t ScriptingClassGetInstanceSize(ScriptingClassPtr klass)
{
    return klass->GetInstanceSize();
}

int32_t ScriptingClassArrayElementSize(ScriptingClassPtr klass)
{
    // Takes the class of the elements, whereas ScriptingArrayClassGetElementSize takes the class
    // of the array. Both end in the same value size, so passing the wrong kind of class gives a
    // wrong number without any error.
    return klass->GetValueSize();
}

ScriptingTypePtr ScriptingClassGetType(ScriptingClassPtr klass)
{
    return klass->GetType();
}

ScriptingObjectPtr ScriptingClassGetSystemType(ScriptingClassPtr klass)
{
    // Null is let through, so a failed class lookup can be chained into this call; the reverse
    // lookup below does the same.
    return klass != nullptr ? klass->GetSystemType() : nullptr;
}

ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr systemType)
{
    return systemType != nullptr ? managed::ClassFromSystemType(systemType) : nullptr;
}

ScriptingClassPtr ScriptingClassFromType(ScriptingTypePtr type)
{
    return type->GetClass();
}

ScriptingClassPtr ScriptingTypeGetClassOrElementClass(ScriptingTypePtr type)
{
    return type->GetClassOrElementClass();
}

int32_t ScriptingTypeGetKind(ScriptingTypePtr type)
{
    return int32_t(type->GetKind());
}

char* ScriptingTypeGetName(ScriptingTypePtr type)
{
    // The caller owns the copy and must release it with free(), not delete.
    return strdup(type->GetFullName().c_str());
}

ScriptingTypePtr ScriptingClassEnumBaseType(ScriptingClassPtr klass)
{
    return klass->GetEnumBaseType();
}

bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass)
{
    return klass->HasAttribute(attributeClass);
}

ScriptingClassPtr ScriptingArrayClassGet(ScriptingClassPtr elementClass, int rank)
{
    return managed::Registry::GetArrayClass(elementClass, rank);
}

int32_t ScriptingArrayClassGetElementSize(ScriptingClassPtr arrayClass)
{
    return arrayClass->GetElementClass()->GetValueSize();
}

bool ScriptingClassIsGenericList(ScriptingClassPtr klass)
{
    // The name carries the number of type parameters after the backtick, so List`1 is the list
    // with one. The image test rejects a class of the same name declared in another assembly.
    return strcmp(klass->GetName(), "List`1") == 0 && klass->GetImage() == ScriptingGetCorlibImage();
}

ScriptingFieldPtr ScriptingListGetItemsField(ScriptingClassPtr klass)
{
    if (!ScriptingClassIsGenericList(klass))
        return nullptr;
    const std::vector<managed::Field*>& fields = klass->GetFields();
    // Picked by position, not by name: this relies on the class library declaring the items array
    // as the second field of its list. Changing the order of those fields would make callers read
    // the wrong one.
    return fields.size() >= 2 ? fields[1] : nullptr;
}

// Methods.

ScriptingMethodPtr ScriptingFindMethod(ScriptingClassPtr klass, const char* name, int argumentCount)
{
    return ScriptingFindMethodWithFlags(klass, name, argumentCount, 0);
}

ScriptingMethodPtr ScriptingFindMethodWithFlags(ScriptingClassPtr klass, const char* name, int argumentCount, int flags)
{
    return klass->FindMethod(name, argumentCount, uint32_t(flags));
}

void ScriptingClassGetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethod>& methods)
{
    // Appends without clearing, so a vector that is used again keeps its earlier entries.
    // ScriptingClassGetFields works the same way.
    for (const managed::Method* method : klass->GetMethods())
        methods.push_back(MakeScriptingMethodRef(method));
}

const char* ScriptingMethodGetName(ScriptingMethodPtr method)
{
    return method->GetName();
}

int32_t ScriptingMethodGetArgumentCount(ScriptingMethodPtr method)
{
    return method->GetParameterCount();
}

ScriptingTypePtr ScriptingMethodGetArgumentType(ScriptingMethodPtr method, int index)
{
    // Parameters count from 0 without the target object, the numbering BoxCallArgument uses for
    // its slots. The index isn't checked here.
    return method->GetParameterType(index);
}

ScriptingTypePtr ScriptingMethodGetReturnType(ScriptingMethodPtr method)
{
    return method->GetReturnType();
}

ScriptingClassPtr ScriptingMethodGetClass(ScriptingMethodPtr method)
{
    return method->GetClass();
}

bool ScriptingMethodIsInstance(ScriptingMethodPtr method)
{
    return !method->IsStatic();
}

bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass)
{
    return method->HasAttribute(attributeClass);
}

namespace
{
// The converting call takes every argument as an object: values are boxed from their slot as the
// kind they were added with, value-type data as the parameter's class.
managed::Object* BoxCallArgument(ScriptingMethodPtr method, const ManagedCallArgs& arguments, int index)
{
    // For the value kinds the slot holds the address of the value; for the remaining kinds it
    // holds the object itself, which the default case passes on unboxed.
    void* pointer = arguments.argumentPointers[index];
    switch (arguments.kinds[index])
    {
        case ManagedCallArgs::kBoolean:
            return managed::Box(managed::ClassOf<bool>(), pointer);
        case ManagedCallArgs::kInt:
            return managed::Box(managed::ClassOf<int32_t>(), pointer);
        case ManagedCallArgs::kFloat:
            return managed::Box(managed::ClassOf<float>(), pointer);
        case ManagedCallArgs::kLong:
            return managed::Box(managed::ClassOf<int64_t>(), pointer);
        case ManagedCallArgs::kIntPtr:
            return managed::Box(managed::ClassOf<void*>(), pointer);
        case ManagedCallArgs::kEnum:
        case ManagedCallArgs::kStruct:
        {
            ScriptingTypePtr type = method->GetParameterType(index);
            ScriptingClassPtr klass = type != nullptr ? type->GetClass() : nullptr;
            // The declared parameter may not be a value type, for example a parameter of type
            // object. An enum is then boxed as a plain int32, while a struct has no class to box
            // it with and is passed as null.
            if (klass == nullptr || !klass->IsValueType())
                klass = arguments.kinds[index] == ManagedCallArgs::kEnum ? managed::ClassOf<int32_t>() : nullptr;
            return klass != nullptr && pointer != nullptr ? managed::Box(klass, pointer) : nullptr;
        }
        default:
            return static_cast<managed::Object*>(pointer);
    }
}
} // namespace

ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethod method, ScriptingObjectPtr target,
    const ManagedCallArgs& arguments, ScriptingExceptionPtr* exception, bool convert)
{
    // The direct path hands over the raw slots, so each argument must already have exactly the
    // type the method declares. The const_cast is there because Invoke takes a non-const array.
    if (!convert)
        return method.method->Invoke(target, const_cast<void**>(arguments.argumentPointers), exception);
    // On the stack, where the collector sees the boxes.
    managed::Object* objects[ManagedCallArgs::kMaxArguments];
    // Only the first count entries are filled, and the rest stay uninitialized. That is why count
    // is passed along below, and it must not exceed kMaxArguments.
    for (int i = 0; i < arguments.count; ++i)
        objects[i] = BoxCallArgument(method.method, arguments, i);
    return method.method->InvokeConverted(target, objects, arguments.count, exception);
}

ScriptingObjectPtr ScriptingMethodInvokeNoConvert(ScriptingMethod method, ScriptingObjectPtr target,
    const ManagedCallArgs& arguments, ScriptingExceptionPtr* exception)
{
    return ScriptingMethodInvoke(method, target, arguments, exception, false);
}

ScriptingObjectPtr ScriptingMethodInvokePlain(ScriptingMethodPtr method, void* target, void** arguments)
{
    // No exception slot is passed, so a caller that has to inspect an exception needs
    // ScriptingMethodInvoke instead.
    return method->Invoke(target, arguments, nullptr);
}

void ScriptingClassRunStaticConstructor(ScriptingClassPtr klass)
{
    // Receives an exception from the static constructor and is then dropped: the caller isn't told
    // and nothing is logged here.
    ScriptingExceptionPtr exception = nullptr;
    klass->RunStaticConstructor(&exception);
}

// Fields.

void ScriptingClassGetFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields)
{
    fields.insert(fields.end(), klass->GetFields().begin(), klass->GetFields().end());
}

ScriptingFieldPtr ScriptingClassGetFieldByName(ScriptingClassPtr klass, const char* name)
{
    return klass->FindField(name);
}

const char* ScriptingFieldGetName(ScriptingFieldPtr field)
{
    return field->GetName();
}

ScriptingTypePtr ScriptingFieldGetType(ScriptingFieldPtr field)
{
    return field->GetType();
}

ScriptingClassPtr ScriptingFieldGetParent(ScriptingFieldPtr field)
{
    return field->GetParent();
}

intptr_t ScriptingFieldGetOffset(ScriptingFieldPtr field)
{
    return field->GetOffset();
}

int32_t ScriptingFieldGetFlags(ScriptingFieldPtr field)
{
    return int32_t(field->GetFlags());
}

bool ScriptingFieldHasAttribute(ScriptingClassPtr, ScriptingFieldPtr field, ScriptingClassPtr attributeClass)
{
    // The class parameter is unused; the field alone decides the answer.
    return field->HasAttribute(attributeClass);
}

CoreString FormatUnsupportedEnumMessage(ScriptingFieldPtr field, ScriptingClassPtr enumClass)
{
    // The class named last is the one that declares the field, which may be a base of the class
    // being examined. For enum Mode and field state declared in Door: "Unsupported enum type
    // 'Mode' used for field 'state' in class 'Door'".
    return FormatString("Unsupported enum type '%s' used for field '%s' in class '%s'", enumClass->GetName(),
        field->GetName(), field->GetParent()->GetName());
}

// Strings and arrays.

ScriptingStringPtr ScriptingStringNew(const char* text)
{
    // Needs zero-terminated text. The variant below takes the length from the caller, which suits
    // a piece of a longer buffer.
    return managed::String::NewFromUTF8(text);
}

ScriptingStringPtr ScriptingStringNewLength(const char* text, size_t length)
{
    return managed::String::NewFromUTF8(text, length);
}

CoreString ScriptingStringToUTF8(ScriptingStringPtr string)
{
    if (string == nullptr)
        return CoreString();
    size_t length = size_t(string->GetLength());
    // Sized for the worst case, so that the conversion needs no second pass. One UTF-16 unit
    // becomes at most 3 bytes, and a surrogate pair 4 bytes for 2 units, so 4 per unit is ample: 5
    // units reserve 21 bytes and need at most 15. The extra byte keeps the size above zero for an
    // empty string.
    TempAllocGuard buffer(length * 4 + 1, 1);
    size_t written = 0;
    ConvertUTF16ToUTF8(reinterpret_cast<const uint16_t*>(string->GetChars()), length, buffer.As<char>(), written);
    // Built from the written count, so zero characters inside the string are kept.
    return CoreString(buffer.As<char>(), written);
}

// The returned view points into buffer and holds only until the buffer is changed, resized or
// destroyed. A second call with the same buffer overwrites the text of the first. A null string
// gives an empty view and leaves the buffer alone.
std::string_view ScriptingStringToUTF8(ScriptingStringPtr string, std::vector<char>& buffer)
{
    if (string == nullptr)
        return std::string_view();
    const size_t length = size_t(string->GetLength());
    // The buffer grows but never shrinks, so one buffer can serve many strings: after 10 units it
    // has at least 41 bytes, and a string of 3 units, needing 13, reuses it without allocating.
    if (buffer.size() < length * 4 + 1)
        buffer.resize(length * 4 + 1);
    size_t written = 0;
    ConvertUTF16ToUTF8(reinterpret_cast<const uint16_t*>(string->GetChars()), length, buffer.data(), written);
    return std::string_view(buffer.data(), written);
}

ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, int, uint32_t length)
{
    // The unnamed middle argument is ignored; the runtime gets only the element class and the
    // length.
    return managed::Array::New(elementClass, length);
}

uint32_t ScriptingArrayGetLength(ScriptingArrayPtr array)
{
    return array != nullptr ? array->GetLength() : 0;
}

ScriptingClassPtr ScriptingArrayGetElementClass(ScriptingArrayPtr array)
{
    return array != nullptr ? array->GetElementClass() : nullptr;
}

uint32_t ScriptingArrayGetLengthUnchecked(ScriptingArrayPtr array)
{
    // For callers that have already ruled out null; ScriptingArrayGetLength answers 0 for it
    // instead.
    return array->GetLength();
}

// Handles, domain, threads, heap.

ScriptingGCHandle ScriptingGCHandleNewPinned(ScriptingObjectPtr object)
{
    // A pinned object is neither moved nor collected while the handle lives, so its address can be
    // kept in native code. Each handle has to be released with ScriptingGCHandleFree, or the
    // object stays alive.
    return managed::GCHandle::NewPinned(object);
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    return managed::GCHandle::GetTarget(handle);
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    managed::GCHandle::Free(handle);
}

ScriptingDomainPtr ScriptingGetDomain()
{
    return managed::Runtime::GetDomain();
}

ScriptingThreadPtr ScriptingThreadCurrent()
{
    return managed::ThreadRecord::Current();
}

ScriptingThreadPtr ScriptingThreadAttach(ScriptingDomainPtr domain)
{
    // A thread made by native code has to be attached before it works with managed objects. Keep
    // the returned record, as it is what ScriptingThreadDetach takes.
    return managed::ThreadRecord::Attach(domain);
}

void ScriptingThreadDetach(ScriptingThreadPtr thread)
{
    managed::ThreadRecord::Detach(thread);
}

void ScriptingGCCollect()
{
    managed::Heap::Collect();
}

ScriptingLivenessState ScriptingLivenessBegin(ScriptingClassPtr filter, int maximumCount,
    ScriptingLivenessReport report, void* userData, ScriptingWorldCallback worldStopped,
    ScriptingWorldCallback worldStarted)
{
    // Starts a walk whose state goes to the three functions below: add roots or statics first,
    // then pass the state to ScriptingLivenessEnd and don't use it again. The callbacks named for
    // a stopped and a started world must not be swapped.
    return managed::LivenessWalk::Begin(filter, maximumCount, report, userData, worldStopped, worldStarted);
}

void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessState state)
{
    // The state is dereferenced unchecked, here and for the statics, so it must come from a
    // successful begin.
    state->FromRoot(root);
}

void ScriptingLivenessFromStatics(ScriptingLivenessState state)
{
    state->FromStatics();
}

void ScriptingLivenessEnd(ScriptingLivenessState state)
{
    managed::LivenessWalk::End(state);
}

void InstallScriptingWrapperBinding()
{
    // Lets wrapper code make and free handles and set the native pointer through a table instead
    // of calling this layer by name. The entries are matched by position, so their order must
    // follow the struct's fields. It is static because its address stays in use after the return.
    static const ScriptingWrapperBinding binding = {
        &ScriptingGCHandleNewPinned,
        &ScriptingGCHandleFree,
        &ScriptingObjectSetCachedPtr,
    };
    SetScriptingWrapperBinding(&binding);
}
