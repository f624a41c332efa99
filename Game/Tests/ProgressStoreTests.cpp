/*
 * Runs the progress store against real files in a folder that belongs to one test process, and
 * checks what it keeps, writes, refuses and recovers. The fixture sets up the catalog, resources
 * and folder. `Store()` reaches the singleton and makes it on first use, and `DropStore()` stands
 * in for a restart, so the next `Store()` reads the disk again. A test that plants a file
 * therefore drops a live store before it expects the file to be read. `ProgressStore::Load()`
 * reads the disk without touching the live store, which lets a test compare the two.
 */
#include "Game/Flow/Progress/AchievementData.h"
#include "Game/Flow/Progress/BinarySave.h"
#include "Game/Flow/Progress/ProgressStore.h"
#include "Game/Services/Kit/CloudProgressSync.h"
#include "Game/Tests/ProgressTestSupport.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "ScriptApi/Core/PlayerPrefs.h"

#include <cstdio>
#include <filesystem>

namespace GameTests
{
using Game::LevelRecord;
using Game::ProgressData;
using Game::ProgressStore;

namespace
{
managed::String* Text(const std::string& text)
{
    return managed::String::NewFromUTF8(text);
}

// Runs the Python reader on a file and returns what it printed. `status` is the raw `pclose`
// result, 0 for a clean exit. It is -1 with empty output when the shell could not be started.
std::string RunReader(const std::string& path, int& status)
{
    // The quotes keep a path with spaces as one argument. Standard error joins the output so that
    // a reader failure shows up in the test's message.
    const std::string command = "python3 '" RADIR_NRBF_READER "' '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[4096];
    for (size_t read; pipe != nullptr && (read = fread(buffer, 1, sizeof(buffer), pipe)) > 0;)
        output.append(buffer, read);
    status = pipe != nullptr ? pclose(pipe) : -1;
    return output;
}

// Compares two graphs by their saved bytes, so a field added to the format is covered without a
// change here. The four-iterator `std::equal` also returns false when the lengths differ.
bool SameData(ProgressData* a, ProgressData* b)
{
    managed::ArrayOf<uint8_t>* first = Game::BinarySave::ToBytes(a);
    managed::ArrayOf<uint8_t>* second = Game::BinarySave::ToBytes(b);
    return std::equal(first->begin(), first->end(), second->begin(), second->end());
}
} // namespace

using ProgressStores = ProgressTest;

TEST_F(ProgressStores, AFirstRunGrowsTheArraysOnDemand)
{
    ProgressStore* store = Store();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->get_Catalog(), m_Catalog);
    // Asking for a record is what makes it, together with the set and world around it. An unplayed
    // level therefore answers with an empty record instead of null.
    LevelRecord* record = store->GetLevelRecord(0, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->completed);
    EXPECT_EQ(record->GoalCount(), 0);
    ProgressData* data = store->get_Data();
    // The array is one slot longer than set 0 needs. The worlds grow the same way: 2 slots after
    // world 0, 3 after world 1.
    EXPECT_EQ(data->sets->GetLength(), 2u);
    EXPECT_EQ(data->CurrentSet()->worlds->GetLength(), 2u);
    // The record array starts larger than the request needs: level 0 already gives 21 slots. Level
    // 25 lies past that and grows it to 25 + 2 = 27.
    EXPECT_EQ(store->GetWorldRecord(0)->records->GetLength(), 21u);
    store->GetLevelRecord(0, 25);
    EXPECT_EQ(store->GetWorldRecord(0)->records->GetLength(), 27u);
    EXPECT_EQ(store->GetLevelRecord(0, 25), store->GetLevelRecord(0, 25)) << "a made record is kept";
    store->GetLevelRecord(1, 3);
    EXPECT_EQ(data->CurrentSet()->worlds->GetLength(), 3u);
    // Scripts read the grown worlds through the set's getter.
    const managed::Method* worlds
        = managed::ClassOf<Game::ProgressSet>()->FindMethod("get_Worlds", 0, managed::kSearchInstanceOnly);
    ASSERT_NE(worlds, nullptr);
    // The call goes through the method found by name, as a script's would. It must return the very
    // array the field holds, not a copy.
    EXPECT_EQ(worlds->InvokeRaising(data->CurrentSet(), nullptr), data->CurrentSet()->worlds);
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << "nothing is written before a save";
}

