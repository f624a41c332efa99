/*
 * Brings up the runtime, the engine and a listening server in one call, and returns the manager so
 * that a fuzz target can feed it packets. NetworkMessageFuzzer runs it once, from a static
 * initialiser.
 */
#pragma once

#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/LegacyNetwork/LegacyNetworkRegistration.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerStartup.h"

// The engine started quietly for a network fuzz target, with a network manager in slot 13 serving
// on 127.0.0.1.
inline NetworkManager& StartFuzzNetworkManager(const char* program)
{
    // Installed first, so that log lines from the start-up below are swallowed too.
    SetConsoleHandler([](int, const char*, va_list) { return 0; });
    // The network classes are registered before the runtime starts and well before CreateByClassID
    // asks for one.
    RegisterLegacyNetwork();
    const char* const arguments[] = {program};
    StartRuntime(1, arguments);
    InitializeEngine();
    auto* manager = static_cast<NetworkManager*>(
        Object::CreateByClassID(NetworkManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    SetGameManager(kNetworkManagerSlot, manager);
    manager->InitializeServer(4, 0, "127.0.0.1");
    return *manager;
}
