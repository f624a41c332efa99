/*
 * Wraps the scripting runtime in free functions over opaque pointers to objects, classes, methods,
 * fields, arrays and threads. A typical call goes from names to a class, from the class to a
 * method, through MakeScriptingMethodRef to a method reference, and then to an invoke that takes
 * the arguments and an exception slot. Most functions are only declared here. The inline array
 * accessors compute element addresses themselves from a 32-byte header and 8-byte references, so
 * they hold only for a runtime with that array layout.
 */
#pragma once

#include "Runtime/CoreServices/Containers/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The engine's only door to the scripting runtime: every function forwards to one runtime
// operation and adds the engine's conventions (null checks, UTF-8 strings, the wrapper layout).

// Objects.
int32_t ScriptingObjectGetInstanceID(ScriptingObjectPtr object);
void ScriptingObjectSetInstanceID(ScriptingObjectPtr object, int32_t instanceID);
Object* ScriptingObjectGetCachedPtr(ScriptingObjectPtr object);
// Null marks a wrapper with no engine object behind it, and ScriptingObjectToNative raises on it.
// A pointer left here after the engine object is freed would pass that check and be used.
void ScriptingObjectSetCachedPtr(ScriptingObjectPtr object, Object* cachedPtr);
ScriptingClassPtr ScriptingObjectGetClass(ScriptingObjectPtr object);
// Allocation and construction are separate steps: the new object has had no constructor run until
// ScriptingObjectInit, ScriptingObjectInitAndLog or ScriptingObjectRunDefaultConstructor is called
// on it.
ScriptingObjectPtr ScriptingObjectNew(ScriptingClassPtr klass);
ScriptingObjectPtr ScriptingObjectNewForClassID(int classID);
// The class is ignored: a null reference carries no type, so the result is the same for every
// class.
inline ScriptingObjectPtr ScriptingNullForClass(ScriptingClassPtr)
{
    return nullptr;
}
void ScriptingObjectInit(ScriptingObjectPtr object, ScriptingExceptionPtr* exception);
void ScriptingObjectInitAndLog(ScriptingObjectPtr object);
// The parameterless constructor, its exception dropped; false when it threw.
bool ScriptingObjectRunDefaultConstructor(ScriptingObjectPtr object);
void* ScriptingObjectUnbox(ScriptingObjectPtr object);
// Boxing copies the value into a new object, so `value` must point at a whole instance of the
// class and may go away after the call.
ScriptingObjectPtr ScriptingValueBox(ScriptingClassPtr klass, const void* value);
// Resolves a base or interface method to the implementation the object's own class supplies.
// Invoking the base method's pointer directly would run the base body, even for an object that
// overrides it.
ScriptingMethod ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method);
// The object, or System.NullReferenceException "(null)" raised when it is null.
ScriptingObjectPtr ScriptingNullCheck(ScriptingObjectPtr object);

// Classes and types.
ScriptingClassPtr ScriptingClassFromName(const char* assemblyName, const char* namespaze, const char* name);
ScriptingClassPtr ScriptingClassFromImage(ScriptingImagePtr image, const char* namespaze, const char* name);
ScriptingImagePtr ScriptingGetCorlibImage();
ScriptingImagePtr ScriptingClassGetImage(ScriptingClassPtr klass);
// The image's file name, "RadirEngine.dll" for example.
const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass);
const char* ScriptingClassGetName(ScriptingClassPtr klass);
const char* ScriptingClassGetNamespace(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassGetDeclaringType(ScriptingClassPtr klass);
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr parent);
bool ScriptingClassIsSubclassOfNoInterfaces(ScriptingClassPtr klass, ScriptingClassPtr parent);
bool ScriptingClassHasParent(ScriptingClassPtr klass, ScriptingClassPtr parent);
bool ScriptingClassIsValueType(ScriptingClassPtr klass);
bool ScriptingClassIsEnum(ScriptingClassPtr klass);
bool ScriptingClassIsAbstract(ScriptingClassPtr klass);
bool ScriptingClassIsInterface(ScriptingClassPtr klass);
bool ScriptingClassIsGeneric(ScriptingClassPtr klass);
bool ScriptingClassIsInflated(ScriptingClassPtr klass);
int32_t ScriptingClassGetFlags(ScriptingClassPtr klass);
int32_t ScriptingClassGetInstanceSize(ScriptingClassPtr klass);
int32_t ScriptingClassArrayElementSize(ScriptingClassPtr klass);
ScriptingTypePtr ScriptingClassGetType(ScriptingClassPtr klass);
ScriptingObjectPtr ScriptingClassGetSystemType(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingClassFromSystemType(ScriptingObjectPtr systemType);
ScriptingClassPtr ScriptingClassFromType(ScriptingTypePtr type);
ScriptingClassPtr ScriptingTypeGetClassOrElementClass(ScriptingTypePtr type);
int32_t ScriptingTypeGetKind(ScriptingTypePtr type);
// Full type name; the caller frees it with free().
char* ScriptingTypeGetName(ScriptingTypePtr type);
ScriptingTypePtr ScriptingClassEnumBaseType(ScriptingClassPtr klass);
bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass);
ScriptingClassPtr ScriptingArrayClassGet(ScriptingClassPtr elementClass, int rank);
// Takes the class of the array itself, not of its elements: GetScriptingListView passes the class
// of the items array.
int32_t ScriptingArrayClassGetElementSize(ScriptingClassPtr arrayClass);
bool ScriptingClassIsGenericList(ScriptingClassPtr klass);
ScriptingFieldPtr ScriptingListGetItemsField(ScriptingClassPtr klass);

