/*
 * Turns names into class and method handles, and refills the engine's stored handles when
 * assemblies load. The Find functions return null in silence; the Require functions build on them
 * and log an error, but still return null, so their callers must test the result too. Other code
 * registers pairs of build and clear callbacks. RebindManagedClasses runs the builds and then
 * fills the common record, and ClearManagedClassTables runs the clears.
 */
#include "Runtime/Mono/ScriptingClassLookup.h"

#include "Runtime/CoreServices/Callbacks/CallbackArray.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/ScriptingAPI.h"

namespace
{
// Zero at load time; main thread only.
CallbackArray<void()> s_BuildTables;
CallbackArray<void()> s_ClearTables;

constexpr const char* kCorlib = "mscorlib.dll";
} // namespace

ScriptingClassPtr FindScriptingClass(const char* assembly, const char* namespaze, const char* name)
{
    return ScriptingClassFromName(assembly, namespaze, name);
}

ScriptingClassPtr RequireScriptingClass(const char* assembly, const char* namespaze, const char* name)
{
    ScriptingClassPtr klass = FindScriptingClass(assembly, namespaze, name);
    if (klass == nullptr)
    {
        CoreString message = FormatString("Unable to find type [%s]%s.%s", assembly, namespaze, name);
        WriteLogEntry(message.c_str(), 0, "", 0, kLogModeError, 0);
    }
    return klass;
}

ScriptingMethodPtr FindScriptingMethodByNames(
    const char* assembly, const char* namespaze, const char* className, const char* methodName)
{
    ScriptingClassPtr klass = FindScriptingClass(assembly, namespaze, className);
    // The -1 accepts any parameter count, so for an overloaded name this gives whichever overload
    // is found first.
    return klass != nullptr ? ScriptingFindMethod(klass, methodName, -1) : nullptr;
}

ScriptingMethodPtr RequireScriptingMethod(
    const char* assembly, const char* namespaze, const char* className, const char* methodName)
{
    ScriptingMethodPtr method = FindScriptingMethodByNames(assembly, namespaze, className, methodName);
    // A missing class and a missing method both end here, so the message alone does not tell which
    // of the two was absent.
    if (method == nullptr)
    {
        CoreString message
            = FormatString("Unable to find method %s in [%s]%s.%s", methodName, assembly, namespaze, className);
        WriteLogEntry(message.c_str(), 0, "", 0, kLogModeError, 0);
    }
    return method;
}

ScriptingMethodPtr FindScriptingMethodWithFlags(ScriptingClassPtr klass, const char* name, int flags)
{
    return klass != nullptr ? ScriptingFindMethodWithFlags(klass, name, -1, flags) : nullptr;
}

ScriptingMethodPtr FindMethodInHierarchy(const char* name, ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    for (; klass != nullptr && klass != stopClass; klass = ScriptingClassGetParent(klass))
    {
        // Declared-only keeps each lookup to one level. Without it the first lookup would search
        // the bases as well and could return a method of the stop class or above. For C : B : A
        // with A as the stop class, C is searched, then B, and the result is null if neither
        // declares the name.
        if (ScriptingMethodPtr method = ScriptingFindMethodWithFlags(klass, name, -1, kScriptingMethodDeclaredOnly))
            return method;
    }
    return nullptr;
}

// Given Enemy : Pool<int> : Behaviour, a start at Enemy returns Enemy at once, while a start at
// Pool<int> skips that instance and returns Behaviour.
ScriptingClassPtr SkipGenericScriptingClasses(ScriptingClassPtr klass, ScriptingClassPtr stopClass)
{
    for (; klass != nullptr && klass != stopClass; klass = ScriptingClassGetParent(klass))
    {
        if (!ScriptingClassIsGeneric(klass) && !ScriptingClassIsInflated(klass))
            return klass;
    }
    // Also reached when the chain runs out, so the stop class comes back even if it is no ancestor
    // of the class, and null comes back if no stop class was given.
    return stopClass;
}

void RegisterManagedClassTable(ManagedClassTableCallback build, ManagedClassTableCallback clear)
{
    s_BuildTables.Register(build);
    s_ClearTables.Register(clear);
}

void RebindManagedClasses(CommonScriptingClasses& common)
{
    // The builds run before the core record is read, so that handles they bind during this rebind
    // are the ones seen below.
    s_BuildTables.Invoke();
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    // The image is taken from a class already found, so it is null when that class is.
    common.engineImage = core.object != nullptr ? ScriptingClassGetImage(core.object) : nullptr;

    const char* collections = "System.Collections";
    // Each assignment replaces the handle of the previous load, with null if the lookup fails. A
    // failure is logged and the remaining lookups still run, so one missing class leaves only its
    // own entry, and what derives from it, empty.
    common.iEnumerator = RequireScriptingClass(kCorlib, collections, "IEnumerator");
    common.systemObject = RequireScriptingClass(kCorlib, "System", "Object");
    common.string = RequireScriptingClass(kCorlib, "System", "String");
    common.int32 = RequireScriptingClass(kCorlib, "System", "Int32");
    common.single = RequireScriptingClass(kCorlib, "System", "Single");
    common.doubleClass = RequireScriptingClass(kCorlib, "System", "Double");
    common.byteClass = RequireScriptingClass(kCorlib, "System", "Byte");
    common.charClass = RequireScriptingClass(kCorlib, "System", "Char");
    common.intPtr = RequireScriptingClass(kCorlib, "System", "IntPtr");
    common.uInt16 = RequireScriptingClass(kCorlib, "System", "UInt16");
    common.uInt32 = RequireScriptingClass(kCorlib, "System", "UInt32");
    common.int16 = RequireScriptingClass(kCorlib, "System", "Int16");
    common.int64 = RequireScriptingClass(kCorlib, "System", "Int64");
    common.boolean = RequireScriptingClass(kCorlib, "System", "Boolean");
    common.multicastDelegate = RequireScriptingClass(kCorlib, "System", "MulticastDelegate");
    common.hashtable = RequireScriptingClass(kCorlib, collections, "Hashtable");
    common.arrayList = RequireScriptingClass(kCorlib, collections, "ArrayList");
    common.iList = RequireScriptingClass(kCorlib, collections, "IList");
    common.iDictionary = RequireScriptingClass(kCorlib, collections, "IDictionary");
    common.dateTime = RequireScriptingClass(kCorlib, "System", "DateTime");
    // These are the interfaces' own declarations, which have no body. Resolve them against the
    // object with ScriptingObjectGetVirtualMethod before invoking. A property getter is found
    // under its metadata name, hence get_Current.
    common.iEnumeratorMoveNext = RequireScriptingMethod(kCorlib, collections, "IEnumerator", "MoveNext");
    common.iEnumeratorCurrent = RequireScriptingMethod(kCorlib, collections, "IEnumerator", "get_Current");
    common.iDisposableDispose = RequireScriptingMethod(kCorlib, "System", "IDisposable", "Dispose");
    common.enumClass = RequireScriptingClass(kCorlib, "System", "Enum");
    // Derived from the Single class, so it must follow that lookup; rank 1 makes it the class of
    // float[].
    common.singleArray = common.single != nullptr ? ScriptingArrayClassGet(common.single, 1) : nullptr;
}

void ClearManagedClassTables()
{
    s_ClearTables.Invoke();
}
