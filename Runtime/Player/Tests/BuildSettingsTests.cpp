/*
 * Pins down how BuildSettings is stored and what it answers once loaded. One group of tests
 * streams an object to bytes, checks counts and values at computed offsets, and reads the bytes
 * back; the type tree test checks the same field order by name. Another group fills the scene
 * list, runs the after-load step and asks for scene indices, level names and the content version,
 * which depend on that step having run. The rest cover content without a version text, damaged
 * streams and access through the manager slot.
 */
#include "Runtime/CoreServices/Strings/VersionNumber.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Tests/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Fills the two 64-bit words directly. In little-endian bytes the first int of a stored hash is
// then the low half of the first word, so MakeHash(3, 4) shows up as 3 in the stream checks.
Hash128 MakeHash(uint64_t first, uint64_t second)
{
    Hash128 hash;
    hash.u64[0] = first;
    hash.u64[1] = second;
    return hash;
}

// Replaces the scene list instead of adding to it, then runs the after-load step as a real load
// would. Without that step the level names would still belong to the previous list.
void SetScenes(BuildSettings& settings, std::initializer_list<const char*> paths)
{
    settings.scenes.clear();
    for (const char* path : paths)
        settings.scenes.push_back(CoreString(path));
    settings.OnAfterLoad(kAwakeFromFileLoad);
}

// Content as an older build stored it: no version text, but an access token.
struct TokenWithoutVersionLayout
{
    dynamic_array<CoreString> scenes;
    CoreString token {"secret-token"};
    // Gives the name of the real class, so the stored content presents itself as BuildSettings.
    static const char* GetTypeString() { return "BuildSettings"; }
    template<class T> void Transfer(T& transfer)
    {
        // Both fields carry the names BuildSettings uses, so their values have a place to go,
        // while nothing here supplies an m_Version.
        transfer.Transfer(scenes, "scenes");
        transfer.Transfer(token, "m_AuthToken");
    }
};
} // namespace

TEST(BuildSettingsTests, StreamsInStoredOrderAndReadsBack)
{
    ScopedManager<BuildSettings> settings;
    SetScenes(*settings, {"Assets/Main.radir"});
    settings->preloadedPlugins.push_back(CoreString("libnews"));
    settings->hasLocalLightShadows = false;
    settings->hasClusterRendering = true;
    settings->m_Version = "5.3.4p5";
    // The larger id goes in first, so finding id 1 first in the stream shows that the order comes
    // from the key and not from insertion.
    settings->runtimeClassHashes[114] = MakeHash(1, 2);
    settings->runtimeClassHashes[1] = MakeHash(3, 4);
    settings->scriptHashes[MakeHash(5, 6)] = MakeHash(7, 8);
    // 17 before 11: unlike the two maps, this list has to keep the order in which it was filled,
    // and it is checked again after reading back.
    settings->m_GraphicsAPIs.push_back(17);
    settings->m_GraphicsAPIs.push_back(11);
    const std::vector<uint8_t> bytes = StreamBytesOf(*settings);

    // scenes (4 + 4 + 17 + 3), plugins (4 + 4 + 7 + 1), then the fourteen single bytes: six
    // reserved, three shadow flags, a reserved one, then batching, debug, mouse and cluster.
    size_t at = 28 + 16;
    EXPECT_EQ(Int32At(bytes, 0), 1);
    // Bytes seven to nine are the shadow flags 1, 1, 0, the 0 being hasLocalLightShadows. The last
    // 1 is hasClusterRendering, and two zero bytes pad the fourteen to sixteen.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + at, bytes.begin() + at + 16),
        (std::vector<uint8_t> {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 0}));
    at += 16;
    EXPECT_EQ(Int32At(bytes, at), 7);
    EXPECT_EQ(std::memcmp(bytes.data() + at + 4, "5.3.4p5", 7), 0);
    // Four bytes of length, seven characters and one byte of padding, which brings the offset back
    // to a multiple of four.
    at += 12;
    EXPECT_EQ(Int32At(bytes, at), 0); // an empty access token
    at += 4;
    // Class hashes in ascending class-id order: 1 first.
    EXPECT_EQ(Int32At(bytes, at), 2);
    EXPECT_EQ(Int32At(bytes, at + 4), 1);
    EXPECT_EQ(Int32At(bytes, at + 8), 3);
    EXPECT_EQ(Int32At(bytes, at + 24), 114);
    // Skips the count and two entries, each a 4-byte id followed by a 16-byte hash.
    at += 4 + 2 * 20;
    EXPECT_EQ(Int32At(bytes, at), 1);
    EXPECT_EQ(Int32At(bytes, at + 4), 5);
    EXPECT_EQ(Int32At(bytes, at + 20), 7);
    // Skips the count and one entry made of two 16-byte hashes.
    at += 4 + 32;
    EXPECT_EQ(Int32At(bytes, at), 2);
    EXPECT_EQ(Int32At(bytes, at + 8), 11);
    // The list's count and two ints end the stream, so a field appended behind them would fail
    // here.
    EXPECT_EQ(bytes.size(), at + 12);

    ScopedManager<BuildSettings> read;
    EXPECT_EQ(StreamIntoObject<StreamReadTransfer>(*read, bytes), bytes.size());
    // Streaming the copy again compares every stored field at once, including those not looked at
    // one by one below.
    EXPECT_EQ(StreamBytesOf(*read), bytes);
    EXPECT_FALSE(read->hasLocalLightShadows);
    EXPECT_TRUE(read->hasClusterRendering);
    EXPECT_EQ(read->GetRuntimeClassHash(114), MakeHash(1, 2));
    EXPECT_EQ(read->GetScriptHash(MakeHash(5, 6)), MakeHash(7, 8));
    ASSERT_EQ(read->m_GraphicsAPIs.size(), 2u);
    EXPECT_EQ(read->m_GraphicsAPIs[0], 17);
}