TEST_F(ProgressStores, CatalogQueriesAnswerAndFailOutsideTheCatalog)
{
    ProgressStore* store = Store();
    EXPECT_EQ(store->WorldCount(), 2);
    // Twelve levels and three make 15. The special level, the first of world 0, is included in
    // that count.
    EXPECT_EQ(m_Catalog->LevelCount(), 15);
    EXPECT_EQ(m_Catalog->SpecialLevelCount(), 1);
    EXPECT_EQ(m_Catalog->get_CatalogName()->ToUTF8(), Game::LevelCatalog::kDefaultName);
    // This level has the default times of `LevelSpec`: gold at 30 s and silver at 45 s.
    Game::LevelDefinition* level = store->GetLevelDefinition(0, 1);
    // Both limits are inclusive: 30.0 still earns three medals and 30.01 earns two, 45.0 earns two
    // and 45.01 one. The next target is the limit just missed, so 45.01 aims at 45, and it is 0
    // once gold is reached.
    for (auto [time, medals, next] :
        {std::tuple {30.0f, 3, 0.0f}, {30.01f, 2, 30.0f}, {45.0f, 2, 30.0f}, {45.01f, 1, 45.0f}})
    {
        EXPECT_EQ(level->MedalsFor(time), medals) << time;
        EXPECT_EQ(level->NextTarget(time), next) << time;
    }
    // One past the last world, a negative world, and one past the last level of the three-level
    // world.
    for (auto [world, index] : {std::pair {2, 0}, {-1, 0}, {1, 3}})
    {
        try
        {
            store->GetLevelDefinition(world, index);
            // Reached only if the call returned. `ADD_FAILURE` records the failure and lets the
            // remaining pairs run.
            ADD_FAILURE() << world << "/" << index << " raised nothing";
        }
        catch (const managed::ThrownException& thrown)
        {
            EXPECT_EQ(thrown.GetException()->GetClass()->GetFullName(), "System.IndexOutOfRangeException");
        }
    }
}

