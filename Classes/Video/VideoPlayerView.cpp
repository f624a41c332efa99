/*
 * Clears its plain, non-owning player pointer on destruction; the player itself lives on.
 */
#include "Classes/Video/VideoPlayerView.h"

VideoPlayerView::~VideoPlayerView()
{
    m_Player = nullptr;
}
