#pragma once

#include "Platform/AppKit/UI/View.h"

class Player;

// A view that shows a movie player: the player its layer draws. It lets go of the player when
// it goes away. Main thread only.
class VideoPlayerView : public View
{
public:
    using View::View;
    ~VideoPlayerView() override;

    Player* GetPlayer() const { return m_Player; }
    void SetPlayer(Player* player) { m_Player = player; }

private:
    Player* m_Player = nullptr;
};
