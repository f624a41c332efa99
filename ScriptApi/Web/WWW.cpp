#include "ScriptApi/Web/WWW.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Collections.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringComparer.h"
#include "Platform/ScriptingRuntime/ClassLibrary/StringReader.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "ScriptApi/Core/RadirException.h"
#include "ScriptApi/Logging/ScriptLog.h"
#include "ScriptApi/Logging/StackTraceUtility.h"

#include <string>
#include <string_view>

namespace RadirEngine
{
namespace
{
managed::String* NewText(std::u16string_view text)
{
    managed::String* string = managed::String::New(text);
    if (string == nullptr)
        managed::RaiseOutOfMemory();
    return string;
}

managed::String* NewText(const char* text)
{
    managed::String* string = managed::String::NewFromUTF8(text);
    if (string == nullptr)
        managed::RaiseOutOfMemory();
    return string;
}

// The text form of a header key or value; the text form of null is a null-reference exception.
managed::String* TextFormOf(managed::String* text)
{
    if (text == nullptr)
        managed::RaiseNullReference();
    return text;
}

bool IsWhiteSpace(char16_t unit)
{
    return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x85 || unit == 0xA0 || unit == 0x1680
        || (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F
        || unit == 0x3000;
}

bool IsQuote(char16_t unit)
{
    return unit == u'\'' || unit == u'"';
}

template<class F> std::u16string_view Trim(std::u16string_view text, F&& trimmed)
{
    while (!text.empty() && trimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && trimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u16string_view TrimName(std::u16string_view text)
{
    return Trim(Trim(Trim(text, IsWhiteSpace), IsQuote), IsWhiteSpace);
}

// The charset name of a content type: after the marker's '=', trimmed of white space and quotes,
// up to a ';'. The trim runs again after the cut, or `'name'; x=y` would keep its closing quote.
bool CharsetName(std::u16string_view contentType, std::u16string_view& name)
{
    const std::u16string_view marker = WWW::kCharsetMarker;
    size_t at = std::u16string_view::npos;
    for (size_t i = 0; i + marker.size() <= contentType.size() && at == std::u16string_view::npos; ++i)
    {
        size_t k = 0;
        while (k < marker.size() && managed::utf::ToUpper(contentType[i + k]) == managed::utf::ToUpper(marker[k]))
            ++k;
        if (k == marker.size())
            at = i;
    }
    if (at == std::u16string_view::npos)
        return false;
    const size_t equals = contentType.find(u'=', at);
    if (equals == std::u16string_view::npos)
        return false;
    name = TrimName(contentType.substr(equals + 1));
    if (const size_t semicolon = name.find(u';'); semicolon != std::u16string_view::npos)
        name = TrimName(name.substr(0, semicolon));
    return true;
}

// The base class's finalizer, called non-virtually as a managed base call is; System.Object has
// none to run.
void RunBaseFinalizer(WWW* request)
{
    if (const managed::Method* finalizer = managed::ClassOf<WWW>()->GetParent()->GetFinalizer())
        finalizer->InvokeRaising(request, nullptr);
}
} // namespace

WWW* WWW::New(managed::String* url, managed::ArrayOf<uint8_t>* postData, HeaderDictionary* headers)
{
    auto* request = static_cast<WWW*>(managed::NewObject(managed::ClassOf<WWW>()));
    if (request == nullptr)
        managed::RaiseOutOfMemory();
    request->Construct(url, postData, headers);
    return request;
}

void WWW::Construct(managed::String* url, managed::ArrayOf<uint8_t>* postData, HeaderDictionary* headers)
{
    InitWWW(url, postData, FlattenHeaders(headers));
}

managed::ArrayOf<managed::String*>* WWW::FlattenHeaders(HeaderDictionary* headers)
{
    if (headers == nullptr)
        return nullptr;
    auto* flat = managed::ArrayOf<managed::String*>::New(int64_t(headers->get_Count()) * 2);
    uint32_t at = 0;
    headers->ForEach(
        [&](managed::String* name, managed::String* value)
        {
            flat->Data()[at++] = TextFormOf(name);
            flat->Data()[at++] = TextFormOf(value);
        });
    return flat;
}

WWW::HeaderDictionary* WWW::ParseHeaders(managed::String* block)
{
    if (block == nullptr)
        managed::RaiseArgument(kNullHeaderBlockMessage);
    HeaderDictionary* headers = HeaderDictionary::New(managed::StringComparer::get_OrdinalIgnoreCase());
    managed::StringReader* reader = managed::StringReader::New(block);
    const std::u16string separator(
        kExceptionSeparator, kExceptionSeparator + std::char_traits<char>::length(kExceptionSeparator));
    bool first = true;
    while (managed::String* line = reader->ReadLine())
    {
        if (first && line->StartsWith(kStatusLinePrefix))
        {
            first = false;
            headers->set_Item(NewText(kStatusKey), line);
            continue;
        }
        first = false;
        const std::u16string_view text = line->View();
        const size_t at = text.find(separator);
        if (at == std::u16string_view::npos)
            continue;
        managed::String* name = NewText(text.substr(0, at))->ToUpper();
        if (name == nullptr)
            managed::RaiseOutOfMemory();
        headers->set_Item(name, NewText(text.substr(at + separator.size())));
    }
    return headers;
}

void WWW::InitWWW(
    managed::String* url, managed::ArrayOf<uint8_t>* postData, managed::ArrayOf<managed::String*>* headers)
{
    RADIR_INTERNAL_CALL(
        void (*)(WWW*, managed::String*, managed::ArrayOf<uint8_t>*, managed::ArrayOf<managed::String*>*),
        "RadirEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])")
    (this, url, postData, headers);
}

void WWW::DestroyWWW(bool cancel)
{
    RADIR_INTERNAL_CALL(void (*)(WWW*, bool), "RadirEngine.WWW::DestroyWWW(System.Boolean)")(this, cancel);
}

void WWW::Finalize()
{
    try
    {
        DestroyWWW(false);
    }
    catch (const managed::ThrownException&)
    {
        RunBaseFinalizer(this);
        throw;
    }
    RunBaseFinalizer(this);
}

bool WWW::get_isDone()
{
    return RADIR_INTERNAL_CALL(bool (*)(WWW*), "RadirEngine.WWW::get_isDone()")(this);
}

managed::String* WWW::get_error()
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(WWW*), "RadirEngine.WWW::get_error()")(this);
}

managed::ArrayOf<uint8_t>* WWW::get_bytes()
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<uint8_t> * (*)(WWW*), "RadirEngine.WWW::get_bytes()")(this);
}

