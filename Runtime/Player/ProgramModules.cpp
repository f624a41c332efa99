/*
 * Keeps two fixed-size lists of function pointers, one for classes and one for modules, and calls
 * each list's entries in the order they were added. A run removes nothing, so running a list twice
 * calls its functions twice.
 */
#include "Runtime/Player/ProgramModules.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"

namespace
{
constexpr int kMaxProgramRegistrations = 32;

struct ProgramRegistrationList
{
    ProgramRegistrationFunction functions[kMaxProgramRegistrations];
    int count;

    void Add(ProgramRegistrationFunction function)
    {
        if (function == nullptr)
            return;
        // Duplicates are looked for before the capacity check, so adding a known function to a
        // full list stays silent, while a 33rd distinct one is logged and dropped.
        for (int i = 0; i < count; ++i)
        {
            if (functions[i] == function)
                return;
        }
        if (count == kMaxProgramRegistrations)
        {
            RADIR_LOG_ERROR("Too many program registrations.");
            return;
        }
        functions[count++] = function;
    }

    void Run() const
    {
        for (int i = 0; i < count; ++i)
            functions[i]();
    }
};

// Initialised at compile time, so no later static constructor can wipe entries already added.
constinit ProgramRegistrationList gProgramClassRegistrations {};
constinit ProgramRegistrationList gProgramModuleRegistrations {};
} // namespace

void AddProgramClassRegistration(ProgramRegistrationFunction registerClasses)
{
    gProgramClassRegistrations.Add(registerClasses);
}

void AddProgramModuleRegistration(ProgramRegistrationFunction registerModule)
{
    gProgramModuleRegistrations.Add(registerModule);
}

void RunProgramClassRegistrations()
{
    gProgramClassRegistrations.Run();
}

void RunProgramModuleRegistrations()
{
    gProgramModuleRegistrations.Run();
}
