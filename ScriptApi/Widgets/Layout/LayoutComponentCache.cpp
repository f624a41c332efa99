#include "ScriptApi/Widgets/Layout/LayoutComponentCache.h"

#include "Platform/ScriptingRuntime/RootAllocator.h"
#include "ScriptApi/Widgets/Layout/LayoutSizeQuery.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace RadirEngine::UI
{
namespace
{
struct Match
{
    Component* component;
    bool disabled;
};

// One kept answer: a run of the arena.
struct Answer
{
    Component* owner;
    managed::Class* kind;
    int32_t first;
    int32_t count;
    // Its place in the index.
    uint32_t indexSlot;
};

// Where the last answer of a kind was found. A group asks for its children one after another,
// kind by kind, in the order their answers were made, so the next answer of the kind is most
// often the one after it, and it is tried before the index.
struct KindCursor
{
    managed::Class* kind;
    size_t next;
};

// The collector scans both rooted vectors whole, capacity included: the arena keeps the answers'
// components alive and the answers their owners, so no kept address is reused for another object
// while it is kept, and whatever is forgotten is cleared, so that nothing stays alive through it.
struct CacheState
{
    managed::RootedVector<Match> arena;
    // In the order they were made.
    managed::RootedVector<Answer> answers;
    // Open addressing over the answers (position + 1, 0 empty), a power of two long, at most half
    // full.
    std::vector<uint32_t> index;
    static constexpr int kCursors = 8;
    KindCursor cursors[kCursors] = {};
    int cursorCount = 0;
    int32_t passDepth = 0;
    // The engine's change count the kept answers were made under.
    int32_t changeCount = 0;
};

CacheState& State()
{
    // Never destroyed: at exit the collector may already be gone.
    static CacheState* state = new CacheState();
    return *state;
}

void Forget(CacheState& state)
{
    for (const Answer& answer : state.answers)
        state.index[answer.indexSlot] = 0;
    std::fill(state.answers.begin(), state.answers.end(), Answer {});
    state.answers.clear();
    state.cursorCount = 0;
}

void ShrinkArena(CacheState& state, size_t size)
{
    std::fill(state.arena.begin() + std::ptrdiff_t(size), state.arena.end(), Match {});
    state.arena.resize(size);
}

size_t IndexSlot(const Component* owner, const managed::Class* kind, size_t mask)
{
    uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(owner))
        ^ uint64_t(reinterpret_cast<uintptr_t>(kind)) * 0x9E3779B97F4A7C15ull;
    key ^= key >> 31;
    key *= 0xBF58476D1CE4E5B9ull;
    key ^= key >> 29;
    return size_t(key) & mask;
}

KindCursor* CursorOf(CacheState& state, managed::Class* kind)
{
    for (int i = 0; i < state.cursorCount; ++i)
    {
        if (state.cursors[i].kind == kind)
            return &state.cursors[i];
    }
    if (state.cursorCount == CacheState::kCursors)
        return nullptr;
    state.cursors[state.cursorCount] = {kind, 0};
    return &state.cursors[state.cursorCount++];
}

const Answer* FindAnswer(CacheState& state, const Component* owner, managed::Class* kind)
{
    KindCursor* cursor = CursorOf(state, kind);
    if (cursor != nullptr && cursor->next < state.answers.size())
    {
        const Answer& guess = state.answers[cursor->next];
        if (guess.owner == owner && guess.kind == kind)
        {
            ++cursor->next;
            return &guess;
        }
    }
    if (state.index.empty())
        return nullptr;
    const size_t mask = state.index.size() - 1;
    for (size_t i = IndexSlot(owner, kind, mask); state.index[i] != 0; i = (i + 1) & mask)
    {
        const size_t position = state.index[i] - 1;
        const Answer& answer = state.answers[position];
        if (answer.owner == owner && answer.kind == kind)
        {
            if (cursor != nullptr)
                cursor->next = position + 1;
            return &answer;
        }
    }
    return nullptr;
}

void PlaceInIndex(CacheState& state, size_t position)
{
    Answer& answer = state.answers[position];
    const size_t mask = state.index.size() - 1;
    size_t i = IndexSlot(answer.owner, answer.kind, mask);
    while (state.index[i] != 0)
        i = (i + 1) & mask;
    state.index[i] = uint32_t(position + 1);
    answer.indexSlot = uint32_t(i);
}

void KeepAnswer(CacheState& state, const Answer& answer)
{
    state.answers.push_back(answer);
    if (state.answers.size() * 2 > state.index.size())
    {
        state.index.assign(std::max<size_t>(64, state.index.size() * 2), 0);
        for (size_t position = 0; position < state.answers.size(); ++position)
            PlaceInIndex(state, position);
    }
    else
        PlaceInIndex(state, state.answers.size() - 1);
    if (KindCursor* cursor = CursorOf(state, answer.kind))
        cursor->next = state.answers.size();
}

int32_t SearchInto(CacheState& state, Component* owner, managed::Class* kind)
{
    BorrowedList<Component*> found;
    LayoutSizeQuery::CollectComponents(owner, kind, found.list);
    const int32_t count = found.list->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        Component* component = found.list->get_Item(i);
        state.arena.push_back({component, LayoutSizeQuery::IsDisabledBehaviour(component)});
    }
    return count;
}
} // namespace

LayoutComponentCache::Matches::Matches(Component* owner, managed::Class* kind)
{
    CacheState& state = State();
    m_ChangeCount = Component::GetComponentChangeCount();
    m_First = int32_t(state.arena.size());
    if (state.passDepth == 0)
    {
        m_Owned = true;
        m_Count = SearchInto(state, owner, kind);
        return;
    }
    if (m_ChangeCount != state.changeCount)
    {
        Forget(state);
        state.changeCount = m_ChangeCount;
    }
    if (const Answer* answer = FindAnswer(state, owner, kind))
    {
        m_ChangeCount = state.changeCount;
        m_First = answer->first;
        m_Count = answer->count;
        return;
    }
    m_Count = SearchInto(state, owner, kind);
    KeepAnswer(state, {owner, kind, m_First, m_Count, 0});
}

LayoutComponentCache::Matches::~Matches()
{
    if (!m_Owned)
        return;
    CacheState& state = State();
    assert(state.arena.size() == size_t(m_First + m_Count) && "views made outside a pass end in reverse order");
    ShrinkArena(state, size_t(m_First));
}

Component* LayoutComponentCache::Matches::Get(int32_t index) const
{
    return State().arena[size_t(m_First + index)].component;
}

bool LayoutComponentCache::Matches::WasDisabled(int32_t index) const
{
    return State().arena[size_t(m_First + index)].disabled;
}

bool LayoutComponentCache::Matches::IsDisabled(int32_t index) const
{
    if (Component::GetComponentChangeCount() == m_ChangeCount)
        return WasDisabled(index);
    return LayoutSizeQuery::IsDisabledBehaviour(Get(index));
}

bool LayoutComponentCache::Matches::AnyEnabled() const
{
    for (int32_t i = 0; i < m_Count; ++i)
    {
        if (!WasDisabled(i))
            return true;
    }
    return false;
}

LayoutComponentCache::Pass::Pass()
{
    CacheState& state = State();
    m_ArenaMark = int32_t(state.arena.size());
    if (state.passDepth++ == 0)
        state.changeCount = Component::GetComponentChangeCount();
}

LayoutComponentCache::Pass::~Pass()
{
    CacheState& state = State();
    if (--state.passDepth != 0)
        return;
    Forget(state);
    ShrinkArena(state, size_t(m_ArenaMark));
}
} // namespace RadirEngine::UI