// Methods.
enum ScriptingMethodSearchFlags : int
{
    // Each flag is one bit, so they combine with |: 1 | 4 = 5 asks for an instance method without
    // parameters.
    kScriptingMethodInstanceOnly = 1,
    kScriptingMethodStaticOnly = 2,
    kScriptingMethodNoParameters = 4,
    kScriptingMethodDeclaredOnly = 8,
};
// An argumentCount of -1 accepts any number of parameters, which leaves the choice among overloads
// to the search order.
ScriptingMethodPtr ScriptingFindMethod(ScriptingClassPtr klass, const char* name, int argumentCount);
ScriptingMethodPtr ScriptingFindMethodWithFlags(
    ScriptingClassPtr klass, const char* name, int argumentCount, int flags);
void ScriptingClassGetMethods(ScriptingClassPtr klass, std::vector<ScriptingMethod>& methods);
const char* ScriptingMethodGetName(ScriptingMethodPtr method);
int32_t ScriptingMethodGetArgumentCount(ScriptingMethodPtr method);
ScriptingTypePtr ScriptingMethodGetArgumentType(ScriptingMethodPtr method, int index);
ScriptingTypePtr ScriptingMethodGetReturnType(ScriptingMethodPtr method);
ScriptingClassPtr ScriptingMethodGetClass(ScriptingMethodPtr method);
bool ScriptingMethodIsInstance(ScriptingMethodPtr method);
bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass);
// The second member is set to 0 and the pointer is not checked, so a failed lookup gives a
// reference that holds null; test the method before wrapping it.
inline ScriptingMethod MakeScriptingMethodRef(ScriptingMethodPtr method)
{
    return {method, 0};
}
// A null result alone does not show failure, since a void method or one that returns null gives
// the same. Read the exception slot to tell them apart.
ScriptingObjectPtr ScriptingMethodInvoke(ScriptingMethod method, ScriptingObjectPtr target,
    const ManagedCallArgs& arguments, ScriptingExceptionPtr* exception, bool convert);
ScriptingObjectPtr ScriptingMethodInvokeNoConvert(ScriptingMethod method, ScriptingObjectPtr target,
    const ManagedCallArgs& arguments, ScriptingExceptionPtr* exception);
// Invoke with plain argument pointers; the exception is dropped and the result null.
ScriptingObjectPtr ScriptingMethodInvokePlain(ScriptingMethodPtr method, void* target, void** arguments);
void ScriptingClassRunStaticConstructor(ScriptingClassPtr klass);

// Fields.
void ScriptingClassGetFields(ScriptingClassPtr klass, std::vector<ScriptingFieldPtr>& fields);
ScriptingFieldPtr ScriptingClassGetFieldByName(ScriptingClassPtr klass, const char* name);
const char* ScriptingFieldGetName(ScriptingFieldPtr field);
ScriptingTypePtr ScriptingFieldGetType(ScriptingFieldPtr field);
ScriptingClassPtr ScriptingFieldGetParent(ScriptingFieldPtr field);
intptr_t ScriptingFieldGetOffset(ScriptingFieldPtr field);
int32_t ScriptingFieldGetFlags(ScriptingFieldPtr field);
// The low four bits are compared as one number, not tested as separate bits: 0x16 (public and
// static) masks to 6 and passes, while 0x11 (private and static) masks to 1 and fails. Testing for
// any bit of 6 would also accept 2, 4 and 5, which are narrower access levels.
inline bool ScriptingFieldIsPublic(int32_t flags)
{
    return (flags & 0xF) == 6;
}
bool ScriptingFieldHasAttribute(ScriptingClassPtr klass, ScriptingFieldPtr field, ScriptingClassPtr attributeClass);
// The enum is the field's type, or its elements' type for an array or list field.
CoreString FormatUnsupportedEnumMessage(ScriptingFieldPtr field, ScriptingClassPtr enumClass);

