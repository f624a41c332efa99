/*
 * Checks how FNClientDatabase keeps the user record, the installed games and the view counts in
 * the preferences "user_store", "installed_games" and "view_counts". Tests write through one
 * database object and then look at the stored preference or ask a newly built object, so a value
 * held only in memory does not pass. Records planted by hand go in before the database that is to
 * read them is built. The token and installed game tests come in from the client's side instead
 * and follow the value down to the same preferences.
 */
#include "NativeKits/NewsClient/FNCreative.h"
#include "NativeKits/NewsClient/FNStoredUser.h"
#include "NativeKits/NewsClient/FNUtils.h"
#include "NativeKits/NewsClient/Tests/NewsClientFixture.h"

#include <cmath>
#include <set>

namespace
{
class FNClientDatabaseTests : public NewsClientFixture
{
};

// Parses a campaign holding one creative and returns that creative. The doubled outer braces
// matter: they make "creatives" an array of one object, where one pair fewer would make it the
// object itself. The list of campaigns is never emptied, so creatives from earlier calls stay
// usable too.
std::shared_ptr<FNCreative> CreativeOfCampaign(int64_t campaignId, int64_t creativeId)
{
    static std::vector<std::shared_ptr<FNCampaign>> kept; // a creative holds its campaign weakly
    kept.push_back(FNCampaign::campaignWithDictionary(
        {{"id", campaignId}, {"creatives", {{{"id", creativeId}, {"type", "textalert_creative"}}}}}));
    return kept.back()->allCreatives().at(0);
}

// Replaces the whole dictionary, so keys left out of counts are gone afterwards. A failed
// ASSERT_TRUE leaves only this helper, and the calling test runs on.
void StoreViewCounts(std::vector<std::pair<std::string, int64_t>> counts)
{
    std::vector<std::pair<PlatformValue::Ref, PlatformValue::Ref>> entries;
    for (const auto& [key, count] : counts)
        entries.emplace_back(PlatformValue::String(key), PlatformValue::Int64(count));
    ASSERT_TRUE(SetPreferenceValue("view_counts", PreferenceValue::Object(PlatformValue::Dictionary(entries))));
}

// Reads the preference directly, past the database under test. A missing preference, one without
// an object and a missing key all give -1, which tells them apart from a stored count of 0.
int64_t StoredViewCount(const std::string& key)
{
    PreferenceValue value;
    if (!GetPreferenceValue("view_counts", value) || value.object == nullptr)
        return -1;
    const PlatformValue::Ref count = value.object->Find(key);
    return count != nullptr ? count->integer : -1;
}
} // namespace

TEST_F(FNClientDatabaseTests, AFirstLaunchHasAFreshUserAndNoCounts)
{
    FNClientDatabase database;
    EXPECT_FALSE(database.user().identifier().has_value());
    EXPECT_FALSE(database.user().notificationToken().has_value());
    EXPECT_FALSE(database.user().lastViewTime().has_value());
    EXPECT_TRUE(database.installedGames().empty());
    // A null creative is a legal argument: it counts under the key with both ids 0, and nothing is
    // stored there yet.
    EXPECT_EQ(database.getViewCountForCreative(nullptr), 0u);
    EXPECT_EQ(StoredUserRecord(), nullptr) << "reading writes nothing";
}

// A record with no last view time holds 0, which reads back as the reference date itself
// (978307200 on the Unix clock), not as none; other times keep every bit of their fraction.
TEST_F(FNClientDatabaseTests, LastViewTimesReadBackToTheSameInstant)
{
    {
        FNClientDatabase database;
        database.setUserId(std::string("user-1"));
    }
    EXPECT_EQ(StoredUserRecord()["last_view_time"], 0);
    {
        // The first database is gone by now, so this one can know the user only from the stored
        // record.
        FNClientDatabase database;
        ASSERT_TRUE(database.user().lastViewTime().has_value());
        EXPECT_EQ(*database.user().lastViewTime(), 0.0);
        EXPECT_EQ(*database.user().lastViewTime() + kUnixSecondsAtReferenceDate, 978307200.0);
        EXPECT_EQ(database.user().identifier(), "user-1");
        // nextafter gives the double right next to the literal's value. A record written with too
        // few digits would read back as a neighbouring double, and EXPECT_EQ allows no tolerance.
        database.setLastViewTime(std::nextafter(123456789.123456789, 0.0));
    }
    FNClientDatabase database;
    EXPECT_EQ(*database.user().lastViewTime(), std::nextafter(123456789.123456789, 0.0));
}