TEST(BuildSettingsTests, ScriptHashesSortByTwoUnsignedWords)
{
    ScopedManager<BuildSettings> settings;
    // Only the top bit is set. Compared as signed numbers this would be the smallest word, and its
    // key would come first instead of last.
    const uint64_t high = 0x8000000000000000ull;
    settings->scriptHashes[MakeHash(high, 0)] = MakeHash(3, 0);
    settings->scriptHashes[MakeHash(2, high)] = MakeHash(2, 0);
    settings->scriptHashes[MakeHash(2, 1)] = MakeHash(1, 0);
    const std::vector<uint8_t> bytes = StreamBytesOf(*settings);

    // Three pairs of 32 bytes close the stream before the empty API list; each pair's value
    // names its place in key order.
    const size_t pairs = bytes.size() - 4 - 96;
    // The value sits 16 bytes into its pair, behind the key. The expected key order is (2, 1), (2,
    // high), (high, 0): the second word decides only where the first words are equal.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Int32At(bytes, pairs + size_t(i) * 32 + 16), i + 1) << i;

    EXPECT_EQ(settings->GetScriptHash(MakeHash(2, high)), MakeHash(2, 0));
    // Looking up a key that was not stored gives an invalid hash, here and for an unknown class
    // id.
    EXPECT_FALSE(settings->GetScriptHash(MakeHash(2, 2)).IsValid());
    EXPECT_FALSE(settings->GetRuntimeClassHash(1).IsValid());
}

TEST(BuildSettingsTests, TypeTreeNamesMapsPairsAndHashes)
{
    ScopedManager<BuildSettings> settings;
    const TypeTree tree = TypeTreeOf(*settings);
    EXPECT_STREQ(tree.Root().Type(), "BuildSettings");

    std::vector<std::string> names;
    TypeTreeIterator classHashes, scriptHashes, clusterRendering;
    // Siblings come in stored order, so a position in names is also the field's place in the
    // stream.
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.NextSibling())
    {
        names.push_back(field.Name());
        if (names.back() == "runtimeClassHashes")
            classHashes = field;
        if (names.back() == "scriptHashes")
            scriptHashes = field;
        if (names.back() == "hasClusterRendering")
            clusterRendering = field;
    }
    // Has to stop the test on failure, because the checks below index names up to 20.
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(names[8], "hasShadows");
    EXPECT_EQ(names[12], "enableDynamicBatching");
    EXPECT_EQ(names[16], "m_Version");
    EXPECT_EQ(names[20], "m_GraphicsAPIs");
    // This flag accounts for the two padding bytes after the fourteen single ones in the stream
    // test.
    EXPECT_TRUE(clusterRendering.Node().m_MetaFlag & kMetaAlignBytes);

    EXPECT_STREQ(classHashes.Type(), "map");
    // The map has a child whose second child describes one element; the first child is stepped
    // over.
    const TypeTreeIterator pair = classHashes.FirstChild().FirstChild().NextSibling();
    EXPECT_STREQ(pair.Type(), "pair");
    EXPECT_STREQ(pair.FirstChild().Type(), "int");
    const TypeTreeIterator hash = pair.FirstChild().NextSibling();
    EXPECT_STREQ(hash.Type(), "Hash128");
    // The tree describes a hash as single bytes, although the code above fills it as two 64-bit
    // words.
    EXPECT_STREQ(hash.FirstChild().Name(), "bytes[0]");
    EXPECT_STREQ(hash.FirstChild().Type(), "UInt8");
    EXPECT_EQ(hash.Node().m_ByteSize, 16);
    EXPECT_STREQ(scriptHashes.FirstChild().FirstChild().NextSibling().FirstChild().Type(), "Hash128");
}

