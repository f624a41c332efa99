#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/CoreServices/Version.h"

// The player's entry point. Until the host layer and the player loop exist, it brings the core
// runtime up and down in the engine's order and reports its version.
int main(int argc, char** argv)
{
    Thread::InitializeMainThreadID();
    GetMemoryManager().ThreadInitialize();
    RunStartupCallbacks();
    SetupCommandLineArguments(argc, argv);

    PrintToConsole("Initialize engine version: %s\n", kRadirVersionWithRevision);

    RunShutdownCallbacks();
    GetMemoryManager().PerFrameUpkeep(true);
    GetMemoryManager().ThreadCleanup();
    return 0;
}