managed::String* WWW::ResponseHeaderText()
{
    return RADIR_INTERNAL_CALL(managed::String * (*)(WWW*), "RadirEngine.WWW::get_responseHeadersString()")(this);
}

WWW::HeaderDictionary* WWW::ResponseHeaders()
{
    if (!get_isDone())
        managed::Raise(managed::ClassOf<RadirException>(), kHeadersNotDoneMessage);
    return ParseHeaders(ResponseHeaderText());
}

managed::String* WWW::get_text()
{
    if (!get_isDone())
        managed::Raise(managed::ClassOf<RadirException>(), kTextNotDoneMessage);
    managed::ArrayOf<uint8_t>* body = get_bytes();
    if (body == nullptr)
        return nullptr;
    return TextEncoding()->GetString(body);
}

managed::Encoding* WWW::TextEncoding()
{
    managed::String* contentType = nullptr;
    std::u16string_view name;
    if (!ResponseHeaders()->TryGetValue(NewText(kContentTypeKey), contentType) || contentType == nullptr
        || !CharsetName(contentType->View(), name))
        return managed::Encoding::get_UTF8();
    managed::String* nameText = NewText(name);
    try
    {
        return managed::Encoding::GetEncoding(nameText);
    }
    catch (const managed::ThrownException&)
    {
        const std::string message = kUnknownEncodingPrefix + nameText->ToUTF8() + kUnknownEncodingSuffix;
        ScriptLog::Info(NewText(message.c_str()));
        return managed::Encoding::get_UTF8();
    }
}

RADIR_MANAGED_CLASS(WWW, managed::Object, "RadirEngine", "WWW")
{
    builder.AddInterface<managed::IDisposable>();
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_CONSTRUCTOR(Construct);
    RADIR_METHOD(FlattenHeaders).Private();
    RADIR_METHOD(ParseHeaders).Private();
    RADIR_METHOD(InitWWW).Private();
    RADIR_METHOD(DestroyWWW).Private();
    RADIR_METHOD(get_isDone);
    RADIR_METHOD(get_error);
    RADIR_METHOD(get_bytes);
    RADIR_METHOD_AS("get_responseHeadersString", &WWW::ResponseHeaderText);
    RADIR_METHOD_AS("get_responseHeaders", &WWW::ResponseHeaders);
    RADIR_METHOD(get_text);
    RADIR_METHOD(TextEncoding).Private();
    RADIR_METHOD(Dispose);
    RADIR_METHOD(Finalize).Override().Family();
}
} // namespace RadirEngine