TEST(BuildSettingsTests, ScenesAreFoundByNameOrByPathBelowTheFirstFolder)
{
    ScopedManager<BuildSettings> settings;
    SetScenes(*settings,
        {"Assets/Scenes/Main.radir", "Assets/Menus/Main.radir", "Assets/v1.2/Boss", "Title.radir",
            "Assets/Scenes/Two"});
    struct Case
    {
        const char* name;
        int index;
    };
    // A scene answers to its file name, or to its path without the first folder, in both cases
    // without extension and in any letter case. "Assets/Scenes/Main.radir" is found as "main" and
    // "scenes/Main", but not with its extension or with "Assets/" in front. The dot in "v1.2"
    // belongs to a folder, so it does not cut off "Boss".
    const Case cases[] = {
        {"main", 0},
        {"scenes/Main", 0},
        {"SCENES/MAIN", 0},
        {"Menus/Main", 1}, // a shared name answers the first, the folder path the scene itself
        {"Main.radir", -1},
        {"Assets/Scenes/Main", -1},
        {"Boss", 2},
        {"v1.2/boss", 2},
        {"title", 3},
        {"Two", 4},
        {"Three", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings->GetSceneIndex(c.name), c.index) << c.name;
}

TEST(BuildSettingsTests, LevelNamesFollowTheScenes)
{
    ScopedManager<BuildSettings> settings;
    SetScenes(*settings, {"A", "B", "C"});
    EXPECT_STREQ(settings->GetLevelName(0).c_str(), "level0");
    EXPECT_STREQ(settings->GetLevelName(2).c_str(), "level2");
    // Three scenes give the indices 0 to 2; the first index past the end and a negative one give
    // an empty text, not a failure.
    EXPECT_STREQ(settings->GetLevelName(3).c_str(), "");
    EXPECT_STREQ(settings->GetLevelName(-1).c_str(), "");
    SetScenes(*settings, {"A", "B", "C", "D"});
    EXPECT_STREQ(settings->GetLevelName(3).c_str(), "level3");
    // An emptied list has to drop the names of the four scenes before it.
    SetScenes(*settings, {});
    EXPECT_STREQ(settings->GetLevelName(0).c_str(), "");
}

TEST(BuildSettingsTests, ContentVersionIsRecomputedAfterLoad)
{
    ScopedManager<BuildSettings> settings;
    // The default holds before any load has happened.
    EXPECT_EQ(settings->GetContentVersionNumber(), VersionStringToNumber("1.6.0"));

    // Content without a version text keeps "1.6.0"; its access token is kept, never logged.
    TokenWithoutVersionLayout stored;
    stored.scenes.push_back(CoreString("Assets/Main.radir"));
    SettingsLogCapture log;
    // The object is read first and gets its after-load step second, since that step works on the
    // values just read.
    ReadThroughTypeTree(*settings, stored);
    settings->OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_STREQ(settings->m_Version.c_str(), "1.6.0");
    EXPECT_EQ(settings->GetContentVersionNumber(), VersionStringToNumber("1.6.0"));
    EXPECT_STREQ(settings->GetLevelName(0).c_str(), "level0");
    EXPECT_TRUE(SettingsLogCapture::Messages().empty());
    const std::vector<uint8_t> bytes = StreamBytesOf(*settings);
    const std::string text(bytes.begin(), bytes.end());
    // The token has to survive a load and a save, so its text is looked for in the newly streamed
    // bytes.
    EXPECT_NE(text.find("secret-token"), std::string::npos);

    settings->m_Version = "5.3.4p5";
    // Assigning m_Version is not enough: the number is expected to match the new text once the
    // after-load step has run.
    settings->OnAfterLoad(kAwakeFromFileLoad);
    EXPECT_EQ(settings->GetContentVersionNumber(), 0x0534A005u);
    EXPECT_GT(settings->GetContentVersionNumber(), VersionStringToNumber("1.6.0"));
}

TEST(BuildSettingsTests, DamagedStreamsAreReadWithoutHarm)
{
    ScopedManager<BuildSettings> settings;
    SetScenes(*settings, {"Assets/Scenes/Main.radir", "Assets/Two.radir"});
    settings->runtimeClassHashes[4] = MakeHash(1, 1);
    settings->scriptHashes[MakeHash(2, 2)] = MakeHash(3, 3);
    settings->m_GraphicsAPIs.push_back(17);
    ReadDamagedStreams<BuildSettings>(StreamBytesOf(*settings),
        [](const BuildSettings& read)
        {
            // A damaged stream may yield some other number of scenes, so the checks use the count
            // that was read: the last scene has its level name and the index behind it has none.
            const int count = int(read.scenes.size());
            EXPECT_STREQ(read.GetLevelName(count).c_str(), "");
            if (count > 0)
            {
                EXPECT_EQ(read.GetLevelName(count - 1), "level" + std::to_string(count - 1));
            }
            // The result depends on the damage and is not checked; the call only has to return.
            read.GetSceneIndex("main");
        });
}

TEST(BuildSettingsTests, ManagerIsReachedThroughItsSlot)
{
    // Needs an empty slot, so a manager left registered by an earlier test would fail here.
    EXPECT_EQ(GetBuildSettingsPtr(), nullptr);
    ScopedManager<BuildSettings> settings;
    SetGameManager(kBuildSettingsSlot, settings.object);
    EXPECT_EQ(&GetBuildSettings(), settings.object);
    EXPECT_EQ(GetGameManagerTable().classIDs[kBuildSettingsSlot], 141);
}
