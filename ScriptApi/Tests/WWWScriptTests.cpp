/*
 * Checks the script-side WWW class without a network by putting a StubWWW behind the script
 * object's m_Ptr. A test sets the stub's header block, body and done flag, then reads them back
 * through the script getters. FlattenHeaders and ParseHeaders are called directly on dictionaries
 * and text. Managed exceptions become strings, so one comparison covers both the type and the
 * message.
 */
#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/Serialization/Tests/StubWWW.h"
#include "ScriptApi/Tests/BindingTestSupport.h"
#include "ScriptApi/Tests/ScriptApiTestEnvironment.h"
#include "ScriptApi/Web/WWW.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
using ScriptWWW = RadirEngine::WWW;

managed::String* Text(const std::string& utf8)
{
    return managed::String::NewFromUTF8(utf8);
}

// Every entry as stored: the key as it was put in, so upper-casing shows.
std::map<std::string, std::string> Entries(ScriptWWW::HeaderDictionary* headers)
{
    // The map is sorted by name, so comparisons built on it do not depend on the dictionary's
    // enumeration order.
    std::map<std::string, std::string> entries;
    headers->ForEach([&](managed::String* name, managed::String* value) { entries[name->ToUTF8()] = value->ToUTF8(); });
    return entries;
}

// Joins the two parts of the caught exception, for example "System.ArgumentException: " followed
// by its message, so a wrong type and a wrong text both fail the same comparison.
template<class F> std::string Raised(F&& call)
{
    const ScriptApiTests::RaisedException raised = ScriptApiTests::CatchManaged(call);
    return raised.className + ": " + raised.message;
}

// A script request over a stub whose completion, body and header block the test sets.
class WWWScript : public BindingTests::BindingTest
{
protected:
    void SetUp() override
    {
        BindingTest::SetUp();
        m_Request = new StubWWW;
        m_Script = ScriptApiTests::Unbound<ScriptWWW>();
        // The global ::WWW is the native request, not the script class behind ScriptWWW. From here
        // the script object holds the stub's first and only reference.
        m_Script->m_Ptr = static_cast<::WWW*>(m_Request);
    }

    void TearDown() override
    {
        // Dispose and Finalize both clear m_Ptr, so a test that has already ended the request
        // leaves nothing to drop here.
        if (m_Script->m_Ptr != nullptr)
            m_Script->Dispose();
        BindingTest::TearDown();
    }

    // Puts the stub in the state of a completed request. It may be called again within a test: the
    // next get_text decodes the new body with the new headers.
    void Finish(const std::string& headers, const std::string& body)
    {
        m_Request->responseHeaders = headers;
        m_Request->bytes = body;
        m_Request->done = true;
    }

    // The fixture takes no reference of its own. A test that reads the stub after disposing the
    // script object must call AddRef first.
    StubWWW* m_Request = nullptr;
    ScriptWWW* m_Script = nullptr;
};
} // namespace

TEST_F(WWWScript, FlattenHeadersPairsNamesAndValuesInEnumerationOrder)
{
    // A null dictionary gives a null array, while an empty one gives an array of length zero.
    EXPECT_EQ(ScriptWWW::FlattenHeaders(nullptr), nullptr);
    ScriptWWW::HeaderDictionary* headers = ScriptWWW::HeaderDictionary::New();
    EXPECT_EQ(ScriptWWW::FlattenHeaders(headers)->GetLength(), 0u);
    // The names go in against alphabetical order, so output sorted by name would fail. Two entries
    // give four elements: the name of entry i at 2 * i and its value at 2 * i + 1.
    headers->set_Item(Text("X-B"), Text("2"));
    headers->set_Item(Text("X-A"), Text("1"));
    managed::ArrayOf<managed::String*>* flat = ScriptWWW::FlattenHeaders(headers);
    ASSERT_EQ(flat->GetLength(), 4u);
    EXPECT_EQ(flat->Data()[0]->ToUTF8(), "X-B");
    EXPECT_EQ(flat->Data()[1]->ToUTF8(), "2");
    EXPECT_EQ(flat->Data()[2]->ToUTF8(), "X-A");
    EXPECT_EQ(flat->Data()[3]->ToUTF8(), "1");
}