// Fills fields of different kinds, saves, then checks the file twice: through the game's own
// loader and through the Python reader. A mistake shared by the game's writer and loader would
// pass the first check but not the second.
TEST_F(ProgressStores, WhatIsSavedLoadsBackEqualAndParsesInAnIndependentReader)
{
    ProgressStore* store = Store();
    // The arguments are completed, goals A, B and C, progress and best time. The fourth is goal C,
    // which the reader lists below as `goals[2]`.
    store->SetLevelRecord(0, 2, LevelRecord::New(true, true, false, true, 1.0f, 31.5f));
    store->SetLevelRecord(1, 0, LevelRecord::New(false, false, false, false, 0.2f, 0.0f));
    store->SetShownRecord(0, 2, LevelRecord::New(false, false, false, false, 0.5f, 0.0f));
    store->SetLastPlayed(1, 0);
    store->get_Data()->CurrentSet()->MarkGoalIntroSeen();
    store->GetWorldRecord(1)->MarkUnlockShown();
    store->SaveProgress();
    ProgressData* saved = store->get_Data();
    ProgressData* loaded = ProgressStore::Load();
    ASSERT_NE(loaded, nullptr);
    // Guards the comparison that follows: if `Load` handed back the live graph, comparing it with
    // itself would prove nothing.
    EXPECT_NE(loaded, saved);
    EXPECT_TRUE(SameData(loaded, saved));
    EXPECT_TRUE(
        loaded->CurrentSet()->GetWorld(0)->GetRecord(2)->Equals(saved->CurrentSet()->GetWorld(0)->GetRecord(2)));
    EXPECT_EQ(loaded->CurrentSet()->lastWorld, 1);
    EXPECT_TRUE(loaded->CurrentSet()->goalIntroSeen);
    int status = 0;
    const std::string output = RunReader(SavePath(), status);
    EXPECT_EQ(status, 0) << output;
    // The closing line break makes each entry match a whole value: without it, `Length=2` would
    // also match `Length=21`. Set 1 is the spare slot of the grown array and stays null, which
    // Python prints as `None`. The 0.2 must be printed at single precision, since 0.2f widened to
    // a double reads 0.20000000298.
    for (const char* line : {"$root=ProgressData\n", "currentSet=0\n", "sets.Length=2\n", "sets[1]=None\n",
             "sets[0].lastWorld=1\n", "sets[0].goalIntroSeen=True\n", "sets[0].worlds[0].records.Length=21\n",
             "sets[0].worlds[0].records[2].bestTime=31.5\n", "sets[0].worlds[0].records[2].goals[2]=True\n",
             "sets[0].worlds[1].records[0].progress=0.2\n", "sets[0].worlds[1].unlockShown=True\n",
             "sets[0].worlds[0].shownRecords[2].progress=0.5\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << " in\n" << output;

    // The achievement file too.
    auto* achievements = managed::New<Game::AchievementData>();
    achievements->SetPercent(Text("radir.first.gold"), 100.0f);
    achievements->SetPercent(Text("radir.world1.half"), 50.0f);
    const std::string achievementPath = Documents() + "/achievements.dat";
    Game::BinarySave::Save(Text(achievementPath), achievements);
    const std::string achievementOutput = RunReader(achievementPath, status);
    EXPECT_EQ(status, 0) << achievementOutput;
    // The search text spans two lines. The values' length coming right after `Keys[1]` shows that
    // this is the last key, and that the keys keep the order in which they were set.
    EXPECT_NE(achievementOutput.find("percentById.Keys[1]='radir.world1.half'\npercentById.Values.Length=2\n"),
        std::string::npos)
        << achievementOutput;
    auto* back = Game::BinarySave::Load<Game::AchievementData>(Text(achievementPath));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPercent(Text("radir.world1.half")), 50.0f);
    EXPECT_TRUE(back->IsEarned(Text("radir.first.gold")));
}

// Refused bytes return null and leave the store holding the same graph object, which the pointer
// comparisons check. Accepted bytes replace the graph as a whole.
TEST_F(ProgressStores, BytesOfAnotherTypeOrBrokenBytesLeaveTheDataAlone)
{
    ProgressStore* store = Store();
    store->SetLevelRecord(0, 1, LevelRecord::New(true, false, false, false, 1.0f, 12.0f));
    ProgressData* before = store->get_Data();
    auto* achievements = managed::New<Game::AchievementData>();
    EXPECT_EQ(store->LoadFromBytes(Game::BinarySave::ToBytes(achievements)), nullptr);
    EXPECT_EQ(store->LoadFromBytes(managed::ArrayOf<uint8_t>::New(0)), nullptr);
    EXPECT_EQ(store->LoadFromBytes(nullptr), nullptr);
    EXPECT_EQ(store->get_Data(), before);

    // A decoded graph naming a set the game never uses is refused too: its index would size an array.
    auto* far = managed::New<ProgressData>();
    // The index is set on the object directly and `CurrentSet()` is not called afterwards, because
    // that would size the array by this index in the test itself.
    far->currentSet = 0x7ffffffe;
    EXPECT_EQ(store->LoadFromBytes(Game::BinarySave::ToBytes(far)), nullptr);
    EXPECT_EQ(store->get_Data(), before);

    // A usable graph is adopted as it stands, with no merging at this level. The merge belongs to
    // the cloud path tested further down.
    auto* cloud = managed::New<ProgressData>();
    cloud->CurrentSet()->GetWorld(1)->SetRecord(2, LevelRecord::New(true, true, true, false, 1.0f, 20.0f));
    ProgressData* taken = store->LoadFromBytes(Game::BinarySave::ToBytes(cloud));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(store->get_Data(), taken);
    EXPECT_EQ(store->GetLevelRecord(1, 2)->bestTime, 20.0f);
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << "the caller decides when to save";
}

TEST_F(ProgressStores, ResetDeletesTheFileAndTheNextQuitWritesEmptyProgress)
{
    ProgressStore* store = Store();
    store->SetLevelRecord(0, 1, LevelRecord::New(true, false, false, false, 1.0f, 12.0f));
    store->SaveProgress();
    // The first save has nothing to back up. The second moves the first aside as `.bak`, which
    // gives the reset two files to delete.
    store->SaveProgress();
    ASSERT_TRUE(std::filesystem::exists(SavePath() + ".bak"));
    store->ResetProgress();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".bak")) << "a reset must not come back from the backup";
    // The data object exists again but its arrays have not been made. They are grown on demand, as
    // on a first run.
    EXPECT_EQ(store->get_Data()->sets, nullptr);
    store->OnApplicationQuit();
    ProgressData* written = ProgressStore::Load();
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->CurrentSet()->CompletedCount(), 0);
    DropStore();
    // A new store reads the file written at quit, which shows that the deleted completion does not
    // return through the disk.
    EXPECT_FALSE(Store()->GetLevelRecord(0, 1)->completed);
}

