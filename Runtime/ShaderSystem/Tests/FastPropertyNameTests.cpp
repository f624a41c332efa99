#include "Runtime/ShaderSystem/FastPropertyName.h"

#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Asked for before start-up, as a static of the code that uses the name would.
int32_t s_EarlyID = FastPropertyName::kInvalid;
[[maybe_unused]] const bool s_EarlyRequest = (FastPropertyName::Init(s_EarlyID, "_EarlyColor"), true);

class PropertyNameEnvironment : public testing::Environment
{
public:
    void SetUp() override { RunStartupCallbacks(); }
    void TearDown() override { RunShutdownCallbacks(); }
};
[[maybe_unused]] testing::Environment* const s_Environment
    = testing::AddGlobalTestEnvironment(new PropertyNameEnvironment);
} // namespace

TEST(FastPropertyName, QueuedRequestsGetTheirIdAtStartup)
{
    ASSERT_NE(s_EarlyID, FastPropertyName::kInvalid);
    EXPECT_STREQ(FastPropertyName::GetName(s_EarlyID), "_EarlyColor");
}

TEST(FastPropertyName, SameTextSameIdNewTextNextId)
{
    int32_t first = -1;
    int32_t again = -1;
    int32_t other = -1;
    std::string text = "_MainTex";
    FastPropertyName::Init(first, text.c_str());
    const size_t count = FastPropertyName::GetUserNameCount();
    const std::string copy = text; // another buffer with the same text
    FastPropertyName::Init(again, copy.c_str());
    EXPECT_EQ(again, first);
    EXPECT_EQ(FastPropertyName::GetUserNameCount(), count);
    FastPropertyName::Init(other, "_maintex");
    EXPECT_EQ(other, int32_t(count)) << "case matters; user ids are consecutive";
    EXPECT_STREQ(FastPropertyName::GetName(first), "_MainTex");
}

TEST(FastPropertyName, UnknownIdsHaveNoName)
{
    EXPECT_STREQ(FastPropertyName::GetName(-1), "<noninit>");
    EXPECT_STREQ(FastPropertyName::GetName(int32_t(FastPropertyName::GetUserNameCount())), "<noninit>");
}
