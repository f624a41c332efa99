/*
 * Tests the preference store against real files. Values set in memory reach the disk only at
 * SynchronizePreferences, and Reload makes the next lookup read them back from there. Further
 * tests feed it damaged text, kill processes while they write, block its folder or make its writes
 * fail, and then check which values survive. The store and its folder setting are shared by the
 * whole process, so the fixture gives each test a folder of its own.
 */
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/PreferenceObjectText.h"
#include "Platform/AppKit/PreferenceStore.h"
#include "Platform/AppKit/Tests/PlayerDataFolderFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
class PreferenceStore : public PlayerDataFolderFixture
{
protected:
    // The store's file; the same name with ".tmp" is a write in progress, and with ".damaged" a
    // file that was set aside.
    std::string File() const { return m_Root + "/player/Preferences.txt"; }

    // Points elsewhere and back, which forces a fresh read of the file.
    void Reload()
    {
        SetPlayerDataFolder(m_Root + "/elsewhere");
        PreferenceValue none;
        // Called for its side effect: the store turns to the other folder, so it no longer holds
        // this folder's values when the path is set back.
        GetPreferenceValue("", none);
        SetPlayerDataFolder(m_Root + "/player");
    }
};

TEST_F(PreferenceStore, TypedValuesSurviveASyncAndAReload)
{
    // Keys and texts with every character the file format escapes.
    const std::string key = "a=b\\c";
    const std::string text = "line one\nline two\r=\\end";
    SetPreferenceValue(key, PreferenceValue::Text(text));
    // Does not fit in 32 bits, so a value narrowed on the way would show.
    SetPreferenceValue("int", PreferenceValue::Integer(-5000000000LL));
    // 0.1f and 0.1 are different numbers once widened to double, so each needs its own type code
    // and enough digits to come back exactly.
    SetPreferenceValue("float", PreferenceValue::Float(0.1f));
    SetPreferenceValue("double", PreferenceValue::Double(0.1));
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written before a sync";
    EXPECT_TRUE(HasUnsynchronizedPreferences());
    ASSERT_TRUE(SynchronizePreferences());
    EXPECT_FALSE(HasUnsynchronizedPreferences());
    EXPECT_FALSE(std::filesystem::exists(File() + ".tmp"));

    Reload();
    PreferenceValue value;
    ASSERT_TRUE(GetPreferenceValue(key, value));
    EXPECT_EQ(value.type, '@');
    EXPECT_EQ(value.text, text);
    ASSERT_TRUE(GetPreferenceValue("int", value));
    EXPECT_EQ(value.type, 'q');
    EXPECT_EQ(value.integer, -5000000000LL);
    ASSERT_TRUE(GetPreferenceValue("float", value));
    EXPECT_EQ(value.type, 'f');
    EXPECT_EQ(float(value.real), 0.1f);
    ASSERT_TRUE(GetPreferenceValue("double", value));
    EXPECT_EQ(value.type, 'd');
    EXPECT_EQ(value.real, 0.1);
    EXPECT_FALSE(GetPreferenceValue("missing", value));

    // A new type under a key replaces the old value.
    SetPreferenceValue("int", PreferenceValue::Text("now text"));
    // The replacement is visible before any sync, because lookups answer from the values in
    // memory.
    ASSERT_TRUE(GetPreferenceValue("int", value));
    EXPECT_EQ(value.type, '@');
}

