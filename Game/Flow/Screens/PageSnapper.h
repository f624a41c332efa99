#pragma once

#include "Game/Flow/Screens/SnapScroller.h"
#include "ScriptApi/Events/EventAction.h"
#include "ScriptApi/Widgets/EventSystem/ComponentBase.h"
#include "ScriptApi/Widgets/EventSystem/NavigationEventData.h"
#include "ScriptApi/Widgets/EventSystem/PointerEventRecord.h"

#include <cstdint>

namespace Game
{
// Pages a `SnapScroller` strip: the current page from the scroll offset (announced as it changes),
// and where a drag ends: the nearest page, or one or two pages on in the swipe's direction by the
// swipe's projected travel.
struct PageSnapper : RadirEngine::UI::ComponentBase
{
    using PageEvent = RadirEngine::Events::EventAction<int32_t>;

    int32_t pageCount;
    float pageWidth;
    float swipeThreshold;
    float momentumTime;
    SnapScroller* scroller;
    RadirEngine::Vector2 dragStart;
    int32_t currentPage;
    float velocity;
    float lastOffset;
    bool dragging;
    PageEvent* PageChanged;
    PageEvent* PageAnnounced;

    void Construct();
    void Awake();
    void Update();

    void Init(int32_t count, float width);
    int32_t get_CurrentPage() const { return currentPage; }
    int32_t get_PageCount() const { return pageCount; }
    void set_PageCount(int32_t value) { pageCount = value; }
    void Next();
    void Previous();
    void HandleMove(RadirEngine::UI::NavigationEventData* eventData);
    void HandleBeginDrag(RadirEngine::UI::PointerEventRecord* eventData);
    void HandleEndDrag(RadirEngine::UI::PointerEventRecord* eventData);
    void AnnouncePage();
    void add_PageChanged(PageEvent* handler);
    void remove_PageChanged(PageEvent* handler);
    void add_PageAnnounced(PageEvent* handler);
    void remove_PageAnnounced(PageEvent* handler);

    // The page a drag released at `offset` settles on (before clamping), for a pointer travel of
    // `travel` screen pixels.
    int32_t ReleasePage(float travel, float offset) const;

private:
    void Snap(int32_t page);
};
RADIR_MANAGED_TYPE(PageSnapper);
} // namespace Game
