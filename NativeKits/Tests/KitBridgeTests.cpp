/*
 * Checks the bridge from the native kits to the engine's scripts: which messages reach the queue,
 * when a value tree becomes JSON text, and how errors and C string copies come out. The message
 * test runs on the fixture, whose queue starts empty, while the JSON tests share no state and
 * stand alone.
 */
#include "NativeKits/QViOSRadirKit.h"
#include "NativeKits/Tests/KitTestFixture.h"

#include <cmath>
#include <cstdlib>
#include <limits>

using KitTests::KitFixture;

TEST_F(KitFixture, MessagesNeedATargetAndAMethodAndANilTextIsEmpty)
{
    QViOSRadirKit::sendMessage(nullptr, "Target", "Method");
    QViOSRadirKit::sendMessage("lost", nullptr, "Method");
    QViOSRadirKit::sendMessage("lost", "Target", nullptr);
    QViOSRadirKit::sendMessage("\xff\xfe", "Target", "Other");
    const auto sent = TakeSent();
    // Of the four calls, the two with a null target or a null method are dropped.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "Method");
    EXPECT_EQ(sent[0].text, "");
    // A text without a UTF-8 form is sent as the empty one.
    EXPECT_EQ(sent[1].method, "Other");
    EXPECT_EQ(sent[1].text, "");
}

TEST(KitJson, CompactTextOrNoneWhenTheObjectCannotBeWritten)
{
    const auto text = QViOSRadirKit::JSONStringFromJSONObject(*PlatformValue::Dictionary({
        {PlatformValue::String("a"),
            PlatformValue::Array({PlatformValue::Int(1), PlatformValue::Double(0.5), PlatformValue::Float(12.5f),
                PlatformValue::Bool(true)})},
        {PlatformValue::String("q\"\n"), PlatformValue::String("\xc3\xa9")},
    }));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "{\"a\":[1,0.5,12.5,1],\"q\\\"\\u000a\":\"\xc3\xa9\"}");

    const PlatformValue::Ref failing[] = {
        PlatformValue::String("top level"),
        PlatformValue::Array({PlatformValue::Double(std::numeric_limits<double>::infinity())}),
        PlatformValue::Array({PlatformValue::Data("bytes")}),
        PlatformValue::Array({PlatformValue::String("\xed\xa0\x80")}), // a surrogate has no UTF-8 form
        PlatformValue::Dictionary({{PlatformValue::Int(1), PlatformValue::Int(2)}}),
    };
    for (const PlatformValue::Ref& value : failing)
        EXPECT_FALSE(QViOSRadirKit::JSONStringFromJSONObject(*value).has_value());
}

TEST(KitJson, ErrorsCarryTheKitDomainAndTheirCode)
{
    const KitError error = MakeKitError(kKitErrorNoLocalPlayer);
    EXPECT_EQ(error.domain, "QV");
    EXPECT_EQ(error.code, 1);
    EXPECT_EQ(JSONString(error), "{\"description\":\"GKLocalPlayer does not exist.\",\"code\":1}");

    char* copy = createUTF8String("text");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "text");
    // The copy belongs to the caller and is released with free, not delete.
    std::free(copy);
    // C0 AF is an overlong form, which UTF-8 forbids, so there is no copy.
    EXPECT_EQ(createUTF8String("\xc0\xaf"), nullptr);
}
