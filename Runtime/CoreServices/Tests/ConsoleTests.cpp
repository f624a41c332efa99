/*
 * Checks where console text goes and how long text is cut into lines. A handler sees the text
 * first: returning zero claims it, while any other result seen here leaves it to standard output.
 * The ConsoleOutput tests run without the capture fixture and install a handler themselves where
 * they need one, while the Console tests inspect the lines that the fixture recorded.
 */
#include "Runtime/CoreServices/Tests/LogTestSupport.h"

#include <string>

using Console = ConsoleCapture;

TEST(ConsoleOutput, PrintToConsoleWritesToStandardOutputWithoutAHandler)
{
    testing::internal::CaptureStdout();
    PrintToConsole("%s %d\n", "frame", 7);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "frame 7\n");
}

namespace
{
int gDeclined = 0;
int DeclineEverything(int, const char* format, va_list args)
{
    // Consumes its copy of the arguments; the console must still print them.
    char buffer[64];
    vsnprintf(buffer, sizeof(buffer), format, args);
    ++gDeclined;
    return 1;
}
} // namespace

TEST(ConsoleOutput, AHandlerThatDeclinesLeavesTheTextToStandardOutput)
{
    SetConsoleHandler(&DeclineEverything);
    testing::internal::CaptureStdout();
    PrintToConsole("%s=%d\n", "value", 42);
    WriteLogEntry("entry", 0, "F.cpp", 1, kLogModeLog, 0);
    const std::string output = testing::internal::GetCapturedStdout();
    // The handler is process-wide, so it is removed before the checks and cannot reach later
    // tests.
    SetConsoleHandler(nullptr);
    EXPECT_EQ(output, "value=42\nentry\n \n(Filename: F.cpp Line: 1)\n\n");
    // One call for the plain print and one for the log entry: the entry reaches the handler as a
    // single piece although it prints as several lines.
    EXPECT_EQ(gDeclined, 2);
}

TEST_F(Console, AHandlerReturningZeroSuppressesStandardOutputForEveryKindOfLine)
{
    testing::internal::CaptureStdout();
    PrintToConsole("plain %d\n", 1);
    WriteLogEntry("logged", 0, "", 0, kLogModeError, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Stops the test on a wrong count, since the checks below index into the list.
    ASSERT_EQ(s_Lines.size(), 2u);
    EXPECT_EQ(s_Lines[0].logType, kLogTypeConsole);
    EXPECT_EQ(s_Lines[0].text, "plain 1\n");
    EXPECT_EQ(s_Lines[1].logType, kLogTypeError);
}

TEST_F(Console, PrintByLinesSkipsLineBreakRuns)
{
    // The leading break and the doubled one produce no empty lines, and each line arrives with a
    // single line feed whatever break ended it.
    PrintToConsoleByLines("\r\nfirst line\r\n\r\nsecond\n");
    ASSERT_EQ(s_Lines.size(), 2u);
    EXPECT_EQ(s_Lines[0].text, "first line\n");
    EXPECT_EQ(s_Lines[1].text, "second\n");
}

TEST_F(Console, PrintByLinesCutsLongLinesIntoPieces)
{
    const std::string line(2500, 'x');
    PrintToConsoleByLines(line.c_str());
    ASSERT_EQ(s_Lines.size(), 3u);
    EXPECT_EQ(s_Lines[0].text.size(), 1024u); // 1023 characters and the line feed
    EXPECT_EQ(s_Lines[1].text.size(), 1024u);
    // 2500 - 2 * 1023 leaves 454 characters, plus the line feed.
    EXPECT_EQ(s_Lines[2].text.size(), 455u);

    s_Lines.clear();
    // With a limit of 3, the seven letters split into 3, 3 and 1. The count starts again at the
    // line break, so "hi" is not joined to "g".
    PrintToConsoleByLines("abcdefg\nhi", 3);
    EXPECT_EQ(AllText(), "abc\ndef\ng\nhi\n");
}

TEST_F(Console, PrintByLinesOnDegenerateInputPrintsNothing)
{
    PrintToConsoleByLines(nullptr);
    PrintToConsoleByLines("\n\r\n");
    // Pieces of length 0 would never advance through the text, so such a limit has to print
    // nothing.
    PrintToConsoleByLines("text", 0);
    EXPECT_TRUE(s_Lines.empty());
}

TEST_F(Console, PrintWordsBreaksLinesBetweenWordsOnly)
{
    // "GL_A GL_BB" is exactly 10 characters and still fits. A word longer than the limit gets its
    // own line uncut, blanks inside a line are kept, and blanks at its ends are dropped.
    const struct
    {
        const char* text;
        int lineLength;
        const char* expected;
    } cases[] = {
        {"GL_A GL_BB GL_CCC", 10, "GL_A GL_BB\nGL_CCC\n"},
        {"  one  two\nthree ", 100, "one  two\nthree\n"},
        {"short averyveryverylongword end", 6, "short\naveryveryverylongword\nend\n"},
        {"", 10, ""},
        {" \n ", 10, ""},
    };
    for (const auto& c : cases)
    {
        // Captured lines accumulate, so each case starts from an empty list.
        s_Lines.clear();
        PrintWordsToConsole(c.text, c.lineLength);
        EXPECT_EQ(AllText(), c.expected) << c.text;
    }
}
