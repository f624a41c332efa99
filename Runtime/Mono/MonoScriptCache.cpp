#include "Runtime/Mono/MonoScriptCache.h"

#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/Mono/CoreScriptingClasses.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/Object.h"

#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>

namespace
{
struct ScriptMethodSlotEntry
{
    const char* name;
    ScriptMethodCheck check;
};

ScriptingMethodPtr CheckRenderImage(ScriptingMethodPtr method, ScriptingClassPtr klass, const Object* requester)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    const ScriptingClassPtr expected[] = {core.renderTexture, core.renderTexture};
    return CheckScriptMethodParameters(method, klass, expected, 2, requester);
}

ScriptingMethodPtr CheckSerializeNetworkView(ScriptingMethodPtr method, ScriptingClassPtr klass, const Object* requester)
{
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    const ScriptingClassPtr expected[] = {core.bitStream, core.networkMessageInfo};
    return CheckScriptMethodParameters(
        method, klass, expected, ScriptingMethodGetArgumentCount(method) == 1 ? 1 : 2, requester);
}

ScriptingMethodPtr CheckNetworkInstantiate(ScriptingMethodPtr method, ScriptingClassPtr klass, const Object* requester)
{
    const ScriptingClassPtr expected[] = {GetCoreScriptingClasses().networkMessageInfo};
    return CheckScriptMethodParameters(method, klass, expected, 1, requester);
}

ScriptingMethodPtr CheckAudioFilterRead(ScriptingMethodPtr method, ScriptingClassPtr klass, const Object* requester)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    const ScriptingClassPtr expected[] = {common.singleArray, common.int32};
    return CheckScriptMethodParameters(method, klass, expected, 2, requester);
}

