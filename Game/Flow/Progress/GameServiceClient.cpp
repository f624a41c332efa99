/*
 * Holds the single pointer through which the game reaches its game service, and the handlers of
 * the two sign-in events. The pointer is never null: it starts at the built-in default client and
 * goes back to it when null is installed. An event without handlers is null, and raising it does
 * nothing.
 */
#include "Game/Flow/Progress/GameServiceClient.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"

namespace Game
{
namespace
{
GameServiceClient gDefaultClient;
GameServiceClient* gClient = &gDefaultClient;
} // namespace

GameServiceClient& GetGameServiceClient()
{
    return *gClient;
}

void SetGameServiceClient(GameServiceClient* client)
{
    gClient = client != nullptr ? client : &gDefaultClient;
}

void GameServiceEvents::add_SignedIn(Handler* handler)
{
    // The last argument selects adding (true) or removing (false). The combined handler must be
    // stored back, or the change would be lost.
    SignedIn = CombinedHandler(SignedIn, handler, true);
}

void GameServiceEvents::remove_SignedIn(Handler* handler)
{
    SignedIn = CombinedHandler(SignedIn, handler, false);
}

void GameServiceEvents::add_SignedOut(Handler* handler)
{
    SignedOut = CombinedHandler(SignedOut, handler, true);
}

void GameServiceEvents::remove_SignedOut(Handler* handler)
{
    SignedOut = CombinedHandler(SignedOut, handler, false);
}

void GameServiceEvents::RaiseSignedIn()
{
    if (SignedIn != nullptr)
        SignedIn->Invoke();
}

void GameServiceEvents::RaiseSignedOut()
{
    if (SignedOut != nullptr)
        SignedOut->Invoke();
}

RADIR_MANAGED_CLASS(GameServiceEvents, managed::Object, kGameNamespace, "GameServiceEvents")
{
    RADIR_STATIC_FIELD(SignedIn).Private();
    RADIR_STATIC_FIELD(SignedOut).Private();
    RADIR_METHOD(IsSignedIn);
    RADIR_METHOD(add_SignedIn);
    RADIR_METHOD(remove_SignedIn);
    RADIR_METHOD(add_SignedOut);
    RADIR_METHOD(remove_SignedOut);
    RADIR_METHOD(RaiseSignedIn);
    RADIR_METHOD(RaiseSignedOut);
}
} // namespace Game
