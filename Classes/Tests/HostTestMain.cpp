// The test program, or the player with a test's set-up when RADIR_PLAYER_SETUP names one.
#include "Classes/RadirMain.h"
#include "Classes/Tests/PlayerSetUps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
// A function-local static is built on first use, so RegisterPlayerSetUp can run from a static
// initialiser in another file before main, whatever order the files initialise in.
std::map<std::string, PlayerSetUp>& SetUps()
{
    static std::map<std::string, PlayerSetUp> setUps {{kNoPlayerSetUp, [] {}}};
    return setUps;
}
} // namespace

bool RegisterPlayerSetUp(const char* name, PlayerSetUp setUp)
{
    // emplace keeps an existing entry, so registering a taken name returns false and the first
    // set-up stays.
    return SetUps().emplace(name, setUp).second;
}

PlayerSetUp FindPlayerSetUp(const char* name)
{
    const auto found = SetUps().find(name);
    return found != SetUps().end() ? found->second : nullptr;
}

int main(int argc, char** argv)
{
    if (const char* name = std::getenv(kPlayerSetUpVariable))
    {
        const PlayerSetUp setUp = FindPlayerSetUp(name);
        if (setUp == nullptr)
        {
            std::fprintf(stderr, "%s: no player set-up is named \"%s\"\n", argv[0], name);
            return 2;
        }
        // Cleared before the set-up runs, so a child process inheriting this environment does not
        // take the player path too.
        unsetenv(kPlayerSetUpVariable);
        setUp();
        return RadirMain(argc, argv);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
