/*
 * Keeps the user, the view counts and the installed games in memory, backed by the preference
 * store. All three are read once at construction, where a missing or wrongly typed value simply
 * leaves that part empty. Later reads are served from memory, and each change rewrites the whole
 * stored value of its part at once, so there is no separate save step. View counts can sit under
 * two forms of key, which reading adds together.
 */
#include "NativeKits/NewsClient/FNClientDatabase.h"

#include "NativeKits/NewsClient/FNCampaign.h"
#include "NativeKits/NewsClient/FNCreative.h"
#include "Platform/AppKit/PreferenceStore.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace
{
constexpr const char* kUserStoreKey = "user_store";
constexpr const char* kViewCountsKey = "view_counts";
constexpr const char* kInstalledGamesKey = "installed_games";

// A stored count as the platform's numbers and texts give their integer value.
int64_t StoredCount(const PlatformValue::Ref& value)
{
    // Anything that is no number or text counts as 0, a null value included.
    if (value == nullptr)
        return 0;
    // Floating-point encodings hold their value in another field and lose the fraction: 2.9
    // becomes 2.
    if (value->kind == PlatformValue::Kind::kNumber)
        return value->encoding == "f" || value->encoding == "d" ? int64_t(value->real) : value->integer;
    // Leading digits are enough: "12 views" gives 12, and text without any gives 0.
    if (value->kind == PlatformValue::Kind::kString)
        return int64_t(std::strtoll(value->text.c_str(), nullptr, 10));
    return 0;
}

std::map<std::string, int64_t> ReadViewCounts()
{
    std::map<std::string, int64_t> counts;
    PreferenceValue stored;
    if (!GetPreferenceValue(kViewCountsKey, stored) || stored.object == nullptr || !stored.object->IsDictionary())
        return counts;
    for (const auto& [key, value] : stored.object->entries)
    {
        // Entries whose key is not text are passed over; the rest are still read.
        if (key != nullptr && key->IsString())
            counts[key->text] = StoredCount(value);
    }
    return counts;
}

std::set<std::string> ReadInstalledGames()
{
    std::set<std::string> games;
    PreferenceValue stored;
    if (!GetPreferenceValue(kInstalledGamesKey, stored) || stored.object == nullptr
        || stored.object->kind != PlatformValue::Kind::kArray)
        return games;
    for (const PlatformValue::Ref& game : stored.object->elements)
    {
        // One element of another type does not spoil the list, and the set drops repeated names.
        if (game != nullptr && game->IsString())
            games.insert(game->text);
    }
    return games;
}

// Looks up with find, so asking for an unknown key gives 0 without adding an entry that would
// later be stored.
int64_t CountUnder(const std::map<std::string, int64_t>& counts, const std::string& key)
{
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}
} // namespace

std::unique_ptr<FNClientDatabase> FNClientDatabase::loadDatabase()
{
    return std::make_unique<FNClientDatabase>();
}

FNClientDatabase::FNClientDatabase()
    : viewCounts(ReadViewCounts())
    , _installedGames(ReadInstalledGames())
{
    PreferenceValue stored;
    // Only a data value is decoded; otherwise _user stays as default-constructed.
    if (GetPreferenceValue(kUserStoreKey, stored) && stored.object != nullptr
        && stored.object->kind == PlatformValue::Kind::kData)
        _user = FNStoredUser::userWithData(stored.object->text);
}

std::string FNClientDatabase::stringFromInt(int64_t number)
{
    // An int64_t needs at most 20 characters with its sign, so 32 leaves room for the terminator.
    char text[32];
    std::snprintf(text, sizeof(text), "%" PRId64, number);
    return text;
}

// Campaign 7 and creative 42 give "campaign:7creative:42". A creative without a campaign uses 0
// for that part, and a null creative gives "campaign:0creative:0". Stored counts are found by this
// exact text, so changing the format would lose them.
std::string FNClientDatabase::viewCountKey(const FNCreative* creative)
{
    int64_t campaignId = 0;
    int64_t creativeId = 0;
    if (creative != nullptr)
    {
        creativeId = creative->identifier();
        if (const std::shared_ptr<FNCampaign> campaign = creative->campaign())
            campaignId = campaign->identifier();
    }
    return "campaign:" + stringFromInt(campaignId) + "creative:" + stringFromInt(creativeId);
}

uint64_t FNClientDatabase::getViewCountForCreative(const FNCreative* creative) const
{
    // Counts may also be stored under the bare creative number: 3 under "42" and 2 under
    // "campaign:7creative:42" make 5. That older entry is shared by every campaign with a creative
    // of this number.
    const int64_t older = creative != nullptr ? CountUnder(viewCounts, stringFromInt(creative->identifier())) : 0;
    return uint64_t(older) + uint64_t(CountUnder(viewCounts, viewCountKey(creative)));
}

void FNClientDatabase::setUserId(std::optional<std::string> identifier)
{
    _user.setIdentifier(std::move(identifier));
    writeUser();
}

void FNClientDatabase::setSupportId(std::optional<std::string> identifier)
{
    _user.setSupportIdentifier(std::move(identifier));
    writeUser();
}

void FNClientDatabase::setNotificationToken(std::optional<std::string> token)
{
    _user.setNotificationToken(std::move(token));
    writeUser();
}

void FNClientDatabase::setLastViewTime(std::optional<double> seconds)
{
    _user.setLastViewTime(seconds);
    writeUser();
}

void FNClientDatabase::setInstalledGames(const std::vector<std::string>& games)
{
    // Memory holds each name once, while the stored array keeps the caller's order and repeats;
    // reading it back yields the same set.
    _installedGames = std::set<std::string>(games.begin(), games.end());
    std::vector<PlatformValue::Ref> elements;
    for (const std::string& game : games)
        elements.push_back(PlatformValue::String(game));
    SetPreferenceValue(kInstalledGamesKey, PreferenceValue::Object(PlatformValue::Array(std::move(elements))));
}

void FNClientDatabase::incrementViewCountForCreative(const FNCreative* creative)
{
    const std::string key = viewCountKey(creative);
    // Starts from the count under this key alone, not from getViewCountForCreative(), which would
    // add the older count in again on every view. A first view stores 1.
    viewCounts[key] = CountUnder(viewCounts, key) + 1;
    writeViewCounts();
}

void FNClientDatabase::resetCreativeViews()
{
    // Entries under both forms of key go, and an empty dictionary replaces the stored one.
    viewCounts.clear();
    writeViewCounts();
}

std::string FNClientDatabase::hexStringFromData(const std::string& bytes)
{
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    // The unsigned type matters: a byte from 0x80 up could be negative as a plain char and index
    // outside the table.
    for (unsigned char byte : bytes)
    {
        // The high half comes first, so 0x3c becomes "3c", and small bytes keep their leading
        // zero: 0x0a becomes "0a".
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

void FNClientDatabase::writeUser()
{
    // The user is stored as one block, so changing a single field writes all of them.
    SetPreferenceValue(kUserStoreKey, PreferenceValue::Data(_user.jsonData()));
}

void FNClientDatabase::writeViewCounts()
{
    std::vector<std::pair<PlatformValue::Ref, PlatformValue::Ref>> entries;
    for (const auto& [key, count] : viewCounts)
        entries.emplace_back(PlatformValue::String(key), PlatformValue::Int64(count));
    SetPreferenceValue(kViewCountsKey, PreferenceValue::Object(PlatformValue::Dictionary(std::move(entries))));
}