// Data, arrays and dictionaries nest and keep every kind, number encoding and byte through the file.
TEST_F(PreferenceStore, DataArraysAndDictionariesSurviveASyncAndAReload)
{
    // The explicit length of 7 keeps the zero byte, where a plain C string would end after two
    // bytes.
    const std::string bytes("\x0a\xff\0\n=\\\"", 7);
    // Keys and strings contain the text form's own delimiters, and the nested array holds empty
    // data, an empty array and an empty dictionary, so a parser that splits carelessly or drops
    // empty items fails here.
    const PlatformValue::Ref counts = PlatformValue::Dictionary({
        {PlatformValue::String("campaign:5creative:17"), PlatformValue::Int64(3)},
        {PlatformValue::String("quote\"=\\\nkey"), PlatformValue::Double(0.1)},
        {PlatformValue::String("nested"),
            PlatformValue::Array({PlatformValue::String("a,b]}"), PlatformValue::Bool(true), PlatformValue::Data(""),
                PlatformValue::Array({}), PlatformValue::Dictionary({})})},
    });
    ASSERT_TRUE(SetPreferenceValue("data", PreferenceValue::Data(bytes)));
    ASSERT_TRUE(SetPreferenceValue("counts", PreferenceValue::Object(counts)));
    ASSERT_TRUE(
        SetPreferenceValue("games", PreferenceValue::Object(PlatformValue::Array({PlatformValue::String("x")}))));
    ASSERT_TRUE(SynchronizePreferences());
    // Comparing the formatted text before and after the reload compares the whole tree at once,
    // with its kinds and number encodings.
    std::string before;
    ASSERT_TRUE(FormatPreferenceObject(*counts, before));

    Reload();
    PreferenceValue value;
    ASSERT_TRUE(GetPreferenceValue("data", value));
    // An object's type code is the opening character of its text form: '<' for data, '{' for a
    // dictionary, '[' for an array.
    EXPECT_EQ(value.type, '<');
    ASSERT_NE(value.object, nullptr);
    EXPECT_EQ(value.object->kind, PlatformValue::Kind::kData);
    EXPECT_EQ(value.object->text, bytes);
    ASSERT_TRUE(GetPreferenceValue("counts", value));
    EXPECT_EQ(value.type, '{');
    std::string after;
    ASSERT_TRUE(FormatPreferenceObject(*value.object, after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(value.object->Find("campaign:5creative:17")->integer, 3);
    EXPECT_EQ(value.object->Find("quote\"=\\\nkey")->real, 0.1);
    ASSERT_TRUE(GetPreferenceValue("games", value));
    EXPECT_EQ(value.type, '[');
    ASSERT_EQ(value.object->elements.size(), 1u);
    EXPECT_EQ(value.object->elements[0]->text, "x");
}

// What has no property-list form is refused whole, and nothing under the key changes.
TEST_F(PreferenceStore, ValuesWithoutAFormAreRefused)
{
    ASSERT_TRUE(SetPreferenceValue("kept", PreferenceValue::Text("old")));
    // The empty array is wrapped 70 times, which makes 71 levels, deeper than the store accepts.
    PlatformValue::Ref deep = PlatformValue::Array({});
    for (int i = 0; i < 70; ++i)
        deep = PlatformValue::Array({deep});
    // A date, an unsupported kind inside an array, a dictionary with a number as key, no object at
    // all, nesting too deep, and an array type code with no object behind it.
    const PreferenceValue refused[] = {
        PreferenceValue::Object(PlatformValue::Date(5.0)),
        PreferenceValue::Object(PlatformValue::Array({PlatformValue::Other()})),
        PreferenceValue::Object(PlatformValue::Dictionary({{PlatformValue::Int(1), PlatformValue::Int(2)}})),
        PreferenceValue::Object(nullptr),
        PreferenceValue::Object(deep),
        []
        {
            PreferenceValue v;
            v.type = '[';
            return v;
        }(),
    };
    // The pointer difference in the message is the index of the failing entry.
    for (const PreferenceValue& value : refused)
        EXPECT_FALSE(SetPreferenceValue("kept", value)) << &value - refused;
    PreferenceValue value;
    ASSERT_TRUE(GetPreferenceValue("kept", value));
    EXPECT_EQ(value.text, "old");
}

TEST(PreferenceObjectText, MalformedTextParsesToNothing)
{
    // Each text must fail as a whole: unclosed or incomplete containers, a key that is not a
    // string, data with an odd digit count, a bad digit or an upper-case one, numbers without
    // digits or type code or beyond a double's range, an unknown escape, and trailing characters.
    for (const char* text : {"", "[", "[\"a\"", "[\"a\",]", "{\"k\"}", "{\"k\":}", "{5:#q:1}", "<0>", "<0g>", "<0A>",
             "#q:", "#:5", "#q:5x", "#d:1e999", "\"a\\x\"", "\"a\" ", "[]]", "x"})
        EXPECT_EQ(ParsePreferenceObject(text), nullptr) << text;
    // A file line whose object text does not match its type code is a damaged line.
    std::map<std::string, PreferenceValue> values;
    // The return value reports the damage, yet parsing goes on: line a is dropped and line b is
    // still read.
    EXPECT_FALSE(ParsePreferenceFile("RadirPreferences 1\n[ a=<00>\n@ b=text\n", values));
    EXPECT_EQ(values.count("a"), 0u);
    EXPECT_EQ(values.count("b"), 1u);
}

// One bad line costs only its own value, and the file is set aside rather than overwritten.
TEST_F(PreferenceStore, DamagedFileKeepsItsReadableValuesAndIsSetAsideBeforeTheNextWrite)
{
    struct Case
    {
        const char* contents;
        bool goodReadable; // "good" parses; "key" never does
    };
    // A wrong first line marks the file as damaged, but the values after it are still read. The
    // later cases each break one line: text after the digits, no final line feed, a lone escape at
    // the line's end, no '=', and an unknown type code.
    const Case cases[] = {
        {"no header\n", false},
        {"not the header\nq good=3\n", true},
        {"RadirPreferences 1\nq key=12x\nq good=3\n", true},
        {"RadirPreferences 1\nq good=3\nq key=12", true}, // cut before its line feed
        {"RadirPreferences 1\n@ key=dangling\\\nq good=3\n", true},
        {"RadirPreferences 1\n@ no separator\nq good=3\n", true},
        {"RadirPreferences 1\n% key=1\nq good=3\n", true},
    };
    for (const Case& c : cases)
    {
        std::filesystem::create_directories(m_Root + "/player");
        std::ofstream(File(), std::ios::binary) << c.contents;
        // The file was written behind the store's back, so the store has to be made to read it
        // again.
        Reload();

        std::string logPattern = (std::filesystem::temp_directory_path() / "radir-prefs-log-XXXXXX").string();
        // mkstemp fills in the pattern in place, so logPattern is from here on the path that is
        // read and removed below.
        const int logFile = mkstemp(logPattern.data());
        // Flushed before each switch of the descriptor, so that buffered text ends up where it
        // belongs: earlier output on the real stderr, the store's message in the log file.
        fflush(stderr);
        const int savedError = dup(STDERR_FILENO);
        dup2(logFile, STDERR_FILENO);
        PreferenceValue value;
        // The first lookup loads the file and prints the message, so stderr must already be
        // redirected here.
        const bool foundKey = GetPreferenceValue("key", value);
        const bool foundGood = GetPreferenceValue("good", value);
        // One more lookup after the load: the log is compared with exactly one message, so a
        // report on every lookup would fail.
        GetPreferenceValue("other", value);
        fflush(stderr);
        dup2(savedError, STDERR_FILENO);
        close(savedError);
        std::ifstream log(logPattern);
        std::stringstream logged;
        logged << log.rdbuf();
        close(logFile);
        std::remove(logPattern.c_str());

        EXPECT_FALSE(foundKey) << c.contents;
        EXPECT_EQ(foundGood, c.goodReadable) << c.contents;
        if (foundGood)
        {
            EXPECT_EQ(value.integer, 3) << c.contents;
        }
        EXPECT_EQ(logged.str(),
            "Preferences file '" + File() + "' is damaged; keeping the values that could be read. The file is kept as '"
                + File() + ".damaged' when preferences are next saved.\n")
            << c.contents;

        SetPreferenceValue("fresh", PreferenceValue::Integer(1));
        ASSERT_TRUE(SynchronizePreferences());
        // The first write after the damage keeps the old file byte for byte under the new name;
        // the new file then holds the readable values and the fresh one.
        std::ifstream kept(File() + ".damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.contents);
        Reload();
        EXPECT_TRUE(GetPreferenceValue("fresh", value)) << c.contents;
        EXPECT_EQ(GetPreferenceValue("good", value), c.goodReadable) << c.contents;
        EXPECT_FALSE(GetPreferenceValue("key", value)) << c.contents;
        // Both files go, so that the next case cannot pass on what this one left behind.
        std::filesystem::remove(File());
        std::filesystem::remove(File() + ".damaged");
    }
}

// The file may hold what the player keeps private; nobody else on the device reads it.
TEST_F(PreferenceStore, FileAndFoldersAreTheUsersAloneWhateverTheUmask)
{
    const mode_t saved = umask(0);
    SetPreferenceValue("k", PreferenceValue::Text("v"));
    const bool synced = SynchronizePreferences();
    // Restored before the assertion, since a failed ASSERT returns at once and would leave the
    // process with an empty umask.
    umask(saved);
    ASSERT_TRUE(synced);
    struct stat info;
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(stat((m_Root + "/player").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// A write killed at any moment leaves the file as it was before that write or after it: every
// value a write reported done is there, nothing is empty or cut short.
TEST_F(PreferenceStore, KilledWritesLoseNothing)
{
    // Parses the file directly instead of asking the store, because the children change the file
    // while the parent's store still holds the values from its own sync.
    const auto onDisk = [&]
    {
        std::ifstream file(File(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::map<std::string, PreferenceValue> values;
        EXPECT_TRUE(ParsePreferenceFile(text, values));
        return values;
    };
    // Long enough that a file cut short would show as a shorter text.
    SetPreferenceValue("kept", PreferenceValue::Text(std::string(3000, 'k')));
    SetPreferenceValue("counter", PreferenceValue::Integer(0));
    ASSERT_TRUE(SynchronizePreferences());
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on timing.
    std::mt19937 random(64);
    for (int trial = 0; trial < 500; ++trial)
    {
        const int64_t start = onDisk()["counter"].integer;
        // The child reports each finished write through this pipe. What it has written there stays
        // readable after it is killed.
        int acknowledged[2];
        ASSERT_EQ(pipe(acknowledged), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            close(acknowledged[0]);
            // Runs until the kill. The child exits by itself only when a write or a report fails,
            // and the WIFSIGNALED check below then fails the trial.
            for (int64_t value = start + 1;; ++value)
            {
                SetPreferenceValue("counter", PreferenceValue::Integer(value));
                if (!SynchronizePreferences() || write(acknowledged[1], &value, sizeof(value)) != sizeof(value))
                    _exit(1);
            }
        }
        // The parent must close its own write end: while it is open, the read loop below would
        // never see the end of the pipe and would wait for ever.
        close(acknowledged[1]);
        // Waits 0 to 2999 microseconds, so that the kills hit different stages of a write.
        usleep(useconds_t(random() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << trial;
        int64_t last = start, value = 0;
        // Keeps the last value reported; if the child was killed before its first report, last
        // stays at start.
        while (read(acknowledged[0], &value, sizeof(value)) == sizeof(value))
            last = value;
        close(acknowledged[0]);

        std::map<std::string, PreferenceValue> values = onDisk();
        // Both keys and no others: a write must neither lose an entry nor add one.
        ASSERT_EQ(values.size(), 2u) << trial;
        EXPECT_EQ(values["kept"].text, std::string(3000, 'k')) << trial;
        // The write after the last acknowledged one may have finished before its acknowledgement.
        const int64_t saved = values["counter"].integer;
        // With start 7 and reports of 8 and 9, the file may hold 9 or 10. An 8 would be a lost
        // write, and 11 is not begun before 10 is reported.
        ASSERT_TRUE(saved == last || saved == last + 1) << trial << ": " << saved << " after " << last;
    }
}

TEST_F(PreferenceStore, StaleTemporaryFileIsRemovedAtLoad)
{
    SetPreferenceValue("k", PreferenceValue::Text("v"));
    ASSERT_TRUE(SynchronizePreferences());
    // Imitates a write that was cut off: its half value must not replace the finished "v".
    std::ofstream(File() + ".tmp") << "RadirPreferences 1\n@ k=half writ";
    Reload();
    PreferenceValue value;
    ASSERT_TRUE(GetPreferenceValue("k", value));
    EXPECT_EQ(value.text, "v");
    EXPECT_FALSE(std::filesystem::exists(File() + ".tmp"));
}

TEST_F(PreferenceStore, UnwritableFolderKeepsTheValueForThisRun)
{
    // A regular file in the path makes creating the folder fail even for root, whom permission
    // bits would not stop.
    std::ofstream(m_Root + "/blocker") << "a file where the folder should be";
    SetPlayerDataFolder(m_Root + "/blocker/player");
    SetPreferenceValue("k", PreferenceValue::Text("v"));
    EXPECT_FALSE(SynchronizePreferences());
    PreferenceValue value;
    ASSERT_TRUE(GetPreferenceValue("k", value));
    EXPECT_EQ(value.text, "v");
    EXPECT_TRUE(HasUnsynchronizedPreferences()) << "still waits to be written";
}

// A value taken after a failed write could be lost while it reads as stored: the store refuses
// values until a write succeeds again, and keeps what it had.
TEST_F(PreferenceStore, FailedWriteRefusesValuesUntilAWriteSucceeds)
{
    ASSERT_TRUE(SetPreferenceValue("k", PreferenceValue::Text("saved")));
    ASSERT_TRUE(SynchronizePreferences());
    ASSERT_TRUE(SetPreferenceValue("k", PreferenceValue::Text("pending")));
    // From here on writes fail although the folder is fine, with "pending" accepted but not yet on
    // disk.
    SetPreferenceWritesFailForTesting(true);
    EXPECT_FALSE(SynchronizePreferences());
    EXPECT_FALSE(SetPreferenceValue("k", PreferenceValue::Text("refused")));
    EXPECT_FALSE(SetPreferenceValue("other", PreferenceValue::Integer(1)));
    PreferenceValue value;
    ASSERT_TRUE(GetPreferenceValue("k", value));
    // The value accepted before the failure is still the one read, neither the older saved text
    // nor the refused one.
    EXPECT_EQ(value.text, "pending");
    EXPECT_FALSE(GetPreferenceValue("other", value));

    SetPreferenceWritesFailForTesting(false);
    EXPECT_TRUE(SynchronizePreferences()) << "the pending value is written at the next sync";
    EXPECT_TRUE(SetPreferenceValue("other", PreferenceValue::Integer(1)));
    ASSERT_TRUE(SynchronizePreferences());
    Reload();
    ASSERT_TRUE(GetPreferenceValue("k", value));
    EXPECT_EQ(value.text, "pending");
    EXPECT_TRUE(GetPreferenceValue("other", value));
}

TEST(PlayerDataFolder, FoldersLiveInsideThePlayerDataFolder)
{
    // The trailing slash is dropped, so the paths built from the folder have no double one.
    SetPlayerDataFolder("/data/player/");
    EXPECT_EQ(GetPlayerDataFolder(), "/data/player");
    EXPECT_EQ(GetDocumentsPath(), "/data/player/Documents");
    EXPECT_EQ(GetLibraryPath(), "/data/player/Library");
    EXPECT_EQ(GetCachesPath(), "/data/player/Library/Caches");
    // The folder setting outlives the test, so this path must not stay behind for the tests that
    // follow.
    SetPlayerDataFolder("");
    EXPECT_EQ(GetDocumentsPath(), "");
}
} // namespace
