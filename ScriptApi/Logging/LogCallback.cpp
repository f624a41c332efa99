/*
 * Keeps log callbacks as a singly linked chain whose nodes pair a function with the object it is
 * called with. Combining and removing flatten chains into vectors and build fresh nodes from them,
 * so no existing node is relinked. An empty chain is null, both as input and as result.
 */
#include "ScriptApi/Logging/LogCallback.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "ScriptApi/Core/Application.h"

namespace RadirEngine
{
namespace
{
std::vector<LogCallback*> LogCallbackEntries(LogCallback* chain)
{
    std::vector<LogCallback*> entries;
    for (LogCallback* handler = chain; handler != nullptr; handler = handler->next)
        entries.push_back(handler);
    return entries;
}

LogCallback* LogCallbackChainOf(const std::vector<LogCallback*>& entries)
{
    // `tail` points at the slot to fill next: first `head`, then the `next` field of the newest
    // node. An empty vector leaves `head` null.
    LogCallback* head = nullptr;
    LogCallback** tail = &head;
    for (LogCallback* entry : entries)
    {
        *tail = LogCallback::Create(reinterpret_cast<LogCallback::Function>(entry->function), entry->target);
        tail = &(*tail)->next;
    }
    return head;
}
} // namespace

void LogCallback::Invoke(managed::String* condition, managed::String* stackTrace, LogType type)
{
    for (LogCallback* handler = this; handler != nullptr; handler = handler->next)
        reinterpret_cast<Function>(handler->function)(handler->target, condition, stackTrace, type);
}

LogCallback* LogCallback::Create(Function function, managed::Object* target)
{
    auto* handler = managed::New<LogCallback>();
    handler->function = reinterpret_cast<void*>(function);
    handler->target = target;
    handler->next = nullptr;
    return handler;
}

// Combining with null copies the other chain; two nulls give null.
LogCallback* LogCallback::Combine(LogCallback* first, LogCallback* second)
{
    std::vector<LogCallback*> entries = LogCallbackEntries(first);
    for (LogCallback* entry : LogCallbackEntries(second))
        entries.push_back(entry);
    return LogCallbackChainOf(entries);
}

LogCallback* LogCallback::Remove(LogCallback* source, LogCallback* value)
{
    const std::vector<LogCallback*> entries = LogCallbackEntries(source);
    const std::vector<LogCallback*> removed = LogCallbackEntries(value);
    // An empty `value` returns the same chain, not a copy. The size test also keeps the unsigned
    // subtraction below from wrapping.
    if (removed.empty() || removed.size() > entries.size())
        return source;
    // Tries the latest position first. With handlers A, B, A, B and A, B to remove, `start` is set
    // to 3, drops to 2 in the test and matches there, which leaves a new chain A, B.
    for (size_t start = entries.size() - removed.size() + 1; start-- > 0;)
    {
        bool same = true;
        for (size_t i = 0; i < removed.size() && same; ++i)
            same = entries[start + i]->function == removed[i]->function && entries[start + i]->target == removed[i]->target;
        if (!same)
            continue;
        std::vector<LogCallback*> kept(entries.begin(), entries.begin() + std::ptrdiff_t(start));
        kept.insert(kept.end(), entries.begin() + std::ptrdiff_t(start + removed.size()), entries.end());
        return LogCallbackChainOf(kept);
    }
    return source;
}

RADIR_MANAGED_CLASS(LogCallback, managed::Object, "", "LogCallback")
{
    builder.NestedIn<Application>();
    builder.Sealed();
    RADIR_FIELD(function).Private();
    RADIR_FIELD(target).Private();
    RADIR_FIELD(next).Private();
    RADIR_METHOD(Invoke);
}
} // namespace RadirEngine
