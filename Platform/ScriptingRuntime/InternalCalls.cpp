#include "Platform/ScriptingRuntime/InternalCalls.h"

#include "Platform/ScriptingRuntime/Exception.h"

#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace managed
{
namespace
{
struct Table
{
    std::mutex mutex;
    std::unordered_map<std::string, void*> functions;
};

Table& GetTable()
{
    static Table* table = new Table;
    return *table;
}
} // namespace

void InternalCalls::Add(const char* name, const void* function)
{
    if (name == nullptr)
        return;
    Table& table = GetTable();
    std::lock_guard lock(table.mutex);
    table.functions.insert_or_assign(name, const_cast<void*>(function));
}

void* InternalCalls::Resolve(const char* resolutionName)
{
    if (resolutionName == nullptr)
        return nullptr;
    Table& table = GetTable();
    std::lock_guard lock(table.mutex);
    std::string name = resolutionName;
    if (auto found = table.functions.find(name); found != table.functions.end())
        return found->second;
    size_t parenthesis = name.find('(');
    if (parenthesis == std::string::npos)
        return nullptr;
    name.resize(parenthesis);
    auto found = table.functions.find(name);
    return found != table.functions.end() ? found->second : nullptr;
}

size_t InternalCalls::GetCount()
{
    Table& table = GetTable();
    std::lock_guard lock(table.mutex);
    return table.functions.size();
}

void* InternalCallSlot::Resolve(const char* resolutionName)
{
    void* function = InternalCalls::Resolve(resolutionName);
    if (function == nullptr)
        RaiseMissingMethod(resolutionName);
    m_function.store(function, std::memory_order_relaxed);
    return function;
}

} // namespace managed
