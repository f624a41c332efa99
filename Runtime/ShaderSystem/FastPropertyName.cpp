/*
 * Gives each shader property name a stable integer id and turns ids back into text. Init interns a
 * name in the registry, or queues the request while no registry exists; the start-up callback
 * creates the registry and replays the queue in order. Built-in names take their id from the
 * built-in tables, others the next free number. One mutex guards the registry's contents, but its
 * creation and destruction set the pointer without it, so they must not overlap other calls.
 */
#include "Runtime/ShaderSystem/FastPropertyName.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/CRC32.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ShaderSystem/BuiltinShaderParamNames.h"
#include "Runtime/ShaderSystem/ShaderText.h"

#include <cstring>
#include <map>
#include <new>
#include <string_view>

namespace
{
struct PendingPropertyRequest
{
    int32_t* id;
    const char* name;
};

// Requests made before start-up; static initialisers are the only callers then.
PendingPropertyRequest s_PendingProperties[FastPropertyName::kMaxPendingRequests];
// Constant-initialised, so it is already 0 when the first static initialiser of any source file
// queues a request.
int s_PendingPropertyCount = 0;

// Names ordered byte-wise; the registry owns every text, built-in names included.
struct PropertyNameRegistry
{
    using NameMap = std::map<std::string_view, int32_t, std::less<>,
        LabelledAllocator<std::pair<const std::string_view, int32_t>, kMemShader>>;

    NameMap ids;
    dynamic_array<const char*> userNames {kMemShader};

    // Each text is freed once, through its map key; userNames holds the same pointers for user
    // names and must not free them again.
    ~PropertyNameRegistry()
    {
        for (auto& entry : ids)
            FreeLabeled(const_cast<char*>(entry.first.data()), kMemShader);
    }

    int32_t Intern(const char* name)
    {
        const std::string_view text(name);
        auto found = ids.find(text);
        if (found != ids.end())
            return found->second;
        char* copy = CopyShaderText(name, text.size());
        int32_t id;
        int index = 0;
        // The tag is combined with the table index: "_WorldSpaceCameraPos" at vector 36 becomes
        // 0x40000024. An alias gets the id of its primary name, so two map entries can share one
        // id. Per-draw matrix names are not asked for here and are numbered as user names.
        if (FindBuiltinVector(name, index))
            id = int32_t(uint32_t(index) | FastPropertyName::kBuiltinVectorTag);
        else if (FindBuiltinMatrix(name, index))
            id = int32_t(uint32_t(index) | FastPropertyName::kBuiltinMatrixTag);
        else if (FindBuiltinTexture(name, index))
            id = int32_t(uint32_t(index) | FastPropertyName::kBuiltinTextureTag);
        else
        {
            // Taking the size before the push makes the id the position of the text in userNames,
            // which GetName relies on.
            id = int32_t(userNames.size());
            userNames.push_back(copy);
        }
        ids.emplace(std::string_view(copy, text.size()), id);
        return id;
    }
};

PropertyNameRegistry* s_PropertyRegistry = nullptr;
// Job workers read names and intern derived ones while the main thread interns new names: the
// table may grow under a reader.
Mutex s_PropertyRegistryMutex;

void CreatePropertyNameRegistry(void*)
{
    InitBuiltinParamNames();
    void* memory
        = AllocateForNew(sizeof(PropertyNameRegistry), kMemShader, alignof(PropertyNameRegistry), __FILE__, __LINE__);
    s_PropertyRegistry = new (memory) PropertyNameRegistry();
    // The registry pointer must be set before this loop; otherwise Init would append to the very
    // queue being walked.
    for (int i = 0; i < s_PendingPropertyCount; ++i)
        FastPropertyName::Init(*s_PendingProperties[i].id, s_PendingProperties[i].name);
    s_PendingPropertyCount = 0;
}

void DestroyPropertyNameRegistry(void*)
{
    if (s_PropertyRegistry != nullptr)
    {
        s_PropertyRegistry->~PropertyNameRegistry();
        FreeLabeled(s_PropertyRegistry, kMemShader);
        s_PropertyRegistry = nullptr;
    }
    DestroyBuiltinParamNames();
}

StartupShutdownRegistration s_PropertyRegistryLifetime(&CreatePropertyNameRegistry, &DestroyPropertyNameRegistry);
} // namespace

void FastPropertyName::Init(int32_t& id, const char* name)
{
    if (s_PropertyRegistry != nullptr)
    {
        Mutex::ScopedLock lock(s_PropertyRegistryMutex);
        id = s_PropertyRegistry->Intern(name);
        return;
    }
    // A full table refuses instead of writing past its end; the caller's id stays unset.
    if (s_PendingPropertyCount == kMaxPendingRequests)
    {
        WriteLogEntry(
            "Too many shader property names requested before start-up", 0, __FILE_NAME__, __LINE__, kLogModeError, 0);
        return;
    }
    s_PendingProperties[s_PendingPropertyCount++] = PendingPropertyRequest {&id, name};
}

const char* FastPropertyName::GetName(int32_t id)
{
    if (id == kInvalid)
        return "<noninit>";
    const char* name = nullptr;
    switch (uint32_t(id) & kTagMask)
    {
    // Built-in ids are answered from constant tables, so they need neither the lock nor the
    // registry.
    case kBuiltinVectorTag:
        name = GetBuiltinVectorName(BuiltinIndex(id));
        break;
    case kBuiltinMatrixTag:
        name = GetBuiltinMatrixName(BuiltinIndex(id));
        break;
    case kBuiltinTextureTag:
        name = GetBuiltinTextureName(BuiltinIndex(id));
        break;
    default:
        if (s_PropertyRegistry != nullptr)
        {
            Mutex::ScopedLock lock(s_PropertyRegistryMutex);
            // Both tag bits are clear here, so the id is not negative and the cast keeps its
            // value. The text stays valid after the lock is released: growth of the array moves
            // only pointers, and texts are freed with the registry.
            if (size_t(id) < s_PropertyRegistry->userNames.size())
                name = s_PropertyRegistry->userNames[size_t(id)];
        }
        break;
    }
    return name != nullptr ? name : "<noninit>";
}

bool FastPropertyName::IsRegistryCreated()
{
    return s_PropertyRegistry != nullptr;
}

size_t FastPropertyName::GetUserNameCount()
{
    Mutex::ScopedLock lock(s_PropertyRegistryMutex);
    return s_PropertyRegistry != nullptr ? s_PropertyRegistry->userNames.size() : 0;
}

int32_t FastPropertyName::FindByNameHash(uint32_t hash)
{
    if (s_PropertyRegistry == nullptr)
        return kInvalid;
    // The whole walk on purpose: of several matches the last in text order wins.
    Mutex::ScopedLock lock(s_PropertyRegistryMutex);
    int32_t result = kInvalid;
    for (const auto& entry : s_PropertyRegistry->ids)
    {
        // The key is read as a C string, so the copies made by Intern must end in a zero byte.
        if (ComputePropertyNameHash(entry.first.data()) == hash)
            result = entry.second;
    }
    return result;
}

uint32_t ComputePropertyNameHash(const char* name)
{
    const uint32_t crc = CRCDone(UpdateCRC32(CRCBegin(), name, std::strlen(name)));
    // Drops the top four bits: 0xCBF43926 becomes 0x0BF43926. A stored hash with one of those bits
    // set can match no name.
    return crc & 0x0FFFFFFFu;
}
