#include "Game/Flow/Screens/PageSnapper.h"

#include "Game/Flow/EventHandlers.h"
#include "Game/GameNames.h"
#include "Game/Play/SceneSetup.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Widgets/EventSystem/EventHandlers.h"

#include <algorithm>
#include <cmath>

namespace Game
{
namespace
{
int32_t NearestPage(float pages)
{
    // Half-way between two pages goes to the even one.
    return static_cast<int32_t>(std::nearbyint(pages));
}
} // namespace

void PageSnapper::Construct()
{
    ComponentBase::Construct();
    pageCount = 5;
    pageWidth = 380.0f;
    swipeThreshold = 5.0f;
    momentumTime = 0.2f;
    currentPage = -1;
}

void PageSnapper::Awake()
{
    scroller = GetComponent<SnapScroller>();
}

void PageSnapper::Init(int32_t count, float width)
{
    pageCount = count;
    pageWidth = width;
}

void PageSnapper::Snap(int32_t page)
{
    page = std::clamp(page, 0, std::max(pageCount - 1, 0));
    SnapScroller* strip = SceneSetup::Present(scroller);
    strip->SetTarget(strip->PagePosition(page, pageWidth));
}

void PageSnapper::Next()
{
    Snap(std::min(currentPage + 1, pageCount - 1));
}

void PageSnapper::Previous()
{
    Snap(std::max(currentPage - 1, 0));
}

void PageSnapper::HandleMove(RadirEngine::UI::NavigationEventData* eventData)
{
    using RadirEngine::UI::MoveDirection;
    if (eventData == nullptr)
        return;
    if (eventData->GetMoveDirection() == MoveDirection::Left)
        Previous();
    else if (eventData->GetMoveDirection() == MoveDirection::Right)
        Next();
}

void PageSnapper::HandleBeginDrag(RadirEngine::UI::PointerEventRecord* eventData)
{
    dragging = true;
    if (eventData != nullptr)
        dragStart = eventData->m_Position;
}

// Right (earlier pages): g is the page at or after the offset; the swipe goes to the page before
// it, or one more when the projected travel passes that page. Left mirrors it.
int32_t PageSnapper::ReleasePage(float travel, float offset) const
{
    const float w = pageWidth;
    if (!(w > 0.0f))
        return 0;
    const float reach = std::fabs(velocity) * momentumTime;
    if (travel > swipeThreshold)
    {
        const float g = std::ceil(offset / w);
        return static_cast<int32_t>(w < g * w - offset + reach ? g - 2.0f : g - 1.0f);
    }
    if (travel < -swipeThreshold)
    {
        const float h = std::floor(offset / w);
        return static_cast<int32_t>(w < offset - h * w + reach ? h + 2.0f : h + 1.0f);
    }
    return NearestPage(offset / w);
}

void PageSnapper::HandleEndDrag(RadirEngine::UI::PointerEventRecord* eventData)
{
    dragging = false;
    const float travel = eventData != nullptr ? eventData->m_Position.x - dragStart.x : 0.0f;
    Snap(ReleasePage(travel, SceneSetup::Present(scroller)->ContentOffset()));
}

void PageSnapper::Update()
{
    if (!SceneSetup::IsLive(scroller))
        return;
    const float offset = scroller->ContentOffset();
    const int32_t page
        = pageWidth > 0.0f ? std::clamp(NearestPage(offset / pageWidth), 0, std::max(pageCount - 1, 0)) : 0;
    if (page != currentPage)
    {
        currentPage = page;
        if (PageChanged != nullptr)
            PageChanged->Invoke(page);
    }
    if (dragging)
    {
        const float dt = RadirEngine::Time::get_deltaTime();
        const float v = dt > 0.0f ? (offset - lastOffset) / dt : velocity;
        const float k = std::fabs(velocity) < std::fabs(v) ? 0.9f : 0.2f;
        velocity += (v - velocity) * k;
    }
    else
    {
        velocity = 0.0f;
    }
    lastOffset = offset;
}

void PageSnapper::AnnouncePage()
{
    if (PageAnnounced != nullptr)
        PageAnnounced->Invoke(currentPage);
}

void PageSnapper::add_PageChanged(PageEvent* handler)
{
    PageChanged = CombinedHandler(PageChanged, handler, true);
}

void PageSnapper::remove_PageChanged(PageEvent* handler)
{
    PageChanged = CombinedHandler(PageChanged, handler, false);
}

void PageSnapper::add_PageAnnounced(PageEvent* handler)
{
    PageAnnounced = CombinedHandler(PageAnnounced, handler, true);
}

void PageSnapper::remove_PageAnnounced(PageEvent* handler)
{
    PageAnnounced = CombinedHandler(PageAnnounced, handler, false);
}

RADIR_MANAGED_CLASS(PageSnapper, RadirEngine::UI::ComponentBase, kGameNamespace, "PageSnapper")
{
    builder.AddInterface<RadirEngine::UI::MoveHandler>();
    builder.AddInterface<RadirEngine::UI::BeginDragHandler>();
    builder.AddInterface<RadirEngine::UI::EndDragHandler>();
    RADIR_FIELD(pageCount);
    RADIR_FIELD(pageWidth);
    RADIR_FIELD(swipeThreshold);
    RADIR_FIELD(momentumTime);
    RADIR_FIELD(scroller).Private();
    RADIR_FIELD(dragStart).Private();
    RADIR_FIELD(currentPage).Private();
    RADIR_FIELD(velocity).Private();
    RADIR_FIELD(lastOffset).Private();
    RADIR_FIELD(dragging).Private();
    RADIR_FIELD(PageChanged).Private();
    RADIR_FIELD(PageAnnounced).Private();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(Awake).Private();
    RADIR_METHOD(Update).Private();
    RADIR_METHOD(Init);
    RADIR_METHOD(get_CurrentPage);
    RADIR_METHOD(get_PageCount);
    RADIR_METHOD(set_PageCount);
    RADIR_METHOD(Next);
    RADIR_METHOD(Previous);
    RADIR_METHOD(HandleMove).Virtual();
    RADIR_METHOD(HandleBeginDrag).Virtual();
    RADIR_METHOD(HandleEndDrag).Virtual();
    RADIR_METHOD(AnnouncePage);
    RADIR_METHOD(add_PageChanged);
    RADIR_METHOD(remove_PageChanged);
    RADIR_METHOD(add_PageAnnounced);
    RADIR_METHOD(remove_PageAnnounced);
}
} // namespace Game
