#pragma once

#include "Game/Flow/Screens/MenuServices.h"

namespace Game
{
// The settings screen's news client: the kit's news bridge, which points the client at the root
// view controller and shows the maker's more-games page.
class KitNewsClient : public NewsClient
{
public:
    static void Install();

    void ShowMoreGames() override;
};
} // namespace Game
