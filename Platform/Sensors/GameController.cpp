/*
 * Holds the connected controllers in one global list, in connection order. Callers share ownership
 * through GameControllerRef, so a controller removed from the list lives on while someone still
 * refers to it.
 */
#include "Platform/Sensors/GameController.h"

#include <algorithm>

namespace
{
std::vector<GameControllerRef> gControllers;
} // namespace

const std::vector<GameControllerRef>& GetGameControllers()
{
    return gControllers;
}

GameControllerRef ConnectGameController(bool extendedGamepad, bool hasMotion)
{
    GameControllerRef controller = std::make_shared<GameController>();
    controller->extendedGamepad = extendedGamepad;
    controller->hasMotion = hasMotion;
    gControllers.push_back(controller);
    return controller;
}

void DisconnectGameController(const GameControllerRef& controller)
{
    // Compares pointers, not contents, so two controllers with equal values stay distinct, and one
    // that is not listed changes nothing.
    gControllers.erase(std::remove(gControllers.begin(), gControllers.end(), controller), gControllers.end());
}

void DisconnectAllGameControllers()
{
    gControllers.clear();
}

void PressGameControllerPause(const GameControllerRef& controller)
{
    if (controller == nullptr || controller->pausedHandler == nullptr)
        return;
    // The handler may replace itself; it runs from a copy.
    const std::function<void(GameController&)> handler = controller->pausedHandler;
    handler(*controller);
}