TEST_F(ProgressStores, PausingSavesAndResumingDoesNot)
{
    ProgressStore* store = Store();
    // The argument is the new pause state: false means the game resumes.
    store->OnApplicationPause(false);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    store->OnApplicationPause(true);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
}

// A crash or a full disk mid-save, a damaged file, or a file of another layout: no progress that
// was saved whole is lost, and no unreadable file is overwritten.
TEST_F(ProgressStores, AnUnreadableSaveIsSetAsideAndTheBackupAnswers)
{
    ProgressStore* store = Store();
    store->SetLevelRecord(0, 1, LevelRecord::New(true, false, false, false, 1.0f, 12.0f));
    store->SaveProgress();
    store->SetLevelRecord(0, 2, LevelRecord::New(true, false, false, false, 1.0f, 14.0f));
    // The main file now holds levels 1 and 2, and the backup holds level 1 alone. The checks below
    // depend on that difference.
    store->SaveProgress();
    const std::vector<uint8_t> latest = ReadFile(SavePath());
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp"));

    // A torn write of the main file: the previous save comes back, and the torn file is kept.
    std::vector<uint8_t> torn(latest.begin(), latest.begin() + std::ptrdiff_t(latest.size() / 2));
    WriteFile(SavePath(), torn);
    DropStore();
    store = Store();
    EXPECT_TRUE(store->GetLevelRecord(0, 1)->completed) << "the backup holds the first save";
    EXPECT_EQ(ReadFile(SavePath() + ".damaged"), torn);
    // Loading moves the torn file away and answers from the backup, but does not write a new main
    // file. That waits for the next save.
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    // Both files unreadable: empty progress, both kept; a second damaged main file takes the next name.
    WriteFile(SavePath(), {1, 2, 3});
    WriteFile(SavePath() + ".bak", {4, 5});
    DropStore();
    store = Store();
    EXPECT_FALSE(store->GetLevelRecord(0, 1)->completed);
    // The name `.damaged` is taken by the torn file, so this one gets `.damaged.1`. The backup has
    // its own series, starting at `.bak.damaged`.
    EXPECT_EQ(ReadFile(SavePath() + ".damaged.1"), (std::vector<uint8_t> {1, 2, 3}));
    EXPECT_EQ(ReadFile(SavePath() + ".bak.damaged"), (std::vector<uint8_t> {4, 5}));
    EXPECT_EQ(ReadFile(SavePath() + ".damaged"), torn);

    // A file damaged after it was read is set aside by the save instead of becoming the backup.
    store->SaveProgress();
    // The store is not dropped here, so it still holds good data in memory. The next save has to
    // look at the file on disk before rotating it.
    WriteFile(SavePath(), {9});
    store->SaveProgress();
    EXPECT_EQ(ReadFile(SavePath() + ".damaged.2"), (std::vector<uint8_t> {9}));
    EXPECT_NE(ProgressStore::Load(), nullptr);
}