// The process-wide name table; filled before any cache is built.
ScriptMethodSlotEntry s_ScriptMethodSlots[kScriptMethodSlotCount] = {
    {"Update", nullptr},
    {"LateUpdate", nullptr},
    {"FixedUpdate", nullptr},
    {"Awake", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderObject", nullptr},
    {"OnEnable", nullptr},
    {"OnDisable", nullptr},
    {"OnDisableINTERNAL", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderImage", &CheckRenderImage},
    {"OnDrawGizmos", nullptr},
    {"OnGUI", nullptr},
    {"OnValidate", nullptr},
    {"OnSerializeNetworkView", &CheckSerializeNetworkView},
    {"OnNetworkInstantiate", &CheckNetworkInstantiate},
    {"OnDestroy", nullptr},
    {"OnAudioFilterRead", &CheckAudioFilterRead},
    {"OnDidApplyAnimationProperties", nullptr},
};

void (*s_RPCNameRegistrationHook)(const char* methodName) = nullptr;

void LogScriptError(const CoreString& text, const Object* requester)
{
    WriteLogEntry(text.c_str(), 0, "Runtime/Mono/MonoScriptCache", 0, kLogModeScriptCacheNotice | kLogModeLog,
        requester != nullptr ? int(requester->GetInstanceID()) : 0);
}

// Outer classes first, joined by "+".
std::string NestedScriptClassName(ScriptingClassPtr klass)
{
    std::string name = ScriptingClassGetName(klass);
    for (ScriptingClassPtr outer = ScriptingClassGetDeclaringType(klass); outer != nullptr;
         outer = ScriptingClassGetDeclaringType(outer))
        name = std::string(ScriptingClassGetName(outer)) + "+" + name;
    return name;
}

int ScriptKindOf(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return kScriptKindMissing;
    if (ScriptingClassIsAbstract(klass) || ScriptingClassIsInterface(klass))
        return kScriptKindAbstract;
    if (ScriptingClassIsGeneric(klass) || ScriptingClassIsInflated(klass))
        return kScriptKindGeneric;
    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    if (core.monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, core.monoBehaviour))
        return kScriptKindMonoBehaviour;
    if (core.scriptableObject != nullptr && ScriptingClassIsSubclassOf(klass, core.scriptableObject))
        return kScriptKindScriptableObject;
    return kScriptKindNotDerived;
}

using ScriptMethodMap = std::map<std::string_view, ScriptingMethodPtr>;

// Every instance method of the class and its bases up to RadirEngine.Object, most derived class
// first, each class's in the runtime's order.
template<class Visit> void ForEachChainInstanceMethod(ScriptingClassPtr klass, Visit visit)
{
    ScriptingClassPtr engineObject = GetCoreScriptingClasses().object;
    std::vector<ScriptingMethod> methods;
    for (ScriptingClassPtr current = klass; current != nullptr; current = ScriptingClassGetParent(current))
    {
        methods.clear();
        ScriptingClassGetMethods(current, methods);
        for (const ScriptingMethod& method : methods)
        {
            if (ScriptingMethodIsInstance(method.method))
                visit(method.method);
        }
        if (current == engineObject)
            break;
    }
}

// By name: the most derived class's, and within a class the first listed, wins.
void CollectScriptMethods(ScriptingClassPtr klass, ScriptMethodMap& map)
{
    ForEachChainInstanceMethod(
        klass, [&](ScriptingMethodPtr method) { map.emplace(ScriptingMethodGetName(method), method); });
}

bool ReturnsEnumerator(ScriptingMethodPtr method)
{
    ScriptingTypePtr type = ScriptingMethodGetReturnType(method);
    return type != nullptr && ScriptingClassFromType(type) == GetScriptingManager().GetCommonClasses().iEnumerator;
}

ScriptingMethodPtr AcceptSlotMethod(
    int slot, ScriptingMethodPtr method, ScriptingClassPtr klass, const Object* requester)
{
    const ScriptMethodSlotEntry& entry = s_ScriptMethodSlots[slot];
    const char* className = ScriptingClassGetName(klass);
    if (entry.check != nullptr)
        return entry.check(method, klass, requester);
    if (ScriptingMethodGetArgumentCount(method) != 0)
    {
        LogScriptError(FormatString("Script error (%s): %s() can not take parameters.", className, entry.name),
            requester);
        return nullptr;
    }
    if (!ReturnsEnumerator(method))
        return method;
    if (slot == kScriptCoroutineStart || slot == kScriptCoroutineMain)
        return method;
    if (slot == kScriptStart || slot == kScriptMain)
        return nullptr;
    LogScriptError(FormatString("Script error (%s): %s() can not be a coroutine.", className, entry.name), requester);
    return nullptr;
}

bool MessageParameterAccepted(ScriptingClassPtr parameterClass, const NativeMessage& message)
{
    const int parameterType = message.parameterType;
    const ScriptingManager& manager = GetScriptingManager();
    if (message.parameterTypeName != nullptr && message.parameterTypeName[0] != '\0'
        && parameterClass == ScriptingClassFromImage(manager.GetCommonClasses().engineImage, "RadirEngine",
               message.parameterTypeName))
        return true;
    if (parameterClass == manager.GetCommonClasses().systemObject)
        return true;
    if (parameterType >= kMessageParameterInt && manager.LookupClassID(parameterClass) == parameterType)
        return true;
    if (parameterType >= 0 && parameterType < kClassIDCount)
    {
        const int classID = ClassIDFromManagedClass(parameterClass);
        if (classID != -1 && Object::IsDerivedFromClassID(classID, parameterType))
            return true;
    }
    return parameterType == kMessageParameterScriptObject;
}

ScriptingMethodPtr AcceptMessageMethod(ScriptingMethodPtr method, const NativeMessage& message, const Object* requester)
{
    const int parameters = ScriptingMethodGetArgumentCount(method);
    if (parameters == 0)
        return method;
    if (parameters >= 2)
    {
        LogScriptError(FormatString("Script error: %s\nThe message must have 0 or 1 parameters.\nThe message will be "
                                    "ignored.",
                           message.name),
            requester);
        return nullptr;
    }
    if (message.parameterType == kMessageParameterNone)
    {
        LogScriptError(FormatString("Script error: %s\nThe message may not have any parameters.\nThe message will be "
                                    "ignored.",
                           message.name),
            requester);
        return nullptr;
    }
    if (MessageParameterAccepted(ScriptingClassFromType(ScriptingMethodGetArgumentType(method, 0)), message))
        return method;
    const char* typeName = "";
    if (message.parameterTypeName != nullptr && message.parameterTypeName[0] != '\0')
        typeName = message.parameterTypeName;
    else if (message.parameterType < kMessageParameterInt)
        typeName = Object::ClassNameOf(message.parameterType);
    LogScriptError(FormatString("Script error: %s\nThis message parameter has to be of type: %s\nThe message will be "
                                "ignored.",
                       message.name, typeName != nullptr ? typeName : ""),
        requester);
    return nullptr;
}

MonoScriptCache* BuildScriptCache(ScriptingClassPtr klass, uint32_t key, const Object* requester)
{
    void* memory = MallocLabeled(
        sizeof(MonoScriptCache), alignof(MonoScriptCache), kMemScriptManager, 0, __FILE__, __LINE__);
    MonoScriptCache* cache = new (memory) MonoScriptCache();
    cache->klass = klass;
    cache->key = key;
    cache->scriptType = ScriptKindOf(klass);
    if (!cache->IsValid())
        return cache;

    const MessageDispatchTable* messages = GetMessageDispatchTable();
    const int messageCount = messages != nullptr ? messages->GetMessageCount() : 0;
    cache->methods.resize_initialized(size_t(kScriptMethodSlotCount + messageCount), ScriptingMethod {nullptr, 0});

    ScriptMethodMap map;
    CollectScriptMethods(klass, map);
    for (int slot = 0; slot < kScriptMethodSlotCount; ++slot)
    {
        const char* name = s_ScriptMethodSlots[slot].name;
        if (name == nullptr)
            continue;
        auto found = map.find(name);
        if (found != map.end())
            cache->methods[size_t(slot)].method = AcceptSlotMethod(slot, found->second, klass, requester);
    }
    for (int message = 0; message < messageCount; ++message)
    {
        const NativeMessage record = messages->GetMessage(message);
        if ((record.options & kMessageSendToScripts) == 0)
            continue;
        auto found = map.find(record.name);
        if (found != map.end())
            cache->methods[size_t(kScriptMethodSlotCount + message)].method
                = AcceptMessageMethod(found->second, record, requester);
    }

    const CoreScriptingClasses& core = GetCoreScriptingClasses();
    // The whole chain, not the map: a base class's RPC stays callable by name when a derived
    // class hides it with a method of the same name.
    if (s_RPCNameRegistrationHook != nullptr && core.rpc != nullptr)
    {
        ForEachChainInstanceMethod(klass, [&](ScriptingMethodPtr method) {
            if (ScriptingMethodHasAttribute(method, core.rpc))
                s_RPCNameRegistrationHook(ScriptingMethodGetName(method));
        });
    }
    cache->isStateMachineBehaviour
        = core.stateMachineBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, core.stateMachineBehaviour);
    cache->isSharedBetweenAnimators = core.sharedBetweenAnimatorsAttribute != nullptr
        && ScriptingClassHasAttribute(klass, core.sharedBetweenAnimatorsAttribute);
    return cache;
}

