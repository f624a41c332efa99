#pragma once

#include "NativeKits/NewsClient/FNStoredUser.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FNCreative;

// The news client's store in the application's user defaults: the stored user ("user_store",
// its JSON record), the view count of each creative ("view_counts") and the published games
// found installed ("installed_games"). Every change is written to the store at once. Main thread.
class FNClientDatabase
{
public:
    static std::unique_ptr<FNClientDatabase> loadDatabase();
    // init: reads the three keys; missing or damaged values give a fresh user, no counts, no games.
    FNClientDatabase();

    // "%zd" of the number.
    static std::string stringFromInt(int64_t number);
    // "campaign:<campaign id>creative:<creative id>"; ids 0 and 0 without a creative.
    static std::string viewCountKey(const FNCreative* creative);
    // The count under the creative's id alone (older counts) plus the one under its key.
    uint64_t getViewCountForCreative(const FNCreative* creative) const;

    const FNStoredUser& user() const { return _user; }
    const std::set<std::string>& installedGames() const { return _installedGames; }

    // Internal: each stored-field setter rewrites the whole "user_store" record.
    void setUserId(std::optional<std::string> identifier);
    void setSupportId(std::optional<std::string> identifier);
    void setNotificationToken(std::optional<std::string> token);
    void setLastViewTime(std::optional<double> seconds);
    void setInstalledGames(const std::vector<std::string>& games);
    void incrementViewCountForCreative(const FNCreative* creative);
    void resetCreativeViews();
    // Lowercase hexadecimal, two digits a byte, no separators.
    static std::string hexStringFromData(const std::string& bytes);

private:
    void writeUser();
    void writeViewCounts();

    // `store` is the platform's standard user defaults, reached through PreferenceStore.h.
    std::map<std::string, int64_t> viewCounts;
    FNStoredUser _user;
    std::set<std::string> _installedGames;
};
