#include "Game/Flow/Screens/MenuServices.h"

#include "Game/Flow/ServiceSlot.h"

namespace Game
{
namespace
{
ServiceSlot<GameServiceViews> g_Views;
ServiceSlot<NewsClient> g_News;
} // namespace

GameServiceViews& GetGameServiceViews()
{
    return g_Views.Get();
}

void SetGameServiceViews(GameServiceViews* views)
{
    g_Views.Set(views);
}

NewsClient& GetNewsClient()
{
    return g_News.Get();
}

void SetNewsClient(NewsClient* client)
{
    g_News.Set(client);
}

void FNBridgeShowMoreGames()
{
    GetNewsClient().ShowMoreGames();
}
} // namespace Game
