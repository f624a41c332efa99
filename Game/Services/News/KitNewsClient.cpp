/*
 * Registers one process-long news client whose more-games request goes straight to the native kit
 * bridge.
 */
#include "Game/Services/News/KitNewsClient.h"

#include "NativeKits/FNBridge.h"

namespace Game
{
void KitNewsClient::Install()
{
    static KitNewsClient client;
    SetNewsClient(&client);
}

void KitNewsClient::ShowMoreGames()
{
    ::FNBridgeShowMoreGames();
}
} // namespace Game