// A save that decodes but cannot be used (its set index out of range), or one larger than the game
// ever writes, is damaged: set aside, never rotated into the backup, and the backup answers.
TEST_F(ProgressStores, AnUnusableOrOversizedSaveIsDamaged)
{
    // Copies the managed array into a vector, so that it can be compared with what `ReadFile`
    // returns.
    auto bytesOf = [](ProgressData* data)
    {
        managed::ArrayOf<uint8_t>* bytes = Game::BinarySave::ToBytes(data);
        return std::vector<uint8_t>(bytes->begin(), bytes->end());
    };
    auto* unusable = managed::New<ProgressData>();
    // Indexes run from 0 to `kMaxSets` - 1, so this is the first one out of range.
    unusable->currentSet = ProgressData::kMaxSets;
    // Over the limit, yet a graph the reader would take: one record referred to many times.
    auto* oversized = managed::New<ProgressData>();
    // A repeated reference takes five bytes in this format, a type byte and a four-byte id. The
    // loop stores `count` + 1 of them, which passes the limit even when the division rounds down.
    const int32_t count = int32_t(Game::BinarySave::kMaxBytes / 5);
    LevelRecord* shared = LevelRecord::New(true, false, false, false, 1.0f, 3.0f);
    // Counts down so that the first call grows the array to its full size. Counting up would make
    // it grow again and again.
    for (int32_t level = count; level >= 0; --level)
        oversized->CurrentSet()->GetWorld(0)->SetRecord(level, shared);
    // If the graph fitted within the limit, the second round below would test nothing, so the test
    // stops here.
    ASSERT_GT(int64_t(bytesOf(oversized).size()), Game::BinarySave::kMaxBytes);

    for (ProgressData* bad : {unusable, oversized})
    {
        ProgressStore* store = Store();
        store->SetLevelRecord(0, 1, LevelRecord::New(true, false, false, false, 1.0f, 12.0f));
        store->SaveProgress();
        store->SaveProgress();
        // These bytes are compared with the backup later. That works because both saves wrote the
        // same unchanged data, so main file and backup are equal.
        const std::vector<uint8_t> good = ReadFile(SavePath());
        WriteFile(SavePath(), bytesOf(bad));
        DropStore();
        store = Store();
        EXPECT_TRUE(store->GetLevelRecord(0, 1)->completed) << "the backup answers";
        EXPECT_EQ(ReadFile(SavePath() + ".damaged"), bytesOf(bad));
        // The load moved the first copy away, so the bad file is planted again for the save to
        // find.
        WriteFile(SavePath(), bytesOf(bad));
        store->SaveProgress(); // the bad file is set aside, not made the backup
        EXPECT_EQ(ReadFile(SavePath() + ".bak"), good);
        EXPECT_EQ(ReadFile(SavePath() + ".damaged.1"), bytesOf(bad));
        // The two cases are refused in different places. `FromBytes` turns down the oversized
        // bytes itself, but decodes the graph with the bad index, which is refused later, when the
        // progress is loaded.
        EXPECT_EQ(
            Game::BinarySave::FromBytes<ProgressData>(Game::BinarySave::ToBytes(bad)) != nullptr, bad == unusable);
        // Empties the folder so that the second round's names start again at `.damaged`, with no
        // backup left from the first.
        DropStore();
        for (const auto& entry : std::filesystem::directory_iterator(Documents()))
            std::filesystem::remove(entry.path());
    }
}