void FreeScriptCache(MonoScriptCache* cache)
{
    DestroyScriptFieldCommandCache(*cache);
    cache->~MonoScriptCache();
    FreeLabeled(cache, kMemScriptManager);
}
} // namespace

void RegisterScriptMethodSlot(int slot, ScriptMethodCheck check, const char* name)
{
    if (slot >= 0 && slot < kScriptMethodSlotCount)
        s_ScriptMethodSlots[slot] = ScriptMethodSlotEntry {name, check};
}

void SetRPCRegistrationCallback(void (*callback)(const char* methodName))
{
    s_RPCNameRegistrationHook = callback;
}

uint32_t ScriptCacheKey(ScriptingClassPtr klass)
{
    std::string text = klass == nullptr ? std::string("ClassNotFound")
                                        : std::string(ScriptingClassGetAssemblyName(klass)) + ":"
            + ScriptingClassGetNamespace(klass) + ":" + NestedScriptClassName(klass);
    return MurmurHash2A(text.data(), text.size(), 0xd00dd00d);
}

MonoScriptCache* AcquireScriptCache(ScriptingClassPtr klass, const Object* requester)
{
    const uint32_t key = ScriptCacheKey(klass);
    if (MonoScriptCache* found = GetScriptingManager().FindScriptCache(key))
        return found;
    return BuildScriptCache(klass, key, requester);
}

