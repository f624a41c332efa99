/*
 * Checks that the vendor identifier is made once, stored in the player data folder for its owner
 * alone, and replaced when the stored text is not a well-formed identifier.
 */
#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/AppKit/Tests/PlayerDataFolderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace
{
class VendorIdentifier : public PlayerDataFolderFixture
{
protected:
    std::string File() const { return m_Root + "/player/VendorIdentifier"; }
    std::string Stored() const
    {
        std::ifstream in(File(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
} // namespace

TEST_F(VendorIdentifier, MadeOnceAndKeptForTheUserAlone)
{
    // With an empty umask the modes checked below are those the code asks for. The old mask
    // returns before an assertion can leave the test.
    const mode_t saved = umask(0);
    const std::string first = PlatformIdentifierForVendor();
    umask(saved);
    ASSERT_EQ(first.size(), 36u);
    EXPECT_EQ(Stored(), first);
    EXPECT_EQ(PlatformIdentifierForVendor(), first);
    struct stat info;
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    ASSERT_EQ(stat((m_Root + "/player").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// The identifier travels in report forms: a file holding anything else is replaced.
TEST_F(VendorIdentifier, AFileThatHoldsNoIdentifierIsReplaced)
{
    std::filesystem::create_directories(m_Root + "/player");
    // A form separator inside 36 characters, text after a complete identifier, too few characters,
    // and 36 characters without hyphens.
    for (const char* stored : {"AAAAAAAA-AAAA-AAAA-AAAA-AAAAAA&ram=1", "AAAAAAAA-AAAA-AAAA-AAAA-AAAAAAAAAAAAextra",
             "short", "0123456789abcdef0123456789abcdef0123"})
    {
        std::ofstream(File(), std::ios::binary) << stored;
        const std::string identifier = PlatformIdentifierForVendor();
        // Comparing with the first 36 characters also catches an overlong text that was merely cut
        // to size.
        EXPECT_NE(identifier, std::string(stored).substr(0, 36)) << stored;
        EXPECT_EQ(identifier.size(), 36u);
        EXPECT_EQ(identifier.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << identifier;
        EXPECT_EQ(Stored(), identifier);
    }
    // Lower-case digits are accepted and come back unchanged.
    const std::string valid = "01234567-89ab-CDEF-0123-456789abcdef";
    std::ofstream(File(), std::ios::binary) << valid;
    EXPECT_EQ(PlatformIdentifierForVendor(), valid);
}
