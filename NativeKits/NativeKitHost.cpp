/*
 * Keeps a copy of the host's function table and answers the kit's calls through it, with null or
 * no effect where a function is missing.
 */
#include "NativeKits/NativeKitHost.h"

#include <atomic>

namespace
{
NativeKitHost s_Host;
// The game service is asked for on the service's worker too: the pointer is published whole.
std::atomic<GameService* (*)()> s_GameService {nullptr};
} // namespace

void SetNativeKitHost(const NativeKitHost& host)
{
    s_Host = host;
    // Pairs with the acquire load in KitGameService: a worker that sees the new pointer also sees
    // what was written before it.
    s_GameService.store(host.gameService, std::memory_order_release);
}

const NativeKitHost& GetNativeKitHost()
{
    return s_Host;
}

void KitSetPaused(bool paused)
{
    if (s_Host.setPaused != nullptr)
        s_Host.setPaused(paused);
}

ViewController* KitRootViewController()
{
    return s_Host.rootViewController != nullptr ? s_Host.rootViewController() : nullptr;
}

View* KitEngineView()
{
    return s_Host.engineView != nullptr ? s_Host.engineView() : nullptr;
}

GameService* KitGameService()
{
    // Loaded once, so the null test and the call use the same pointer even if the host is replaced
    // in between.
    GameService* (*gameService)() = s_GameService.load(std::memory_order_acquire);
    return gameService != nullptr ? gameService() : nullptr;
}
