/*
 * Maps names of native functions to their addresses in one process-wide table, and every access to
 * it takes the table's mutex. A call site's slot first compares its mark with the change count; on
 * a mismatch it looks the name up here and caches the result. Replacing a function moves that
 * count, which makes the slots filled before it look the name up again.
 */
#include "Platform/ScriptingRuntime/InternalCalls.h"

#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Runtime.h"

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace managed
{
namespace
{
struct Registration
{
    void* function;
    const char* origin;
};

struct Table
{
    std::mutex mutex;
    std::unordered_map<std::string, Registration> functions;
    int replacementScopes = 0;
};

Table& GetTable()
{
    // Created on first use and never deleted, so static constructors in any library can register
    // calls and code that runs during process exit can still look them up.
    static Table* table = new Table;
    return *table;
}

const char* OriginName(const char* origin)
{
    if (origin == nullptr || *origin == '\0')
        return "an unnamed registration";
    // A source path is named by its file: build folders differ between machines.
    const char* slash = std::strrchr(origin, '/');
    return slash != nullptr ? slash + 1 : origin;
}
} // namespace

bool InternalCalls::Add(const char* name, const void* function, const char* origin)
{
    if (name == nullptr)
        return false;
    Table& table = GetTable();
    std::string refusal;
    {
        std::lock_guard lock(table.mutex);
        // When the name is taken, nothing is inserted and the slot refers to the existing entry,
        // which the refusal text needs for its origin.
        auto [slot, added] = table.functions.try_emplace(name, Registration {const_cast<void*>(function), origin});
        if (added || table.replacementScopes > 0)
        {
            // Registering the same function again changes no address, so cached slots stay valid
            // and the count stays put.
            if (!added && slot->second.function != function)
                InternalCalls::s_ChangeCount.fetch_add(1, std::memory_order_release);
            slot->second = {const_cast<void*>(function), origin};
            return true;
        }
        refusal = std::string("Internal call \"") + name + "\" is registered twice, by "
            + OriginName(slot->second.origin) + " and again by " + OriginName(origin)
            + "; the first registration is kept.";
    }
    // Reported outside the lock: the message handler logs, which takes locks of its own.
    Runtime::ReportMessage(refusal);
    return false;
}

void InternalCalls::Replace(const char* name, const void* function)
{
    if (name == nullptr)
        return;
    Table& table = GetTable();
    std::lock_guard lock(table.mutex);
    table.functions.insert_or_assign(name, Registration {const_cast<void*>(function), nullptr});
    InternalCalls::s_ChangeCount.fetch_add(1, std::memory_order_release);
}

InternalCalls::ReplacementScope::ReplacementScope()
{
    Table& table = GetTable();
    std::lock_guard lock(table.mutex);
    ++table.replacementScopes;
}

InternalCalls::ReplacementScope::~ReplacementScope()
{
    Table& table = GetTable();
    std::lock_guard lock(table.mutex);
    --table.replacementScopes;
}

void* InternalCalls::Resolve(const char* resolutionName)
{
    if (resolutionName == nullptr)
        return nullptr;
    Table& table = GetTable();
    std::lock_guard lock(table.mutex);
    std::string name = resolutionName;
    if (auto found = table.functions.find(name); found != table.functions.end())
        return found->second.function;
    size_t parenthesis = name.find('(');
    if (parenthesis == std::string::npos)
        return nullptr;
    // "N.C::M(int)" is retried as "N.C::M". Trying the whole name first lets one overload have its
    // own function beside a shared one.
    name.resize(parenthesis);
    auto found = table.functions.find(name);
    return found != table.functions.end() ? found->second.function : nullptr;
}

size_t InternalCalls::GetCount()
{
    Table& table = GetTable();
    std::lock_guard lock(table.mutex);
    return table.functions.size();
}

void* InternalCallSlot::Resolve(const char* resolutionName, unsigned changes)
{
    void* function = InternalCalls::Resolve(resolutionName);
    if (function == nullptr)
        RaiseMissingMethod(resolutionName);
    // A lookup that a change overtook is used once and not kept: the slot only ever holds what
    // the table held at the count it is marked with.
    static std::mutex storing;
    std::lock_guard lock(storing);
    if (InternalCalls::s_ChangeCount.load(std::memory_order_acquire) == changes)
    {
        // The function is stored before the mark, whose release store pairs with the acquire load
        // in Get: a thread that sees the mark also sees the function. At count 4 the mark is 5, so
        // 0 stays free for "never resolved".
        m_function.store(function, std::memory_order_relaxed);
        m_resolvedAt.store(changes + 1, std::memory_order_release);
    }
    return function;
}

} // namespace managed