// Strings and arrays.
ScriptingStringPtr ScriptingStringNew(const char* text);
ScriptingStringPtr ScriptingStringNewLength(const char* text, size_t length);
CoreString ScriptingStringToUTF8(ScriptingStringPtr string);
// The string's UTF-8 bytes in the caller's buffer, whose memory a caller converting every frame
// keeps from call to call; the view ends where the buffer's bytes do.
std::string_view ScriptingStringToUTF8(ScriptingStringPtr string, std::vector<char>& buffer);
// The class and the size must describe the same element, because callers go on to address the new
// array with that size.
ScriptingArrayPtr ScriptingArrayNew(ScriptingClassPtr elementClass, int elementSize, uint32_t length);
uint32_t ScriptingArrayGetLength(ScriptingArrayPtr array);
// Null for a null array.
ScriptingClassPtr ScriptingArrayGetElementClass(ScriptingArrayPtr array);
uint32_t ScriptingArrayGetLengthUnchecked(ScriptingArrayPtr array);
// Elements start 32 bytes into the array: index 3 with 4-byte elements lies at 32 + 3 * 4 = 44.
// Neither null nor the index is checked, so compare the index with the array's length first, and
// pass the element size the array was made with.
inline void* ScriptingArrayElementPtr(ScriptingArrayPtr array, uint32_t index, size_t elementSize)
{
    return reinterpret_cast<char*>(array) + 32 + index * elementSize;
}
// Only for arrays of references. The stride is fixed at 8 bytes, so index 2 reads offset 48; on an
// int array that would join two elements into a false pointer.
inline void* ScriptingArrayGetRef(ScriptingArrayPtr array, uint32_t index)
{
    return *static_cast<void**>(ScriptingArrayElementPtr(array, index, 8));
}
// A plain store without the runtime's element type check: the caller must make sure that the value
// is an instance the array may hold.
inline void ScriptingArraySetRef(ScriptingArrayPtr array, uint32_t index, void* value)
{
    *static_cast<void**>(ScriptingArrayElementPtr(array, index, 8)) = value;
}
// Gives the slot instead of its content, for code that reads or replaces the reference in place.
// The address points into the array, so it is good only while the array is alive.
inline void** ScriptingArrayRefAddress(ScriptingArrayPtr array, uint32_t index)
{
    return static_cast<void**>(ScriptingArrayElementPtr(array, index, 8));
}

// Handles, domain, threads, heap.
ScriptingGCHandle ScriptingGCHandleNewPinned(ScriptingObjectPtr object);
ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle);
// A pinned handle keeps its object alive until it is freed here, so each
// ScriptingGCHandleNewPinned needs one matching call.
void ScriptingGCHandleFree(ScriptingGCHandle handle);
ScriptingDomainPtr ScriptingGetDomain();
ScriptingThreadPtr ScriptingThreadCurrent();
// A thread the runtime did not start must attach before it touches managed objects or runs managed
// code, and detach before it ends.
ScriptingThreadPtr ScriptingThreadAttach(ScriptingDomainPtr domain);
void ScriptingThreadDetach(ScriptingThreadPtr thread);
void ScriptingGCCollect();
// Does no work and returns 0 whatever the state of the heap.
inline int ScriptingReleaseUnusedMemory()
{
    return 0;
}
using ScriptingLivenessReport = void (*)(ScriptingObjectPtr* objects, int count, void* userData);
using ScriptingWorldCallback = void (*)();
// Opens a search whose state the two traversal calls take; ScriptingLivenessEnd comes last.
// `userData` is for the report callback, while the two world callbacks take no arguments and must
// find their data elsewhere.
ScriptingLivenessState ScriptingLivenessBegin(ScriptingClassPtr filter, int maximumCount,
    ScriptingLivenessReport report, void* userData, ScriptingWorldCallback worldStopped,
    ScriptingWorldCallback worldStarted);
void ScriptingLivenessFromRoot(ScriptingObjectPtr root, ScriptingLivenessState state);
void ScriptingLivenessFromStatics(ScriptingLivenessState state);
void ScriptingLivenessEnd(ScriptingLivenessState state);

// Installs the wrapper binding of the object model (pinned handles, the two wrapper fields).
void InstallScriptingWrapperBinding();