TEST_F(ProgressStores, AFileOfAnotherLayoutGivesEmptyProgress)
{
    auto* achievements = managed::New<Game::AchievementData>();
    // No store has saved yet, so the folder is made here before a file is written into it.
    std::filesystem::create_directories(Documents());
    // A well-formed file holding the wrong type: decoding succeeds as achievements but not as
    // progress.
    Game::BinarySave::Save(Text(SavePath()), achievements);
    ProgressStore* store = Store();
    EXPECT_NE(store->get_Data(), nullptr);
    EXPECT_EQ(store->get_Data()->sets, nullptr);
    EXPECT_TRUE(std::filesystem::exists(SavePath() + ".damaged"));
}

// A file that decodes but names a set outside the game's gives empty progress, as a damaged one
// does; the temporary file a killed save left is gone after the load.
TEST_F(ProgressStores, ASavedSetIndexOutOfRangeGivesEmptyProgress)
{
    std::filesystem::create_directories(Documents());
    for (const int32_t index : {-1, ProgressData::kMaxSets})
    {
        auto* stored = managed::New<ProgressData>();
        stored->CurrentSet()->GetWorld(0)->SetRecord(1, LevelRecord::New(true, false, false, false, 1.0f, 9.0f));
        // Set last: `CurrentSet()` on the line above works with the current index, so the record
        // must go in while that is still 0.
        stored->currentSet = index;
        Game::BinarySave::Save(Text(SavePath()), stored);
        WriteFile(SavePath() + ".tmp", {1, 2});
        // `Load` reports an unusable file as null. Turning that into empty progress is the store's
        // part, checked below through `Store()`.
        EXPECT_EQ(ProgressStore::Load(), nullptr) << index;
        EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp")) << index;
        ProgressStore* store = Store();
        EXPECT_EQ(store->get_Data()->CurrentSetIndex(), 0) << index;
        EXPECT_FALSE(store->GetLevelRecord(0, 1)->completed) << index;
        DropStore();
    }
}

TEST_F(ProgressStores, AFailedWriteRaisesAndKeepsTheOldFile)
{
    ProgressStore* store = Store();
    store->SaveProgress();
    const std::vector<uint8_t> before = ReadFile(SavePath());
    // The temporary file's place taken by a folder: the write cannot start.
    std::filesystem::create_directories(SavePath() + ".tmp/x");
    store->SetLevelRecord(0, 1, LevelRecord::New(true, false, false, false, 1.0f, 12.0f));
    try
    {
        store->SaveProgress();
        ADD_FAILURE() << "the save raised nothing";
    }
    catch (const managed::ThrownException& thrown)
    {
        EXPECT_EQ(thrown.GetException()->GetClass()->GetFullName(), "System.IO.IOException");
    }
    // Clears the obstacle before `Load`, which removes a leftover temporary file itself.
    std::filesystem::remove_all(SavePath() + ".tmp");
    // Only one save had succeeded before, so this backup shows that the old file is rotated before
    // the new one is written.
    EXPECT_TRUE(std::filesystem::exists(SavePath() + ".bak"));
    EXPECT_NE(ProgressStore::Load(), nullptr) << "the last whole save still reads";
}