TEST_F(WWWScript, ParseHeadersKeepsTheStatusLineAndOneUpperCasedNamePerHeader)
{
    struct Case
    {
        const char* block;
        std::map<std::string, std::string> entries;
    };
    // Used below to show by its length that a long value arrives uncut.
    const std::string longValue(200000, 'v');
    const Case cases[] = {
        // A first status line is kept whole and gives no pair; case-blind names, the later wins.
        {"HTTP/1.1 200 OK\r\ncontent-type: a\r\nContent-Type: b\r\n",
            {{"STATUS", "HTTP/1.1 200 OK"}, {"CONTENT-TYPE", "b"}}},
        // The transport's own block names its status as a header: the same key.
        {"CONTENT-LENGTH: 3\r\nStatus: HTTP/1.1 404 not found\r\n",
            {{"STATUS", "HTTP/1.1 404 not found"}, {"CONTENT-LENGTH", "3"}}},
        // Only the first line can be a status line; a later one has no separator and is skipped.
        {"x-a: 1\r\nHTTP/1.1 200 OK\r\n", {{"X-A", "1"}}},
        // Lines without ": " are skipped; a value may be empty or hold the separator again.
        {"HTTP/1.0 500 E\r\nNoSeparator\r\nX:y\r\nX-Empty: \r\nX-Twice: a: b\r\n",
            {{"STATUS", "HTTP/1.0 500 E"}, {"X-EMPTY", ""}, {"X-TWICE", "a: b"}}},
        // Empty lines, bare returns and bare line feeds end lines too.
        {"\r\n\r\nA: 1\rB: 2\nC: 3\r\r\n", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        {"", {}},
        {": no name\r\n", {{"", "no name"}}},
        {"é-x: 1\r\n", {{"É-X", "1"}}},
    };
    // The block is printed with a failure, since the loop gives no other sign of which case it
    // was.
    for (const Case& test : cases)
        EXPECT_EQ(Entries(ScriptWWW::ParseHeaders(Text(test.block))), test.entries) << test.block;

    // The last header has no line ending, so the end of the block must end a line as well.
    ScriptWWW::HeaderDictionary* parsed
        = ScriptWWW::ParseHeaders(Text("Content-Type: text/plain\r\nX-Long: " + longValue));
    // The stored names are upper-cased, yet a lower-case name finds them: lookups in the parsed
    // dictionary ignore case.
    EXPECT_EQ(parsed->get_Item(Text("content-type"))->ToUTF8(), "text/plain");
    EXPECT_EQ(parsed->get_Item(Text("x-long"))->GetLength(), int32_t(longValue.size()));
    // Null raises, unlike the empty block above, which gives an empty dictionary.
    EXPECT_EQ(Raised([] { ScriptWWW::ParseHeaders(nullptr); }),
        std::string("System.ArgumentException: ") + ScriptWWW::kNullHeaderBlockMessage);
}

TEST_F(WWWScript, TextDecodesWithTheCharsetTheContentTypeNames)
{
    struct Case
    {
        const char* headers;
        const char* body;
        const char* text;
    };
    // The expected texts are UTF-8. Byte E9 is é in ISO-8859-1 and becomes C3 A9; byte 80 is the
    // euro sign in windows-1252 and becomes E2 82 AC. In the last case FF can't occur in UTF-8 and
    // turns into the replacement character, EF BF BD.
    const Case cases[] = {
        // Quoted names followed by a parameter give the bare name (either quote).
        {"Content-Type: text/plain; charset='iso-8859-1'; x=y\r\n", "caf\xE9", "caf\xC3\xA9"},
        {"Content-Type: text/plain; charset=\"iso-8859-1\"; x=y\r\n", "caf\xE9", "caf\xC3\xA9"},
        {"content-type: text/plain;CHARSET = ISO-8859-1 \r\n", "\xE9", "\xC3\xA9"},
        {"Content-Type: text/plain; charset=windows-1252\r\n", "\x80", "\xE2\x82\xAC"},
        // No marker, a marker without '=', no content type: UTF-8.
        {"Content-Type: text/plain\r\n", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"Content-Type: text/plain; charset\r\n", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"X-Other: 1\r\n", "caf\xC3\xA9", "caf\xC3\xA9"},
        {"Content-Type: text/plain; charset=utf-8\r\n", "\xC3\xA9\xFF", "\xC3\xA9\xEF\xBF\xBD"},
    };
    for (const Case& test : cases)
    {
        Finish(test.headers, test.body);
        EXPECT_EQ(m_Script->get_text()->ToUTF8(), test.text) << test.headers;
    }
}

TEST_F(WWWScript, AnUnknownCharsetIsLoggedOnceAndDecodedAsUTF8)
{
    BindingTests::LogEntries log;
    Finish("Content-Type: text/html; charset=\"no-such-set\"\r\n", "caf\xC3\xA9");
    EXPECT_EQ(m_Script->get_text()->ToUTF8(), "caf\xC3\xA9");
    // The message carries the bare charset name, without the quotes the header put around it.
    const std::string expected
        = std::string(ScriptWWW::kUnknownEncodingPrefix) + "no-such-set" + ScriptWWW::kUnknownEncodingSuffix;
    // Counts the matches instead of stopping at the first, so a warning logged twice fails too.
    int seen = 0;
    for (const BindingTests::LogEntries::Entry& entry : BindingTests::LogEntries::Entries())
        seen += entry.message.find(expected) != std::string::npos ? 1 : 0;
    EXPECT_EQ(seen, 1);
}

TEST_F(WWWScript, HeadersAndTextWaitForCompletionAndBytesAreANewArrayPerRead)
{
    // Sets the fields without Finish, so done stays false and both getters must raise.
    m_Request->responseHeaders = "Content-Type: text/plain\r\n";
    m_Request->bytes = "ab";
    EXPECT_EQ(Raised([&] { m_Script->ResponseHeaders(); }),
        std::string("RadirEngine.RadirException: ") + ScriptWWW::kHeadersNotDoneMessage);
    EXPECT_EQ(Raised([&] { m_Script->get_text(); }),
        std::string("RadirEngine.RadirException: ") + ScriptWWW::kTextNotDoneMessage);
    m_Request->done = true;
    EXPECT_EQ(
        Entries(m_Script->ResponseHeaders()), (std::map<std::string, std::string> {{"CONTENT-TYPE", "text/plain"}}));
    // Overwriting the returned array must not reach the request: the text read afterwards is still
    // "ab", not "zb".
    managed::ArrayOf<uint8_t>* first = m_Script->get_bytes();
    first->Data()[0] = 'z';
    EXPECT_NE(m_Script->get_bytes(), first);
    EXPECT_EQ(m_Script->get_text()->ToUTF8(), "ab");
    // Bytes only an asset bundle may read: no text.
    m_Request->type = 2;
    EXPECT_EQ(m_Script->get_text(), nullptr);
}

TEST_F(WWWScript, DisposeStopsTheRequestAndTheFinalizerOnlyReleasesIt)
{
    // This extra reference keeps the stub alive, so its counters can be read once the script
    // object has let go. The count goes from 1 to 2 here and back to 1 on Dispose.
    m_Request->AddRef();
    m_Script->Dispose();
    EXPECT_EQ(m_Request->cancels, 1);
    EXPECT_EQ(m_Request->GetRefCount(), 1);
    EXPECT_EQ(m_Script->m_Ptr, nullptr);
    // With m_Ptr cleared, a getter raises a managed exception instead of reaching for the native
    // request.
    EXPECT_EQ(
        Raised([&] { m_Script->get_isDone(); }), "System.NullReferenceException: WWW class has already been disposed.");
    EXPECT_EQ(
        Raised([&] { m_Script->get_text(); }), "System.NullReferenceException: WWW class has already been disposed.");

    // Attaches the same stub again, and the AddRef gives the script object a reference to drop.
    // The cancel count must stay at the 1 that Dispose left, since Finalize releases without
    // cancelling.
    m_Script->m_Ptr = static_cast<::WWW*>(m_Request);
    m_Request->AddRef();
    m_Script->Finalize();
    EXPECT_EQ(m_Request->cancels, 1);
    EXPECT_EQ(m_Request->GetRefCount(), 1);
    EXPECT_EQ(m_Script->m_Ptr, nullptr);
    // Drops the test's own reference. m_Ptr is null by now, so TearDown does not touch the stub.
    m_Request->Release();
}

TEST_F(WWWScript, TheClassIsDisposable)
{
    // A C# using statement relies on this interface to dispose the request at the end of its
    // block.
    EXPECT_TRUE(managed::ClassOf<ScriptWWW>()->Implements(managed::ClassOf<managed::IDisposable>()));
}
