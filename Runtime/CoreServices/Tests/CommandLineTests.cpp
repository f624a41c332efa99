/*
 * Feeds argument lists to the process-wide command line and checks how options and their values
 * are found, and what the session and stack trace queries derive from them. Each test installs its
 * arguments through the fixture or directly, then queries free functions that read that shared
 * state. A later setup replaces the earlier one, so a test can go through several command lines in
 * a row.
 */
#include "Runtime/CoreServices/CommandLine/CommandLine.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace
{
// Keeps the argument texts alive as the host would, and restores the process state.
struct CommandLine : testing::Test
{
    // Keeps the pointer array itself valid after Setup returns, so lookups work whether or not the
    // callee copies it.
    std::vector<const char*> m_Arguments;

    void Setup(std::initializer_list<const char*> arguments)
    {
        m_Arguments.assign(arguments);
        SetupCommandLineArguments(int(m_Arguments.size()), m_Arguments.data());
    }
    // Both settings outlive a test, so the arguments and the stack trace type are each put back
    // for the next one.
    void TearDown() override
    {
        SetupCommandLineArguments(0, nullptr);
        SetStackTraceLogType(kStackTraceLogScriptOnly);
    }
};

// Copies the values into standard strings so that a whole list can be compared at once. An absent
// option and an option without values both give an empty list.
std::vector<std::string> Values(const char* name)
{
    std::vector<std::string> result;
    for (const CoreString& value : GetCommandLineArgumentValues(name))
        result.emplace_back(value.c_str());
    return result;
}
using Texts = std::vector<std::string>;
} // namespace

TEST_F(CommandLine, OptionNamesIgnoreCaseButNeedTheirDash)
{
    Setup({"/app/player", "-BATCHMODE", "automated"});
    EXPECT_TRUE(HasCommandLineArgument("batchmode"));
    EXPECT_FALSE(HasCommandLineArgument("automated"));
    EXPECT_FALSE(IsInteractiveSession());
    EXPECT_FALSE(IsRunningNativeTests());

    // Either option alone ends the interactive session: -BATCHMODE did so above, and -Automated
    // does so here.
    Setup({"/app/player", "-Automated", "-runnativetests"});
    EXPECT_FALSE(IsInteractiveSession());
    EXPECT_TRUE(IsRunningNativeTests());

    Setup({"/app/player"});
    EXPECT_TRUE(IsInteractiveSession());
}

TEST_F(CommandLine, ValuesRunUpToTheNextDashArgument)
{
    // The first -x collects a and b and stops at -y. The second -x adds nothing, because only the
    // first occurrence counts.
    Setup({"player", "-x", "a", "b", "-y", "c", "-x", "ignored"});
    EXPECT_EQ(Values("x"), (Texts {"a", "b"}));
    EXPECT_EQ(Values("Y"), (Texts {"c"}));
    EXPECT_EQ(Values("missing"), Texts {});
    EXPECT_EQ(GetFirstCommandLineArgumentValue("x"), "a");
    EXPECT_EQ(GetFirstCommandLineArgumentValue("missing"), "");

    Setup({"player", "-flag", "-next"});
    EXPECT_EQ(Values("flag"), Texts {});
    EXPECT_EQ(GetFirstCommandLineArgumentValue("flag"), "");
}

TEST_F(CommandLine, ArgumentZeroTakesPartInTheSearch)
{
    Setup({"-odd-program-name", "value"});
    EXPECT_TRUE(HasCommandLineArgument("odd-program-name"));
    EXPECT_EQ(GetFirstCommandLineArgumentValue("odd-program-name"), "value");
}

TEST_F(CommandLine, StackTraceTypeValuesAreCaseSensitive)
{
    // The option name matches in any case but its value must match exactly, so "none" changes
    // nothing. In the last two rows there is no value to read, as the list ends or another option
    // follows.
    struct Case
    {
        std::initializer_list<const char*> arguments;
        StackTraceLogType expected;
    } cases[] = {
        {{"p", "-stackTraceLogType", "None"}, kStackTraceLogNone},
        {{"p", "-STACKTRACELOGTYPE", "Full"}, kStackTraceLogFull},
        {{"p", "-stackTraceLogType", "none"}, kStackTraceLogScriptOnly},
        {{"p", "-stackTraceLogType"}, kStackTraceLogScriptOnly},
        {{"p", "-stackTraceLogType", "-batchmode"}, kStackTraceLogScriptOnly},
    };
    for (const Case& c : cases)
    {
        // Without this reset, the Full set by the second case could carry over into the third,
        // which expects the script-only type.
        SetStackTraceLogType(kStackTraceLogScriptOnly);
        Setup(c.arguments);
        EXPECT_EQ(GetStackTraceLogType(), c.expected) << m_Arguments.back();
    }
}

TEST_F(CommandLine, NullArgumentsAreSkipped)
{
    const char* arguments[] = {"player", nullptr, "-x", nullptr, "v"};
    SetupCommandLineArguments(5, arguments);
    EXPECT_TRUE(HasCommandLineArgument("x"));
    // The null before -x does not stop the search for the option, but the null after it ends its
    // values, so "v" is not collected.
    EXPECT_EQ(Values("x"), Texts {});
    SetupCommandLineArguments(-3, arguments);
    EXPECT_FALSE(HasCommandLineArgument("player"));
}
