/*
 * Turns bytes in a named character set into managed strings. GetEncoding sorts names into two
 * kinds: spellings of UTF-8 lead to one shared object, while other names are probed by opening an
 * iconv decoder and then kept as text in a new object. GetString branches on the utf8 flag,
 * decoding directly for UTF-8 and otherwise opening a decoder again by the stored name, running it
 * over the whole array and closing it. An encoding object therefore holds no iconv handle between
 * calls.
 */
#include "Platform/ScriptingRuntime/ClassLibrary/Encoding.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Heap.h"
#include "Platform/ScriptingRuntime/Objects.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace managed
{
namespace
{
constexpr size_t kLongestCharsetName = 64;

// Letters are compared by ASCII range, so the answer does not depend on the C locale as isalnum
// would. The slash is not accepted, which keeps out iconv's option suffixes such as TRANSLIT that
// follow one.
bool IsPlainCharsetName(std::string_view name)
{
    if (name.empty() || name.size() > kLongestCharsetName)
        return false;
    for (char c : name)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
            || c == '_' || c == ':' || c == '+' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

bool IsUTF8Name(std::string_view name)
{
    std::string lowered(name);
    for (char& c : lowered)
        c = (c >= 'A' && c <= 'Z') ? char(c + 0x20) : c;
    return lowered == "utf-8" || lowered == "utf8";
}

iconv_t OpenDecoder(const std::string& name)
{
    // The byte order is named outright, so iconv writes no byte order mark and the output can be
    // read as char16_t on a little-endian machine.
    return iconv_open("UTF-16LE", name.c_str());
}

// Decodes through iconv; a byte the set rejects, or a sequence cut short at the end, is one U+FFFD.
std::u16string DecodeWithIconv(iconv_t decoder, const uint8_t* data, size_t size)
{
    std::u16string out;
    char16_t buffer[1024];
    char* in = const_cast<char*>(reinterpret_cast<const char*>(data));
    size_t left = size;
    while (left > 0)
    {
        char* to = reinterpret_cast<char*>(buffer);
        size_t room = sizeof(buffer);
        // iconv advances in and to and lowers left and room. A full buffer (E2BIG) is no failure:
        // what was written is appended and the loop goes on with the remaining input. With room
        // down to 2040 of 2048 bytes, 8 bytes or 4 units are appended.
        const size_t result = iconv(decoder, &in, &left, &to, &room);
        out.append(buffer, (sizeof(buffer) - room) / sizeof(char16_t));
        if (result == size_t(-1) && (errno == EILSEQ || errno == EINVAL))
        {
            out += u'\xFFFD';
            ++in;
            --left;
            // Returns to the initial shift state, so that what follows the dropped byte is not
            // read in a mode left from before it.
            iconv(decoder, nullptr, nullptr, nullptr, nullptr);
        }
        else if (result == size_t(-1) && errno != E2BIG)
        {
            break;
        }
    }
    // Any state the set still holds (a pending shift) is flushed.
    char* to = reinterpret_cast<char*>(buffer);
    size_t room = sizeof(buffer);
    iconv(decoder, nullptr, nullptr, &to, &room);
    out.append(buffer, (sizeof(buffer) - room) / sizeof(char16_t));
    return out;
}

Encoding* NewEncoding(String* name, bool utf8)
{
    auto* encoding = static_cast<Encoding*>(NewObject(ClassOf<Encoding>()));
    if (encoding == nullptr)
        RaiseOutOfMemory();
    encoding->name = name;
    encoding->utf8 = utf8;
    return encoding;
}
} // namespace

Encoding* Encoding::get_UTF8()
{
    // In uncollectable memory, as the name it holds: referenced from this static only.
    static Encoding* utf8 = []
    {
        auto* encoding = static_cast<Encoding*>(Heap::AllocateRoot(sizeof(Encoding)));
        std::memset(static_cast<void*>(encoding), 0, sizeof(Encoding));
        encoding->klass = ClassOf<Encoding>();
        const char16_t utf8Name[] = u"utf-8";
        // sizeof counts the terminator too: 6 units or 12 bytes, while the length set below is 5.
        const size_t size = String::kCharsOffset + sizeof(utf8Name);
        auto* text = static_cast<String*>(Heap::AllocateRoot(size));
        std::memset(static_cast<void*>(text), 0, size);
        text->klass = ClassOf<String>();
        text->length = 5;
        std::memcpy(text->GetChars(), utf8Name, sizeof(utf8Name));
        encoding->name = text;
        encoding->utf8 = true;
        return encoding;
    }();
    return utf8;
}

Encoding* Encoding::GetEncoding(String* name)
{
    if (name == nullptr)
        RaiseArgumentNull("name");
    const std::string text = name->ToUTF8();
    if (IsUTF8Name(text))
        return get_UTF8();
    iconv_t decoder = IsPlainCharsetName(text) ? OpenDecoder(text) : iconv_t(-1);
    // A name refused by the check takes the same error path as one iconv does not know.
    if (decoder == iconv_t(-1))
        RaiseArgument(("'" + text + kUnsupportedNameSuffix).c_str());
    // Opened just to learn whether the name is known, and closed before NewEncoding, which may
    // raise.
    iconv_close(decoder);
    return NewEncoding(name, false);
}

String* Encoding::GetString(ArrayOf<uint8_t>* bytes) const
{
    if (bytes == nullptr)
        RaiseArgumentNull("bytes");
    String* text = nullptr;
    if (utf8)
    {
        text = String::NewFromUTF8(reinterpret_cast<const char*>(bytes->Data()), bytes->GetLength());
    }
    else
    {
        // The name was known when this encoding was made; iconv keeps no state between calls.
        iconv_t decoder = OpenDecoder(name->ToUTF8());
        if (decoder == iconv_t(-1))
            RaiseArgument(("'" + name->ToUTF8() + kUnsupportedNameSuffix).c_str());
        const std::u16string units = DecodeWithIconv(decoder, bytes->Data(), bytes->GetLength());
        iconv_close(decoder);
        text = String::New(units);
    }
    if (text == nullptr)
        RaiseOutOfMemory();
    return text;
}

RADIR_MANAGED_CLASS(Encoding, Object, "System.Text", "Encoding")
{
    builder.Serializable();
    builder.AddField("encodingName", &Encoding::name).Private();
    builder.AddField("isUTF8", &Encoding::utf8).Private();
    RADIR_METHOD(get_UTF8);
    RADIR_METHOD(GetEncoding);
    RADIR_METHOD(get_WebName);
    RADIR_METHOD(GetString);
}
} // namespace managed