void RetainScriptCache(MonoScriptCache* cache)
{
    cache->refCount.fetch_add(1);
    GetScriptingManager().RegisterScriptCache(cache);
}

void ReleaseScriptCache(MonoScriptCache* cache)
{
    if (cache == nullptr)
        return;
    if (cache->refCount.fetch_sub(1) - 1 != 0)
    {
        // Only the registry's reference left: drop it with the registration.
        ScriptingManager* manager = GetScriptingManagerPtr();
        if (manager == nullptr || !manager->UnregisterScriptCache(cache->key, cache))
            return;
        if (cache->refCount.fetch_sub(1) - 1 != 0)
            return;
    }
    FreeScriptCache(cache);
}

void DropRegistryReference(MonoScriptCache* cache)
{
    if (cache->refCount.fetch_sub(1) - 1 == 0)
        FreeScriptCache(cache);
}

CoreString GetScriptKindWarning(int kind, const char* className)
{
    const char* name = className != nullptr && className[0] != '\0' ? className : "Unknown";
    switch (kind)
    {
        case kScriptKindNotDerived:
            return FormatString("The class named '%s' is not derived from MonoBehaviour or ScriptableObject!", name);
        case kScriptKindAbstract:
            return FormatString("The class named '%s' is abstract. The script class can't be abstract!", name);
        case kScriptKindGeneric:
            return FormatString("The class named '%s' is generic. Generic MonoBehaviours are not supported!", name);
        case kScriptKindMissing:
            return CoreString("The referenced script on this Behaviour is missing!");
        default:
            return CoreString();
    }
}

ScriptingMethodPtr CheckScriptMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass,
    const ScriptingClassPtr* expected, int count, const Object* requester)
{
    const char* className = ScriptingClassGetName(klass);
    const char* methodName = ScriptingMethodGetName(method);
    if (ScriptingMethodGetArgumentCount(method) != count)
    {
        CoreString head = FormatString("Script error (%s): %s.\n", className, methodName);
        LogScriptError(FormatString("%sThe function must have exactly %i parameters.\n%s", head.c_str(), count,
                           "The function will be ignored."),
            requester);
        return nullptr;
    }
    ScriptingClassPtr systemObject = GetScriptingManager().GetCommonClasses().systemObject;
    for (int i = 0; i < count; ++i)
    {
        ScriptingClassPtr parameter = ScriptingClassFromType(ScriptingMethodGetArgumentType(method, i));
        if (parameter == systemObject
            || (expected[i] != nullptr && ScriptingClassIsSubclassOf(expected[i], parameter)))
            continue;
        CoreString text = FormatString("Script error(%s): %s.\n", className, methodName);
        text += "The function parameters have to be of type: ";
        for (int j = 0; j < count; ++j)
        {
            if (j > 0)
                text += " and ";
            text += expected[j] != nullptr ? ScriptingClassGetName(expected[j]) : "";
        }
        text += ".\nThe function will be ignored.";
        LogScriptError(text, requester);
        return nullptr;
    }
    return method;
}
