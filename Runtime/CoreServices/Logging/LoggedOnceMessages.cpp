#include "Runtime/CoreServices/Logging/LogEntry.h"

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Utilities/LazySingleton.h"

#include <mutex>
#include <set>
#include <string_view>
#include <tuple>

namespace
{
struct LoggedMessage
{
    CoreString message;
    LogMode mode;
    int instanceID;
};

struct LoggedMessageKey
{
    std::string_view message;
    LogMode mode;
    int instanceID;
};

// Ordered by instance id, then mode, then the message bytes (a prefix sorts first).
struct LoggedMessageLess
{
    using is_transparent = void;
    static auto Tie(const LoggedMessage& m) { return std::tuple(m.instanceID, m.mode, std::string_view(m.message)); }
    static auto Tie(const LoggedMessageKey& k) { return std::tuple(k.instanceID, k.mode, k.message); }
    template<class A, class B> bool operator()(const A& a, const B& b) const { return Tie(a) < Tie(b); }
};

using LoggedMessageSet = std::set<LoggedMessage, LoggedMessageLess, LabelledAllocator<LoggedMessage, kMemUtility>>;

LazySingleton<LoggedMessageSet> gLogMessages(
    kMemUtility, 16, "LogMessages", "Logging", kLazySingletonCreateAtStartup, 0);

// Any thread may log once; the set is never touched without this lock. Creation and destruction
// of the set itself happen in the start-up and shut-down callbacks, when no other thread logs.
constinit std::mutex gLogMessagesMutex;
} // namespace

void LogMessageOnce(const char* message, LogMode mode, int instanceID)
{
    if (message == nullptr)
        message = "";
    {
        std::lock_guard<std::mutex> lock(gLogMessagesMutex);
        if (LoggedMessageSet* set = gLogMessages.GetIfExists())
        {
            const LoggedMessageKey key {message, mode, instanceID};
            if (set->find(key) != set->end())
                return;
            set->insert(LoggedMessage {CoreString(message), mode, instanceID});
        }
    }
    WriteLogEntry(message, 0, "", 0, mode, instanceID);
}

void ClearLoggedOnceMessages()
{
    std::lock_guard<std::mutex> lock(gLogMessagesMutex);
    if (LoggedMessageSet* set = gLogMessages.GetIfExists())
        set->clear();
}
