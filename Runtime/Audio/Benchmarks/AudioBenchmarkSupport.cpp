#include "Runtime/Audio/Benchmarks/AudioBenchmarkSupport.h"

#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Serialization/Files/FileSystem.h"

void EnsureAudioBenchmarkEnvironment()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    RunStartupCallbacks();
    CreateFileSystem();
    RegisterAudio();
    RegisterEngineClasses();
    Object::BuildClassRegistry();
    GetGameManagerTable().InitializeClassIDs();
    CreateMessageDispatchTable();
    BuildMessageDispatchTable();
}
