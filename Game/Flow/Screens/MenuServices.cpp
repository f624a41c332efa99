#include "Game/Flow/Screens/MenuServices.h"

namespace Game
{
namespace
{
GameServiceViews* g_Views = nullptr;
NewsClient* g_News = nullptr;
} // namespace

GameServiceViews& GetGameServiceViews()
{
    static GameServiceViews s_Default;
    return g_Views != nullptr ? *g_Views : s_Default;
}

void SetGameServiceViews(GameServiceViews* views)
{
    g_Views = views;
}

NewsClient& GetNewsClient()
{
    static NewsClient s_Default;
    return g_News != nullptr ? *g_News : s_Default;
}

void SetNewsClient(NewsClient* client)
{
    g_News = client;
}

void FNBridgeShowMoreGames()
{
    GetNewsClient().ShowMoreGames();
}
} // namespace Game
