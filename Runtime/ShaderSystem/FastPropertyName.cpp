#include "Runtime/ShaderSystem/FastPropertyName.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <cstring>
#include <map>
#include <new>
#include <string_view>

namespace
{
struct PendingRequest
{
    int32_t* id;
    const char* name;
};

// Requests made before start-up; static initialisers are the only callers then.
constexpr int kMaxPendingRequests = 500;
PendingRequest s_Pending[kMaxPendingRequests];
int s_PendingCount = 0;

template<class T> struct ShaderAllocator
{
    using value_type = T;
    ShaderAllocator() = default;
    template<class U> ShaderAllocator(const ShaderAllocator<U>&) { }
    T* allocate(size_t count)
    {
        return static_cast<T*>(MallocLabeled(count * sizeof(T), alignof(T), kMemShader, 0, __FILE__, __LINE__));
    }
    void deallocate(T* pointer, size_t) { FreeLabeled(pointer, kMemShader); }
    friend bool operator==(const ShaderAllocator&, const ShaderAllocator&) { return true; }
};

// Names ordered byte-wise; the registry owns every text.
struct PropertyNameRegistry
{
    using NameMap
        = std::map<std::string_view, int32_t, std::less<>, ShaderAllocator<std::pair<const std::string_view, int32_t>>>;

    NameMap ids;
    dynamic_array<const char*> userNames {kMemShader};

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
        char* copy = static_cast<char*>(MallocLabeled(text.size() + 1, 1, kMemShader, 0, __FILE__, __LINE__));
        std::memcpy(copy, name, text.size() + 1);
        const int32_t id = int32_t(userNames.size());
        userNames.push_back(copy);
        ids.emplace(std::string_view(copy, text.size()), id);
        return id;
    }
};

PropertyNameRegistry* s_Registry = nullptr;

void CreatePropertyNameRegistry(void*)
{
    void* memory
        = MallocLabeled(sizeof(PropertyNameRegistry), alignof(PropertyNameRegistry), kMemShader, 0, __FILE__, __LINE__);
    s_Registry = new (memory) PropertyNameRegistry();
    for (int i = 0; i < s_PendingCount; ++i)
        FastPropertyName::Init(*s_Pending[i].id, s_Pending[i].name);
    s_PendingCount = 0;
}

void DestroyPropertyNameRegistry(void*)
{
    if (s_Registry == nullptr)
        return;
    s_Registry->~PropertyNameRegistry();
    FreeLabeled(s_Registry, kMemShader);
    s_Registry = nullptr;
}

StartupShutdownRegistration s_RegistryLifetime(&CreatePropertyNameRegistry, &DestroyPropertyNameRegistry);
} // namespace

void FastPropertyName::Init(int32_t& id, const char* name)
{
    if (s_Registry != nullptr)
    {
        id = s_Registry->Intern(name);
        return;
    }
    if (s_PendingCount == kMaxPendingRequests)
    {
        WriteLogEntry(
            "Too many shader property names requested before start-up", 0, __FILE_NAME__, __LINE__, kLogModeError, 0);
        return;
    }
    s_Pending[s_PendingCount++] = PendingRequest {&id, name};
}

const char* FastPropertyName::GetName(int32_t id)
{
    if (s_Registry == nullptr || id < 0 || size_t(id) >= s_Registry->userNames.size())
        return "<noninit>";
    return s_Registry->userNames[size_t(id)];
}

bool FastPropertyName::IsRegistryCreated()
{
    return s_Registry != nullptr;
}

size_t FastPropertyName::GetUserNameCount()
{
    return s_Registry != nullptr ? s_Registry->userNames.size() : 0;
}
