/*
 * Serves leaderboard loads from the shared result cache and turns its managed rows into plain
 * lines for the screens. Each load is filed in one static source under a ticket, and the ticket is
 * bound into the answer object given to the cache. When the cache answers, the ticket leads back
 * to the waiting callback, which is called with both lists or with nothing on an error.
 */
#include "Game/Services/Kit/CachedLeaderboardSource.h"

#include "Game/Services/Kit/CachedLevelScoreCache.h"
#include "Game/Services/Kit/LeaderboardScoresCache.h"
#include "Game/Services/Kit/LeaderboardSourceAnswer.h"

namespace Game::Kit
{
namespace
{
CachedLeaderboardSource& TheSource()
{
    static CachedLeaderboardSource source;
    return source;
}

// Null rows are skipped and a null array gives an empty list, so the result can be shorter than
// the input; a null name or score leaves that text empty.
std::vector<LeaderboardLine> LinesOf(managed::Object* rows)
{
    std::vector<LeaderboardLine> lines;
    auto* items = static_cast<LeaderboardScoresCallback::Items*>(rows);
    if (items == nullptr)
        return lines;
    for (uint32_t i = 0; i < items->GetLength(); ++i)
    {
        LeaderboardItem* item = items->Data()[i];
        if (item == nullptr)
            continue;
        LeaderboardLine line;
        line.rank = item->rank;
        if (item->playerDisplayName != nullptr)
            line.name = std::u16string(item->playerDisplayName->View());
        if (item->formattedScore != nullptr)
            line.score = std::u16string(item->formattedScore->View());
        line.isLocalPlayer = item->isLocalPlayer;
        lines.push_back(std::move(line));
    }
    return lines;
}
} // namespace

void CachedLeaderboardSource::Install()
{
    SetLeaderboardSource(&TheSource());
    CachedLevelScoreCache::Install();
}

void CachedLeaderboardSource::Uninstall()
{
    CachedLeaderboardSource& source = TheSource();
    // Only this source is taken out; another one installed in the meantime stays.
    if (&GetLeaderboardSource() == &source)
        SetLeaderboardSource(nullptr);
    CachedLevelScoreCache::Uninstall();
    // The callbacks are moved to a local map first, because one of them may start a new load,
    // which would change the map during the loop.
    auto waiting = std::move(source.m_Waiting);
    source.m_Waiting.clear();
    for (auto& [ticket, done] : waiting)
        done(std::nullopt);
}

void CachedLeaderboardSource::Answer(int32_t ticket, bool error, TimedResult* result)
{
    CachedLeaderboardSource& source = TheSource();
    auto found = source.m_Waiting.find(ticket);
    // The ticket is gone when Uninstall has already failed the load or a cache-only ask was let
    // go.
    if (found == source.m_Waiting.end())
        return;
    std::function<void(LeaderboardLists)> done = std::move(found->second);
    // Erased before the call, so a callback runs at most once and may itself start another load.
    source.m_Waiting.erase(found);
    if (error || result == nullptr)
        done(std::nullopt);
    else
        done(std::make_pair(LinesOf(result->first), LinesOf(result->second)));
}

void CachedLeaderboardSource::Load(const std::string& leaderboardId, std::function<void(LeaderboardLists)> done)
{
    LoadThroughCache(leaderboardId, false, std::move(done));
}

void CachedLeaderboardSource::LoadThroughCache(
    const std::string& leaderboardId, bool cacheOnly, std::function<void(LeaderboardLists)> done)
{
    LeaderboardScoresCache* cache = LeaderboardScoresCache::get_Instance();
    if (cache == nullptr)
    {
        if (!cacheOnly)
            done(std::nullopt);
        return;
    }
    CachedLeaderboardSource& source = TheSource();
    // Uninstall doesn't reset the counter, so a late answer to an old load can't match a newer
    // one.
    const int32_t ticket = source.m_NextTicket++;
    source.m_Waiting.emplace(ticket, std::move(done));
    // The cache may answer at once, before Fetch returns; a cache-only ask it did not answer then
    // is never answered.
    cache->Fetch(managed::String::NewFromUTF8(leaderboardId), cacheOnly, LeaderboardSourceAnswer::Bind(ticket));
    if (cacheOnly)
        source.m_Waiting.erase(ticket);
}
} // namespace Game::Kit
