#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/URLComponents.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(URLComponents, SplitsAndJoinsTheParts)
{
    struct Case
    {
        const char* text;
        const char* scheme;
        const char* host;
        std::optional<int> port;
        const char* path;
        std::optional<std::string> query;
    } cases[] = {
        {"https://itunes.apple.com/app/id1234567890?mt=8", "https", "itunes.apple.com", std::nullopt,
            "/app/id1234567890", "mt=8"},
        {"http://127.0.0.1:8080/game/?a=1", "http", "127.0.0.1", 8080, "/game/", "a=1"},
        {"mygame://test", "mygame", "test", std::nullopt, "", std::nullopt},
        {"http://user:secret@example.com/x#top", "http", "example.com", std::nullopt, "/x", std::nullopt},
        {"mailto:someone", "mailto", "", std::nullopt, "someone", std::nullopt},
        {"/relative/path?q", "", "", std::nullopt, "/relative/path", "q"},
    };
    for (const Case& c : cases)
    {
        const std::optional<URLComponents> parts = URLComponents::Parse(c.text);
        ASSERT_TRUE(parts.has_value()) << c.text;
        EXPECT_EQ(parts->scheme, c.scheme) << c.text;
        EXPECT_EQ(parts->host, c.host) << c.text;
        EXPECT_EQ(parts->port, c.port) << c.text;
        EXPECT_EQ(parts->path, c.path) << c.text;
        EXPECT_EQ(parts->query, c.query) << c.text;
    }
    EXPECT_EQ(URLComponents::Parse("http://127.0.0.1:8080/game/?a=1#f")->String(), "http://127.0.0.1:8080/game/?a=1#f");
}

TEST(URLComponents, RefusesWhatIsNoURL)
{
    for (const char* text : {"has space", "http://host:99999/", "http://host:12a/", "1http://x", "http://ho st/",
             "http://h\x7f/", "http://h/\xc3\xa9", "ht!tp://x"})
        EXPECT_FALSE(URLComponents::Parse(text).has_value()) << text;
}

TEST(URLComponents, QueryItemsAreDecodedInOrder)
{
    const auto items = URLComponents::Parse("https://h/?ID=123&flag&x=a%20b%zz&=v")->QueryItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].name, "ID");
    EXPECT_EQ(items[0].value, "123");
    EXPECT_EQ(items[1].name, "flag");
    EXPECT_FALSE(items[1].value.has_value());
    EXPECT_EQ(items[2].value, "a b%zz");
    EXPECT_EQ(items[3].name, "");
    EXPECT_EQ(URLComponents::PercentEncode("a b&c=d/é"), "a%20b%26c%3Dd%2F%C3%A9");
}

TEST(PlatformCanOpenURL, WebLinksAlwaysOtherSchemesOnceInstalled)
{
    ClearPlatformInstalledSchemes();
    EXPECT_TRUE(PlatformCanOpenURL("https://example.com"));
    EXPECT_TRUE(PlatformCanOpenURL("HTTP://example.com"));
    EXPECT_FALSE(PlatformCanOpenURL("mygame://test"));
    SetPlatformSchemeInstalled("MyGame", true);
    EXPECT_TRUE(PlatformCanOpenURL("mygame://test"));
    EXPECT_FALSE(PlatformCanOpenURL("mygame test"));
    SetPlatformSchemeInstalled("mygame", false);
    EXPECT_FALSE(PlatformCanOpenURL("mygame://test"));
    EXPECT_TRUE(GetOpenedURLs().empty()) << "asking opens nothing";
}

TEST(PlatformAdvertising, TrackingIsLimitedUntilAllowed)
{
    EXPECT_FALSE(PlatformAdvertisingTrackingEnabled());
    SetPlatformAdvertisingIdentifier("12345678-1234-1234-1234-123456789ABC");
    EXPECT_EQ(PlatformAdvertisingIdentifier(), "00000000-0000-0000-0000-000000000000");
    SetPlatformAdvertisingTrackingEnabled(true);
    EXPECT_EQ(PlatformAdvertisingIdentifier(), "12345678-1234-1234-1234-123456789ABC");
    SetPlatformAdvertisingTrackingEnabled(false);
}

TEST(PlatformLocale, CodesComeFromTheFirstPreferredLanguage)
{
    const std::vector<std::string> saved = PlatformPreferredLanguages();
    const struct
    {
        const char* tag;
        const char* language;
        const char* country;
    } cases[] = {{"en-GB", "en", "GB"}, {"fr", "fr", ""}, {"zh-Hant-TW", "zh", "TW"}, {"es-419", "es", "419"},
        {"sr-Latn", "sr", ""}};
    for (const auto& c : cases)
    {
        SetPlatformPreferredLanguages({c.tag, "de-DE"});
        EXPECT_EQ(PlatformLocaleLanguageCode(), c.language) << c.tag;
        EXPECT_EQ(PlatformLocaleCountryCode(), c.country) << c.tag;
    }
    SetPlatformPreferredLanguages(saved);
}