// Every setter writes the whole record, so each write carries the fields set before it.
TEST_F(FNClientDatabaseTests, EverySetterRewritesTheWholeUserRecord)
{
    FNClientDatabase database;
    database.setUserId(std::string("u"));
    EXPECT_EQ(StoredUserRecord()["id"], "u");
    database.setNotificationToken(std::string("0aff"));
    EXPECT_EQ(StoredUserRecord()["notification_token"], "0aff");
    EXPECT_EQ(StoredUserRecord()["id"], "u");
    database.setLastViewTime(42.5);
    EXPECT_EQ(StoredUserRecord()["last_view_time"], 42.5);
    // Replaces the stored record while the database is alive. The next setter has to bring back
    // "u", "0aff" and 42.5 from memory, and setSupportId does so although its own value is not
    // part of the record.
    ASSERT_TRUE(SetPreferenceValue("user_store", PreferenceValue::Data("")));
    database.setSupportId(std::string("support"));
    const nlohmann::json record = StoredUserRecord();
    EXPECT_EQ(record,
        nlohmann::json({{"id", "u"}, {"installed_games", nlohmann::json::array()}, {"last_view_time", 42.5},
            {"notification_token", "0aff"}}))
        << "the support identifier is never stored";
    database.setUserId(std::nullopt);
    EXPECT_TRUE(StoredUserRecord()["id"].is_null());
}

// The first record is JSON cut short; the other two are whole JSON but no objects. All three give
// a user without a last view time, unlike a readable record that holds 0 there.
TEST_F(FNClientDatabaseTests, ADamagedOrForeignRecordGivesAFreshUser)
{
    for (const std::string& record : {std::string("{\"id\": \"cut"), std::string("[1,2]"), std::string("\"text\"")})
    {
        ASSERT_TRUE(SetPreferenceValue("user_store", PreferenceValue::Data(record)));
        FNClientDatabase database;
        EXPECT_FALSE(database.user().identifier().has_value()) << record;
        EXPECT_FALSE(database.user().lastViewTime().has_value()) << record;
    }
    // Members of other types are ignored one by one.
    ASSERT_TRUE(SetPreferenceValue("user_store",
        PreferenceValue::Data(
            R"({"id": 7, "installed_games": "a", "last_view_time": "12.5", "notification_token": null})")));
    // The number 7 is no identifier and the text "a" is no game list, so both are dropped, but the
    // last view time may also be a text: "12.5" reads as 12.5.
    FNClientDatabase database;
    EXPECT_FALSE(database.user().identifier().has_value());
    EXPECT_TRUE(database.user().games().empty());
    EXPECT_EQ(*database.user().lastViewTime(), 12.5);
    // And so are the entries of the game list that are not texts.
    ASSERT_TRUE(SetPreferenceValue("user_store",
        PreferenceValue::Data(R"({"installed_games": ["a", 3, null, ["b"], {"c": 1}, "d"]})")));
    // A new database is built here because the one above already holds the user it read.
    EXPECT_EQ(FNClientDatabase().user().games(), (std::set<std::string> {"a", "d"}));
    // Values of other kinds under the keys read as none.
    ASSERT_TRUE(SetPreferenceValue("view_counts", PreferenceValue::Text("x")));
    ASSERT_TRUE(SetPreferenceValue("installed_games", PreferenceValue::Integer(3)));
    ASSERT_TRUE(SetPreferenceValue("user_store", PreferenceValue::Text("{}")));
    FNClientDatabase other;
    EXPECT_EQ(other.getViewCountForCreative(nullptr), 0u);
    EXPECT_TRUE(other.installedGames().empty());
    EXPECT_FALSE(other.user().lastViewTime().has_value());
}

