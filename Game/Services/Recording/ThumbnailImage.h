#pragma once

#include "Game/Services/Recording/RecordingThumbnails.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Widgets/Graphics/Image.h"

namespace Game
{
// Shows the recording's latest still as a centred square in a UI image.
struct ThumbnailImage : RadirEngine::MonoBehaviour
{
    RadirEngine::UI::Image* image;

    bool HasThumbnail();
    // The largest centred square of the texture, pivot in its middle; null for no texture.
    static RadirEngine::Sprite* SquareSprite(RadirEngine::Texture2D* texture);

    void OnEnable();
    void OnDisable();
    void OnThumbnailReady(RadirEngine::Texture2D* texture);
};
RADIR_MANAGED_TYPE(ThumbnailImage);
} // namespace Game
