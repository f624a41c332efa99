/*
 * Ties a callback to a run loop's refresh count; the link registers its own address there, so
 * destruction and re-adding both unregister it first.
 */
#include "Platform/AppKit/DisplayLink.h"

#include "Platform/AppKit/RunLoop.h"

DisplayLink::DisplayLink(std::function<void()> target)
    : m_Target(std::move(target))
{
}

DisplayLink::~DisplayLink()
{
    Invalidate();
}

void DisplayLink::SetFrameInterval(int interval)
{
    m_FrameInterval = interval < 1 ? 1 : interval;
}

void DisplayLink::AddToRunLoop(RunLoop& loop)
{
    Invalidate();
    m_Loop = &loop;
    m_NextRefresh = 0;
    loop.AddDisplayLink(this);
}

void DisplayLink::Invalidate()
{
    if (m_Loop != nullptr)
        m_Loop->RemoveDisplayLink(this);
    m_Loop = nullptr;
}

void DisplayLink::Fire(uint64_t refresh, double now)
{
    // Counted from the refresh that fired: at 10 with interval 2 the next is 12.
    m_NextRefresh = refresh + uint64_t(m_FrameInterval);
    m_Timestamp = now;
    if (m_Target)
        m_Target();
}