TEST_F(ProgressStores, PreferenceCopiesRoundTripAndTextThatIsNotBase64IsNull)
{
    managed::String* key = Text("progress.copy");
    auto* data = managed::New<ProgressData>();
    data->CurrentSet()->GetWorld(0)->SetRecord(3, LevelRecord::New(true, true, true, true, 1.0f, 9.0f));
    Game::BinarySave::SaveToPreference(key, data);
    auto* back = Game::BinarySave::LoadFromPreference<ProgressData>(key);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->CurrentSet()->GetWorld(0)->GetRecord(3)->HasAllGoals());
    // The texts fail at different stages. The second has characters outside the Base64 alphabet.
    // The last is well-formed Base64, but its four characters give three bytes, which are no saved
    // graph.
    for (const char* text : {"", "not base64!", "Zm9v"})
    {
        RadirEngine::PlayerPrefs::SetString(key, Text(text));
        EXPECT_EQ(Game::BinarySave::LoadFromPreference<ProgressData>(key), nullptr) << text;
    }
    EXPECT_EQ(Game::BinarySave::LoadFromPreference<ProgressData>(Text("progress.none")), nullptr);
}
// The reader's fuzz seeds are files the game wrote: each decodes as its own type only.
TEST_F(ProgressStores, TheFuzzSeedsAreFilesTheGameReads)
{
    auto bytes = [](const char* name)
    {
        const std::vector<uint8_t> file = ReadFile(std::string(RADIR_PROGRESS_CORPUS "/") + name);
        auto* array = managed::ArrayOf<uint8_t>::New(int64_t(file.size()));
        std::copy(file.begin(), file.end(), array->begin());
        return array;
    };
    auto* progress = Game::BinarySave::FromBytes<ProgressData>(bytes("progress.dat"));
    ASSERT_NE(progress, nullptr);
    // The same level and time as in the round-trip test above.
    EXPECT_EQ(progress->CurrentSet()->GetWorld(0)->GetRecord(2)->bestTime, 31.5f);
    EXPECT_NE(Game::BinarySave::FromBytes<Game::AchievementData>(bytes("achievements.dat")), nullptr);
    EXPECT_EQ(Game::BinarySave::FromBytes<Game::AchievementData>(bytes("progress.dat")), nullptr);
    EXPECT_EQ(Store()->LoadFromBytes(bytes("achievements.dat")), nullptr);
}

// Another device's copy replaces the data, but what this device holds stays: a stale copy must
// not undo a completion or a better time made here. Bytes that do not decode change nothing.
TEST_F(ProgressStores, ACloudCopyIsAdoptedWithThisDevicesRecordsMergedBackAndSaved)
{
    ProgressStore* store = Store();
    store->SetLevelRecord(0, 1, LevelRecord::New(true, true, false, false, 1.0f, 12.0f));
    Game::CloudProgressSync* sync = Game::CloudProgressSync::get_Instance();
    ASSERT_NE(sync, nullptr);

    ProgressData* before = store->get_Data();
    // Three bytes are no saved graph, so the data object stays the same and no save is triggered.
    sync->OnCloudProgress(managed::ArrayOf<uint8_t>::New(3));
    EXPECT_EQ(store->get_Data(), before);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    auto* cloud = managed::New<ProgressData>();
    // The copy has goal B and half the progress, but neither the completion nor a time. This
    // device has the completion, goal A and 12 s.
    cloud->CurrentSet()->GetWorld(0)->SetRecord(1, LevelRecord::New(false, false, true, false, 0.5f, 0.0f));
    cloud->CurrentSet()->GetWorld(1)->SetRecord(2, LevelRecord::New(true, true, true, false, 1.0f, 20.0f));
    sync->OnCloudProgress(Game::BinarySave::ToBytes(cloud));
    EXPECT_NE(store->get_Data(), before) << "adopted";
    LevelRecord* merged = store->GetLevelRecord(0, 1);
    EXPECT_TRUE(merged->get_Completed());
    // A best time of 0 stands for no time yet. A plain minimum of 12 and 0 would wipe out the real
    // time.
    EXPECT_EQ(merged->get_BestTime(), 12.0f);
    EXPECT_TRUE(merged->Goal(LevelRecord::kGoalA));
    EXPECT_TRUE(merged->Goal(LevelRecord::kGoalB)) << "the copy's goal";
    // World 1 has a record in the copy alone, and that record has to survive the merge.
    EXPECT_EQ(store->GetLevelRecord(1, 2)->get_BestTime(), 20.0f);
    ProgressData* saved = ProgressStore::Load();
    ASSERT_NE(saved, nullptr) << "saved at once";
    // Read back from disk, so the file holds the merged record and not the copy as it arrived.
    EXPECT_EQ(saved->CurrentSet()->GetWorld(0)->GetRecord(1)->get_BestTime(), 12.0f);
}
} // namespace GameTests
