/*
 * Checks the conversion between UTF-8 and the UTF-16 units a managed string holds, in both
 * directions, and the basic guarantees of string objects. The two directions treat bad input
 * differently: lone surrogates are kept on the way out, while malformed bytes are replaced on the
 * way in.
 */
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/TypeOf.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class ManagedStringTest : public testing::Test
{
protected:
    void SetUp() override { RuntimeTests::EnsureRuntimeStarted(); }
};
} // namespace

TEST_F(ManagedStringTest, UTF16ToUTF8KeepsLoneSurrogatesAsThreeByteForms)
{
    // A surrogate pair becomes one four-byte form, but a low unit followed by a high one is no
    // pair, so each gets three bytes of its own. The last case passes a length of 3, as the
    // literal would otherwise end at its zero.
    struct Case
    {
        std::u16string units;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"abc", "abc"},
        {u"\u00e9", "\xC3\xA9"},
        {u"\u20ac", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {std::u16string(1, char16_t(0xD83D)), "\xED\xA0\xBD"},
        {std::u16string(1, char16_t(0xDE00)), "\xED\xB8\x80"},
        {std::u16string {char16_t(0xDE00), char16_t(0xD83D)}, "\xED\xB8\x80\xED\xA0\xBD"},
        {std::u16string {u'a', char16_t(0), u'b'}, std::string("a\0b", 3)},
    };
    for (const Case& c : cases)
    {
        managed::String* string = managed::String::New(c.units);
        ASSERT_NE(string, nullptr);
        EXPECT_EQ(string->GetLength(), static_cast<int32_t>(c.units.size()));
        EXPECT_EQ(string->GetChars()[c.units.size()], u'\0') << "terminated past the length";
        EXPECT_EQ(string->ToUTF8(), c.utf8);
    }
}

TEST_F(ManagedStringTest, UTF8ToUTF16ReplacesEachMalformedSequence)
{
    // One replacement stands for a whole malformed sequence: the four bytes F4 90 80 80 give a
    // single U+FFFD. Valid characters next to it are kept.
    struct Case
    {
        std::string utf8;
        std::u16string units;
    } cases[] = {
        {"plain", u"plain"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\xC0\x80", u"\uFFFD"}, // overlong NUL
        {"\xED\xA0\xBD", u"\uFFFD"}, // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"}, // past U+10FFFF
        {"\xE2\x82", u"\uFFFD"}, // truncated
        {"\x80x", u"\uFFFDx"}, // stray continuation
        {"a\xFF"
         "b",
            u"a\uFFFDb"},
    };
    for (const Case& c : cases)
    {
        managed::String* string = managed::String::NewFromUTF8(c.utf8);
        ASSERT_NE(string, nullptr);
        EXPECT_EQ(std::u16string(string->View()), c.units) << c.utf8;
    }
    managed::String* utf16 = managed::String::NewFromUTF8("\xF0\x9F\x98\x80");
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00.
    EXPECT_EQ(utf16->GetChars()[0], 0xD83D);
    EXPECT_EQ(utf16->GetChars()[1], 0xDE00);
}

TEST_F(ManagedStringTest, StringsAreManagedObjectsOfTheStringClass)
{
    // The second argument limits the input to four bytes, leaving "hell".
    managed::String* text = managed::String::NewFromUTF8("hello", 4);
    EXPECT_EQ(text->klass, managed::ClassOf<managed::String>());
    EXPECT_TRUE(text->Equals(u"hell"));
    EXPECT_EQ(managed::String::NewFromUTF8(nullptr)->GetLength(), 0);
    // Compares pointers: both calls must hand out the same object.
    EXPECT_EQ(managed::String::Empty(), managed::String::Empty());
    EXPECT_EQ(managed::String::Empty()->GetLength(), 0);
    // A negative length yields null here, not an exception.
    EXPECT_EQ(managed::String::Allocate(-1), nullptr);
}
