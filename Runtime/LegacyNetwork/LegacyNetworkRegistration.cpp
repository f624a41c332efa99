/*
 * Hands the engine two functions, one that registers the layer's three classes and one that
 * registers the script calls. Nothing else is done here, so a new class of this layer belongs in
 * the first function.
 */
#include "Runtime/LegacyNetwork/LegacyNetworkRegistration.h"

#include "Runtime/LegacyNetwork/MasterServerInterface.h"
#include "Runtime/LegacyNetwork/NetworkBindingCalls.h"
#include "Runtime/LegacyNetwork/NetworkManager.h"
#include "Runtime/LegacyNetwork/NetworkView.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/Player/ProgramModules.h"

namespace
{
void RegisterLegacyNetworkClasses()
{
    RegisterClassCallbacks(NetworkManager::kClassID, &NetworkManager::RegisterClass);
    // Of the three, this class also passes an initialisation callback.
    RegisterClassCallbacks(NetworkView::kClassID, &NetworkView::RegisterClass, &NetworkView::InitializeClass);
    RegisterClassCallbacks(MasterServerInterface::kClassID, &MasterServerInterface::RegisterClass);
}
} // namespace

void RegisterLegacyNetwork()
{
    AddProgramClassRegistration(&RegisterLegacyNetworkClasses);
    AddEngineInternalCallRegistration(&RegisterNetworkBindingCalls);
}
