/*
 * Tests the text side of the class library: line reading, upper-casing, string comparers,
 * dictionaries keyed by text, prefix tests and byte decoding. Small fixture helpers turn literals
 * into managed strings and arrays and turn results back into UTF-8, so expectations can be written
 * as plain C++ strings. Failing calls go through Raised, which yields the class name and message
 * of the exception.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Encoding.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringComparer.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringReader.h"
#include "Platform/ScriptingRuntime/String.h"
#include "Platform/ScriptingRuntime/Tests/RuntimeEnvironment.h"
#include "Platform/ScriptingRuntime/ThrownException.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ClassLibraryText : public testing::Test
{
protected:
    void SetUp() override { RuntimeTests::EnsureRuntimeStarted(); }

    static managed::String* Text(const char* utf8) { return managed::String::NewFromUTF8(utf8); }

    // A literal passed here is converted up to its first zero byte, so test data with zeros needs
    // a string built with a length.
    static managed::ArrayOf<uint8_t>* Bytes(const std::string& bytes)
    {
        auto* array = managed::ArrayOf<uint8_t>::New(int64_t(bytes.size()));
        for (size_t i = 0; i < bytes.size(); ++i)
            array->Data()[i] = uint8_t(bytes[i]);
        return array;
    }

    template<class F> static std::string Raised(F&& call) { return RuntimeTests::Raised(call); }

    static std::vector<std::string> Lines(const char* text)
    {
        managed::StringReader* reader = managed::StringReader::New(Text(text));
        std::vector<std::string> lines;
        // ReadLine signals the end with null. An empty line is a string object of length 0 and
        // does not stop the loop.
        while (managed::String* line = reader->ReadLine())
            lines.push_back(line->ToUTF8());
        return lines;
    }
};
} // namespace

TEST_F(ClassLibraryText, AStringReaderEndsLinesAtLineFeedReturnOrBoth)
{
    // Covers each kind of line end once; the last line, d, has none and still counts.
    EXPECT_EQ(Lines("a\r\nb\nc\rd"), (std::vector<std::string> {"a", "b", "c", "d"}));
    // Empty lines are lines; a final end makes no extra one; a bare return before a line feed
    // pair is its own end.
    EXPECT_EQ(Lines("\r\n\r\nx\r\n"), (std::vector<std::string> {"", "", "x"}));
    // The first return ends x, the return and line feed after it end an empty line, and y is left
    // over.
    EXPECT_EQ(Lines("x\r\r\ny"), (std::vector<std::string> {"x", "", "y"}));
    // Empty text holds no line at all, not one empty line.
    EXPECT_TRUE(Lines("").empty());
    EXPECT_EQ(
        Raised([] { managed::StringReader::New(nullptr); }), "System.ArgumentNullException: Value cannot be null.");
}

TEST_F(ClassLibraryText, UpperCasingMapsEachUnitAndTheIgnoreCaseComparerAgrees)
{
    // The mapping goes unit by unit and cannot lengthen the text, so ß stays as it is and does not
    // become SS.
    EXPECT_EQ(Text("content-type é ß")->ToUpper()->ToUTF8(), "CONTENT-TYPE É ß");
    managed::StringComparer* ignoring = managed::StringComparer::get_OrdinalIgnoreCase();
    EXPECT_TRUE(ignoring->Equals(Text("Content-Type"), Text("cONTENT-tYPE")));
    EXPECT_TRUE(ignoring->Equals(Text("é"), Text("É")));
    EXPECT_FALSE(ignoring->Equals(Text("a"), Text("ab")));
    // Texts that compare equal must hash alike, or a dictionary using this comparer could miss an
    // existing entry.
    EXPECT_EQ(ignoring->GetHashCode(Text("x-é")), ignoring->GetHashCode(Text("X-É")));
    EXPECT_FALSE(managed::StringComparer::get_Ordinal()->Equals(Text("a"), Text("A")));
}

TEST_F(ClassLibraryText, ADictionaryWithTheIgnoreCaseComparerKeepsOneEntryPerName)
{
    using Headers = managed::Dictionary<managed::String*, managed::String*>;
    // The comparer given at creation governs every later lookup in this dictionary.
    Headers* headers = Headers::New(managed::StringComparer::get_OrdinalIgnoreCase());
    headers->set_Item(Text("Content-Type"), Text("a"));
    // Assigning under a different spelling replaces the value, so the count stays at 1 and the
    // lookup in a third spelling finds b.
    headers->set_Item(Text("CONTENT-TYPE"), Text("b"));
    EXPECT_EQ(headers->get_Count(), 1);
    EXPECT_EQ(headers->get_Item(Text("content-type"))->ToUTF8(), "b");
    // Unlike set_Item, Add refuses a key that is already there, and the comparer decides what
    // counts as the same key.
    EXPECT_EQ(Raised([&] { headers->Add(Text("content-TYPE"), Text("c")); }),
        "System.ArgumentException: An item with the same key has already been added.");
    // Without a comparer the text must match exactly.
    Headers* exact = Headers::New();
    exact->set_Item(Text("A"), Text("1"));
    EXPECT_FALSE(exact->ContainsKey(Text("a")));
}

TEST_F(ClassLibraryText, TheCulturePrefixTestSkipsIgnorableCharacters)
{
    EXPECT_TRUE(Text("HTTP/1.1 200 OK")->StartsWith(u"HTTP/"));
    // The zero-width space in front and the soft hyphen inside the word are passed over, so the
    // remaining characters match the prefix.
    EXPECT_TRUE(managed::String::New(u"\u200BHT\u00ADTP/1.0")->StartsWith(u"HTTP/"));
    // Skipping characters does not relax the case: lower-case text fails against the upper-case
    // prefix.
    EXPECT_FALSE(Text("http/1.1")->StartsWith(u"HTTP/"));
    // A text that ends before the prefix does is no match.
    EXPECT_FALSE(Text("HTTP")->StartsWith(u"HTTP/"));
}

TEST_F(ClassLibraryText, EncodingsDecodeThroughIconvAndRefuseUnknownNames)
{
    // In this set the byte E9 is U+00E9, which takes the two bytes C3 A9 in UTF-8.
    managed::Encoding* latin1 = managed::Encoding::GetEncoding(Text("iso-8859-1"));
    EXPECT_EQ(latin1->GetString(Bytes("caf\xE9"))->ToUTF8(), "caf\xC3\xA9");
    // Compares pointers: looking UTF-8 up by name must give the shared instance.
    EXPECT_EQ(managed::Encoding::GetEncoding(Text("UTF-8")), managed::Encoding::get_UTF8());
    // The valid pair decodes to é, and the stray FF becomes U+FFFD, written EF BF BD in UTF-8.
    EXPECT_EQ(managed::Encoding::get_UTF8()->GetString(Bytes("\xC3\xA9\xFF"))->ToUTF8(), "\xC3\xA9\xEF\xBF\xBD");
    // Bytes a set rejects become U+FFFD, one each; a sequence cut short at the end too.
    managed::Encoding* shiftJis = managed::Encoding::GetEncoding(Text("Shift_JIS"));
    // The bytes 82 A0 form one character, U+3042. In the next check the lead byte 82 stands alone
    // at the end and is replaced.
    EXPECT_EQ(shiftJis->GetString(Bytes("a\x82\xA0"))->ToUTF8(), "a\xE3\x81\x82");
    EXPECT_EQ(shiftJis->GetString(Bytes("a\x82"))->ToUTF8(), "a\xEF\xBF\xBD");
    // Decoding resumes right after the rejected byte, so the z is kept.
    EXPECT_EQ(managed::Encoding::GetEncoding(Text("us-ascii"))->GetString(Bytes("a\xE9z"))->ToUTF8(), "a\xEF\xBF\xBDz");

    EXPECT_EQ(Raised([] { managed::Encoding::GetEncoding(Text("no-such-set")); }),
        "System.ArgumentException: 'no-such-set' is not a supported encoding name.");
    // Names that are not plain set names never reach iconv (which reads suffixes such as
    // "//TRANSLIT" and file-like names).
    for (const char* name : {"", "ISO-8859-1//TRANSLIT", "../ISO-8859-1", "ISO 8859-1",
             "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"})
        EXPECT_EQ(
            Raised([&] { managed::Encoding::GetEncoding(Text(name)); }).rfind("System.ArgumentException: '", 0), 0u)
            << name;
    // A null name is reported as a null argument, separately from the unsupported names above.
    EXPECT_EQ(
        Raised([] { managed::Encoding::GetEncoding(nullptr); }), "System.ArgumentNullException: Value cannot be null.");
    EXPECT_EQ(Raised([&] { latin1->GetString(nullptr); }), "System.ArgumentNullException: Value cannot be null.");
}
