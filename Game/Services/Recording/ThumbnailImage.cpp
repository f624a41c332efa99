/*
 * Keeps a UI image showing the recorder's current still, cropped to a square sprite. Enabling
 * shows what is there already and then listens for later stills; disabling stops listening.
 */
#include "Game/Services/Recording/ThumbnailImage.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"

#include <algorithm>
#include <cmath>

namespace Game
{
namespace
{
RecordingThumbnails::TextureHandler* ReadyHandler(ThumbnailImage* shown)
{
    // Subscribing and unsubscribing both take their handler from here, so the two name the same
    // target and method.
    return HandlerOf<RecordingThumbnails::TextureHandler>(shown, "OnThumbnailReady", 1);
}
} // namespace

bool ThumbnailImage::HasThumbnail()
{
    return SceneSetup::IsLive(image) && image->GetSprite() != nullptr;
}

RadirEngine::Sprite* ThumbnailImage::SquareSprite(RadirEngine::Texture2D* texture)
{
    if (RadirEngine::Object::SameEngineObject(texture, nullptr))
        return nullptr;
    const int32_t width = texture->get_width();
    const int32_t height = texture->get_height();
    const int32_t side = std::min(width, height);
    // A 320 by 180 texture gives side 180 and x = 70. For an odd difference, as with 320 by 181,
    // floor turns 69.5 into 69 and keeps the crop on a whole pixel.
    const float x = std::floor(static_cast<float>(width - side) * 0.5f);
    return RadirEngine::Sprite::CreateDefault(texture,
        RadirEngine::Rect {x, 0.0f, static_cast<float>(side), static_cast<float>(side)},
        RadirEngine::Vector2 {0.5f, 0.5f});
}

void ThumbnailImage::OnEnable()
{
    RecordingThumbnails* thumbnails = RecordingThumbnails::get_Instance();
    if (RadirEngine::Object::SameEngineObject(thumbnails, nullptr))
        return;
    // A still that arrived before this was enabled raises no further event, so it is fetched
    // directly. Null clears the image.
    OnThumbnailReady(thumbnails->get_Thumbnail());
    thumbnails->add_ThumbnailReady(ReadyHandler(this));
}

void ThumbnailImage::OnDisable()
{
    // The singleton may be gone before this component at teardown, so its presence is checked
    // first.
    if (RecordingThumbnails::get_HasInstance())
        RecordingThumbnails::instance->remove_ThumbnailReady(ReadyHandler(this));
}

void ThumbnailImage::OnThumbnailReady(RadirEngine::Texture2D* texture)
{
    SceneSetup::Present(image)->SetSprite(SquareSprite(texture));
}

RADIR_MANAGED_CLASS(ThumbnailImage, RadirEngine::MonoBehaviour, kGameNamespace, "ThumbnailImage")
{
    RADIR_FIELD(image);
    RADIR_METHOD(HasThumbnail);
    RADIR_METHOD(OnEnable).Private();
    RADIR_METHOD(OnDisable).Private();
    RADIR_METHOD(OnThumbnailReady).Private();
}
} // namespace Game
