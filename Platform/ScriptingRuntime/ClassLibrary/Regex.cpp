#include "Platform/ScriptingRuntime/ClassLibrary/Regex.h"

#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/System/UnicodeText.h"

// libstdc++'s regex compiler trips g++ 12's maybe-uninitialized check in its own std::function
// members; the warning is about the library's code, not ours.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#include <string>

namespace managed
{
namespace
{
// UTF-16 to code points; a lone surrogate stays as it is.
std::wstring CodePoints(std::u16string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();)
        out.push_back(static_cast<wchar_t>(unicode::DecodeUTF16(text, at)));
    return out;
}

std::u16string Utf16(const std::wstring& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        unicode::AppendUTF16(out, static_cast<char32_t>(c));
    return out;
}
} // namespace

String* Regex::Replace(String* input, const char* pattern, String* replacement)
{
    if (input == nullptr)
        RaiseArgumentNull("input");
    std::wregex expression;
    try
    {
        const std::string narrow(pattern);
        expression = std::wregex(std::wstring(narrow.begin(), narrow.end()));
    }
    catch (const std::regex_error&)
    {
        RaiseArgument("The regular expression pattern does not compile.");
    }
    const std::wstring with = replacement != nullptr ? CodePoints(replacement->View()) : std::wstring();
    // The replacement is literal text: escape the format's dollar signs.
    std::wstring format;
    for (wchar_t c : with)
    {
        format.push_back(c);
        if (c == L'$')
            format.push_back(L'$');
    }
    const std::wstring replaced = std::regex_replace(CodePoints(input->View()), expression, format);
    return String::New(Utf16(replaced));
}
} // namespace managed
#pragma GCC diagnostic pop
