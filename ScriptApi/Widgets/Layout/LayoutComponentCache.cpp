#include "ScriptApi/Widgets/Layout/LayoutComponentCache.h"

#include "Platform/ScriptingRuntime/RootAllocator.h"
#include "ScriptApi/Widgets/Layout/LayoutSizeQuery.h"
#include "ScriptApi/Widgets/Pools/SharedListPool.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace RadirEngine::UI
{
using Match = LayoutComponentCache::Match;

namespace
{

// A run of the arena: the components of one kind.
struct KindRun
{
    managed::Class* kind;
    int32_t first;
    int32_t count;
};

// What a pass knows of one object: all its components, as the engine gave them, and the runs of
// the kinds asked for so far, picked from those.
struct OwnerAnswers
{
    static constexpr int kKinds = 4;
    Component* owner;
    KindRun all;
    KindRun kinds[kKinds];
    int32_t kindCount;
    // Its place in the index.
    uint32_t indexSlot;
};

// The collector scans both rooted vectors whole, capacity included: the arena keeps the answers'
// components alive and the answers their owners, so no kept address is reused for another object
// while it is kept, and whatever is forgotten is cleared, so that nothing stays alive through it.
struct CacheState
{
    managed::RootedVector<Match> arena;
    // The runs of views made outside a pass, a stack apart from the kept answers.
    managed::RootedVector<Match> scratch;
    // In the order their objects were first asked for.
    managed::RootedVector<OwnerAnswers> owners;
    // Open addressing over the owners (position + 1, 0 empty), a power of two long, at most half
    // full.
    std::vector<uint32_t> index;
    // Just after the owner asked for last. Groups ask for their children one after another, in
    // the order they were first asked for, so the next one is tried before the index.
    size_t cursor = 0;
    int32_t passDepth = 0;
    // The engine's change count the kept answers were made under.
    int32_t changeCount = 0;
    // Answers were forgotten while views of them could be alive: their runs still fill the arena.
    bool arenaStale = false;
};

// Never destroyed: at exit the collector may already be gone. Main thread only, so made on first
// use without a guarded static, which every search would pay for.
CacheState* gState = nullptr;

inline CacheState& State()
{
    if (gState == nullptr) [[unlikely]]
        gState = new CacheState();
    return *gState;
}

void Forget(CacheState& state)
{
    for (const OwnerAnswers& answers : state.owners)
        state.index[answers.indexSlot] = 0;
    std::fill(state.owners.begin(), state.owners.end(), OwnerAnswers {});
    state.owners.clear();
    state.cursor = 0;
}

void Shrink(managed::RootedVector<Match>& runs, size_t size)
{
    std::fill(runs.begin() + std::ptrdiff_t(size), runs.end(), Match {});
    runs.resize(size);
}

// No view of a kept answer is alive: the arena is emptied with them.
void ForgetAll(CacheState& state)
{
    Forget(state);
    Shrink(state.arena, 0);
    state.arenaStale = false;
}

size_t IndexSlot(const Component* owner, size_t mask)
{
    uint64_t key = uint64_t(reinterpret_cast<uintptr_t>(owner));
    key ^= key >> 31;
    key *= 0xBF58476D1CE4E5B9ull;
    key ^= key >> 29;
    return size_t(key) & mask;
}

// The owner's position in the owners, or -1.
ptrdiff_t FindOwner(CacheState& state, const Component* owner)
{
    if (state.cursor < state.owners.size() && state.owners[state.cursor].owner == owner)
        return ptrdiff_t(state.cursor++);
    if (state.index.empty())
        return -1;
    const size_t mask = state.index.size() - 1;
    for (size_t i = IndexSlot(owner, mask); state.index[i] != 0; i = (i + 1) & mask)
    {
        const size_t position = state.index[i] - 1;
        if (state.owners[position].owner == owner)
        {
            state.cursor = position + 1;
            return ptrdiff_t(position);
        }
    }
    return -1;
}

void PlaceInIndex(CacheState& state, size_t position)
{
    OwnerAnswers& answers = state.owners[position];
    const size_t mask = state.index.size() - 1;
    size_t i = IndexSlot(answers.owner, mask);
    while (state.index[i] != 0)
        i = (i + 1) & mask;
    state.index[i] = uint32_t(position + 1);
    answers.indexSlot = uint32_t(i);
}

int32_t SearchInto(managed::RootedVector<Match>& runs, Component* owner, managed::Class* kind)
{
    BorrowedList<Component*> found;
    LayoutSizeQuery::CollectComponents(owner, kind, found.list);
    const int32_t count = found.list->get_Count();
    for (int32_t i = 0; i < count; ++i)
    {
        Component* component = found.list->get_Item(i);
        runs.push_back({component, LayoutSizeQuery::IsDisabledBehaviour(component)});
    }
    return count;
}

// Within a pass the engine is asked once per object, for all its components.
size_t KeepOwner(CacheState& state, Component* owner)
{
    OwnerAnswers answers {};
    answers.owner = owner;
    answers.all.kind = managed::ClassOf<Component>();
    answers.all.first = int32_t(state.arena.size());
    answers.all.count = SearchInto(state.arena, owner, answers.all.kind);
    state.owners.push_back(answers);
    const size_t position = state.owners.size() - 1;
    if (state.owners.size() * 2 > state.index.size())
    {
        state.index.assign(std::max<size_t>(64, state.index.size() * 2), 0);
        for (size_t kept = 0; kept < state.owners.size(); ++kept)
            PlaceInIndex(state, kept);
    }
    else
        PlaceInIndex(state, position);
    state.cursor = position + 1;
    return position;
}

// The run of a kind, picked from all the owner's components by their classes as the engine's
// search matches them, and kept while the owner has room.
KindRun KindRunOf(CacheState& state, size_t position, managed::Class* kind)
{
    const OwnerAnswers& answers = state.owners[position];
    if (kind == answers.all.kind)
        return answers.all;
    for (int i = 0; i < answers.kindCount; ++i)
    {
        if (answers.kinds[i].kind == kind)
            return answers.kinds[i];
    }
    KindRun run {kind, int32_t(state.arena.size()), 0};
    for (int32_t i = 0; i < answers.all.count; ++i)
    {
        const Match match = state.arena[size_t(answers.all.first + i)];
        if (match.component != nullptr && managed::IsInstanceOf(match.component, kind))
            state.arena.push_back(match);
    }
    run.count = int32_t(state.arena.size()) - run.first;
    OwnerAnswers& kept = state.owners[position];
    if (kept.kindCount < OwnerAnswers::kKinds)
        kept.kinds[kept.kindCount++] = run;
    else
        // Picked again at every ask: the arena is emptied when the pass ends, so it cannot grow
        // from pass to pass.
        state.arenaStale = true;
    return run;
}

// A view made outside a pass: a fresh search into the scratch stack.
[[gnu::noinline]] int32_t SearchOutsidePass(CacheState& state, Component* owner, managed::Class* kind, int32_t first)
{
    try
    {
        return SearchInto(state.scratch, owner, kind);
    }
    catch (...)
    {
        // No destructor runs for this view: its run is given back here.
        Shrink(state.scratch, size_t(first));
        throw;
    }
}

// Any ask within a pass but the next owner's kept kind.
[[gnu::noinline]] KindRun FindOrKeep(CacheState& state, Component* owner, managed::Class* kind, int32_t changeCount)
{
    if (changeCount != state.changeCount)
    {
        // Views of the forgotten answers may be alive further up: their runs stay until the pass ends.
        Forget(state);
        state.arenaStale = true;
        state.changeCount = changeCount;
    }
    ptrdiff_t position = FindOwner(state, owner);
    if (position < 0)
        position = ptrdiff_t(KeepOwner(state, owner));
    return KindRunOf(state, size_t(position), kind);
}

// The relayout's usual ask, the next owner's kept kind, without a call or a stack frame.
inline bool FindNextKept(CacheState& state, Component* owner, managed::Class* kind, int32_t changeCount, KindRun& run)
{
    if (changeCount != state.changeCount || state.cursor >= state.owners.size())
        return false;
    const OwnerAnswers& answers = state.owners[state.cursor];
    if (answers.owner != owner)
        return false;
    for (int i = 0; i < answers.kindCount; ++i)
    {
        if (answers.kinds[i].kind == kind)
        {
            run = answers.kinds[i];
            ++state.cursor;
            return true;
        }
    }
    return false;
}
} // namespace

LayoutComponentCache::Matches::Matches(Component* owner, managed::Class* kind)
{
    CacheState& state = State();
    m_ChangeCount = Component::GetComponentChangeCount();
    if (state.passDepth == 0)
    {
        m_Owned = true;
        m_Runs = &state.scratch;
        m_First = int32_t(state.scratch.size());
        m_Count = SearchOutsidePass(state, owner, kind, m_First);
        return;
    }
    m_Runs = &state.arena;
    KindRun run;
    if (!FindNextKept(state, owner, kind, m_ChangeCount, run))
        run = FindOrKeep(state, owner, kind, m_ChangeCount);
    m_First = run.first;
    m_Count = run.count;
}

void LayoutComponentCache::Matches::GiveBackRun()
{
    CacheState& state = State();
    assert(state.scratch.size() == size_t(m_First + m_Count) && "views made outside a pass end in reverse order");
    Shrink(state.scratch, size_t(m_First));
}

bool LayoutComponentCache::Matches::IsDisabledNow(int32_t index) const
{
    return LayoutSizeQuery::IsDisabledBehaviour(Get(index));
}

LayoutComponentCache::Pass::Pass()
{
    CacheState& state = State();
    if (state.passDepth++ != 0)
        return;
    const int32_t changeCount = Component::GetComponentChangeCount();
    if (changeCount != state.changeCount)
    {
        ForgetAll(state);
        state.changeCount = changeCount;
    }
    state.cursor = 0;
}

LayoutComponentCache::Pass::~Pass()
{
    CacheState& state = State();
    if (--state.passDepth == 0 && state.arenaStale)
        ForgetAll(state);
}
} // namespace RadirEngine::UI
