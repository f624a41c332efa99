#pragma once

#include "Platform/AppKit/UI/View.h"

#include <memory>
#include <string>

class Player;

// Video gravities as the platform names them.
extern const char* const kLayerVideoGravityResizeAspect;
extern const char* const kLayerVideoGravityResizeAspectFill;

// The layer a player's picture is shown in: its player, frame and gravity, and the view whose
// layer holds it. This machine draws nothing. Main thread only.
class PlayerLayer
{
public:
    explicit PlayerLayer(std::shared_ptr<Player> player)
        : m_Player(std::move(player))
    {
    }

    Player* GetPlayer() const { return m_Player.get(); }
    const Rect& Frame() const { return m_Frame; }
    void SetFrame(const Rect& frame) { m_Frame = frame; }
    const std::string& VideoGravity() const { return m_VideoGravity; }
    void SetVideoGravity(std::string gravity) { m_VideoGravity = std::move(gravity); }
    // The view whose layer this is a sublayer of; null while it is in none. Not owned.
    View* HostView() const { return m_HostView; }
    void AddToLayerOfView(View* view) { m_HostView = view; }
    void RemoveFromSuperlayer() { m_HostView = nullptr; }

private:
    std::shared_ptr<Player> m_Player;
    Rect m_Frame;
    std::string m_VideoGravity = kLayerVideoGravityResizeAspect;
    View* m_HostView = nullptr;
};
