/*
 * Holds the movie player's settings and announces changes through the notification center. The
 * setters only store values and post nothing, so a value has to be set before Post is called for
 * observers to find it.
 */
#include "Platform/Media/MoviePlayerController.h"

#include "Platform/AppKit/NotificationCenter.h"

const char* const kMoviePlayerPlaybackDidFinishNotification = "MoviePlayerPlaybackDidFinishNotification";
const char* const kMoviePlayerDidExitFullscreenNotification = "MoviePlayerDidExitFullscreenNotification";
const char* const kMoviePlayerSourceTypeAvailableNotification = "MovieSourceTypeAvailableNotification";
const char* const kMoviePlayerMediaTypesAvailableNotification = "MovieMediaTypesAvailableNotification";
const char* const kMoviePlayerNaturalSizeAvailableNotification = "MovieNaturalSizeAvailableNotification";

std::unique_ptr<MoviePlayerController> MoviePlayerController::CreateWithContentURL(const std::string& url)
{
    const bool file = url.rfind("file://", 0) == 0 && url.size() > 7;
    const bool remote = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!file && !remote)
        return nullptr;
    return std::make_unique<MoviePlayerController>(url);
}

MoviePlayerController::MoviePlayerController(std::string url)
    : m_URL(std::move(url))
{
    // Both views are members, so the pointers from GetView and GetBackgroundView last only as long
    // as the controller.
    m_View.AddSubview(&m_BackgroundView);
}

void MoviePlayerController::SetNaturalSize(double width, double height)
{
    m_NaturalWidth = width;
    m_NaturalHeight = height;
}

void MoviePlayerController::Post(const char* name)
{
    PostNotification(name, this, {});
}
