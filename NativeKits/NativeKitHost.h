#pragma once

class GameService;
class View;
class ViewController;

// What the kit needs of the host layer above it; the host installs it before start-up. A
// missing function reads as no root view controller, no engine view and no game service, and
// pausing does nothing. Main thread (the kit calls the functions there).
struct NativeKitHost
{
    // True pauses the player, false resumes it.
    void (*setPaused)(bool paused) = nullptr;
    ViewController* (*rootViewController)() = nullptr;
    // The view that shows the game.
    View* (*engineView)() = nullptr;
    GameService* (*gameService)() = nullptr;
};

void SetNativeKitHost(const NativeKitHost& host);
const NativeKitHost& GetNativeKitHost();

// The host's functions, each answering as without one when it is missing.
void KitSetPaused(bool paused);
ViewController* KitRootViewController();
View* KitEngineView();
GameService* KitGameService();