// Counts kept under the creative id alone add to the ones under the campaign's key; an increment
// changes only the second.
TEST_F(FNClientDatabaseTests, OlderCountsAddUpAndIncrementsChangeOnlyTheCampaignKey)
{
    // For creative 17 of campaign 5 the count is 2 + 3 = 5. The 100 belongs to the same creative
    // id in campaign 6 and must stay out of the sum.
    StoreViewCounts({{"17", 2}, {"campaign:5creative:17", 3}, {"campaign:6creative:17", 100}});
    const std::shared_ptr<FNCreative> creative = CreativeOfCampaign(5, 17);
    EXPECT_EQ(FNClientDatabase::viewCountKey(creative.get()), "campaign:5creative:17");
    EXPECT_EQ(FNClientDatabase::viewCountKey(nullptr), "campaign:0creative:0");
    // A negative campaign id keeps its sign in the key.
    EXPECT_EQ(FNClientDatabase::viewCountKey(CreativeOfCampaign(-3, 4).get()), "campaign:-3creative:4");
    FNClientDatabase database;
    EXPECT_EQ(database.getViewCountForCreative(creative.get()), 5u);
    database.incrementViewCountForCreative(creative.get());
    // The older count stays at 2 and the campaign's goes from 3 to 4, so the next reading gives 2
    // + 4 = 6.
    EXPECT_EQ(StoredViewCount("17"), 2);
    EXPECT_EQ(StoredViewCount("campaign:5creative:17"), 4);
    EXPECT_EQ(FNClientDatabase().getViewCountForCreative(creative.get()), 6u) << "the increment was stored";
    // Counting a null creative adds a key that was not there, starting from 0.
    database.incrementViewCountForCreative(nullptr);
    EXPECT_EQ(StoredViewCount("campaign:0creative:0"), 1);
    // The reset drops the older key and the other campaign's key as well. The preference itself
    // stays, as an empty dictionary.
    database.resetCreativeViews();
    EXPECT_EQ(database.getViewCountForCreative(creative.get()), 0u);
    PreferenceValue stored;
    ASSERT_TRUE(GetPreferenceValue("view_counts", stored));
    EXPECT_TRUE(stored.object->entries.empty());
}

TEST_F(FNClientDatabaseTests, TokensAreStoredAsLowercaseHex)
{
    EXPECT_EQ(FNClientDatabase::hexStringFromData(std::string("\x0a\xff", 2)), "0aff");
    // The length is given because a string built from the literal alone would end at its first
    // zero byte. Each byte gives two digits, so 0x00 becomes "00" and not "0".
    EXPECT_EQ(FNClientDatabase::hexStringFromData(std::string("\0\x10\xAB", 3)), "0010ab");
    EXPECT_EQ(FNClientDatabase::hexStringFromData(""), "");
    // The client takes the raw bytes and turns them into hex before storing, while the database's
    // own setter is given text that is hex already.
    FernNewsClient::Shared::setNotificationToken(std::string("\x0a\xff", 2));
    EXPECT_EQ(StoredUserRecord()["notification_token"], "0aff");
    EXPECT_EQ(FernNewsClient::Shared::notificationToken(), "0aff");
}

// A published game is installed when some application opens "<scheme>://test"; the keys found
// are stored, and read back by the next launch.
TEST_F(FNClientDatabaseTests, InstalledGamesAreThoseWhoseSchemeOpens)
{
    SetPlatformSchemeInstalled("mygame", true);
    // Each game is a key with its scheme. Only "my" can pass: nothing opens "othergame", "none"
    // has no scheme, and the space in "a b" does not belong in a scheme.
    Client().parseGameDetails(
        {{"games", {{"my", "mygame"}, {"other", "othergame"}, {"none", nullptr}, {"bad", "a b"}}}});
    EXPECT_TRUE(FNUtils::checkAppInstalled("my"));
    EXPECT_FALSE(FNUtils::checkAppInstalled("other"));
    EXPECT_FALSE(FNUtils::checkAppInstalled("none"));
    EXPECT_FALSE(FNUtils::checkAppInstalled("bad"));
    EXPECT_FALSE(FNUtils::checkAppInstalled("unknown"));
    // Nothing is stored by the checks above; this call tries the published games and keeps the
    // keys that pass.
    Client().updateInstalledGames();
    EXPECT_EQ(Client().database().installedGames(), std::set<std::string>({"my"}));
    EXPECT_EQ(FNClientDatabase().installedGames(), std::set<std::string>({"my"}));
    EXPECT_FALSE(FNUtils::newsBundle().has_value());
}
