/*
 * Expands composite format strings for script code. The managed-string overload of Format converts
 * its text to UTF-8 and calls the other one, which copies literal text, cuts out each item and
 * gives the chosen argument to FormatArgument. That function picks a number formatter by the kind
 * of the argument's class, or falls back on the class's ToString. The output is gathered as UTF-8
 * and becomes a managed string only at the end.
 */
#include "ScriptApi/Binding/ScriptText.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/MetadataFlags.h"

#include <cinttypes>
#include <cstdio>
#include <string>

namespace RadirEngine
{
namespace
{
std::string FormatFloatingPoint(double value, const std::string& format)
{
    char text[64];
    if (!format.empty() && (format[0] == 'F' || format[0] == 'f'))
    {
        // A bare "F" means two digits: 1.5 gives "1.50" with "F" and "1.500" with "F3".
        const int digits = format.size() > 1 ? std::atoi(format.c_str() + 1) : 2;
        std::snprintf(text, sizeof(text), "%.*f", digits, value);
    }
    else
    {
        // Seven significant digits hide the noise of widening a float to double, so 0.1f prints as
        // "0.1".
        std::snprintf(text, sizeof(text), "%.7g", value);
    }
    return text;
}

std::string FormatInteger(int64_t value, const std::string& format)
{
    char text[64];
    if (!format.empty() && (format[0] == 'X' || format[0] == 'x'))
    {
        // The digits are a minimum width filled with zeros: 255 gives "00FF" with "X4" and "ff"
        // with "x".
        const int digits = format.size() > 1 ? std::atoi(format.c_str() + 1) : 1;
        std::snprintf(text, sizeof(text), format[0] == 'X' ? "%0*" PRIX64 : "%0*" PRIx64, digits, uint64_t(value));
    }
    else
    {
        std::snprintf(text, sizeof(text), "%" PRId64, value);
    }
    return text;
}

std::string FormatArgument(managed::Object* argument, const std::string& format)
{
    // A null argument adds no text and is not an error.
    if (argument == nullptr)
        return std::string();
    managed::Class* klass = argument->GetClass();
    const void* value = managed::Unbox(argument);
    switch (klass->GetKind())
    {
    case managed::TypeKind::R4: return FormatFloatingPoint(*static_cast<const float*>(value), format);
    case managed::TypeKind::R8: return FormatFloatingPoint(*static_cast<const double*>(value), format);
    case managed::TypeKind::U1: return FormatInteger(*static_cast<const uint8_t*>(value), format);
    case managed::TypeKind::I4: return FormatInteger(*static_cast<const int32_t*>(value), format);
    case managed::TypeKind::String: return static_cast<managed::String*>(argument)->ToUTF8();
    default: break;
    }
    const managed::Method* toString = klass->FindMethod("ToString", 0, 0);
    if (toString == nullptr)
        return klass->GetFullName();
    // A value type's method works on the value inside the box, while a reference type's method
    // takes the object itself.
    void* target = klass->IsValueType() ? managed::Unbox(argument) : static_cast<void*>(argument);
    auto* text = static_cast<managed::String*>(toString->InvokeRaising(target, nullptr));
    return text != nullptr ? text->ToUTF8() : std::string();
}
} // namespace

managed::String* ScriptText::Format(const char* format, managed::ArrayOf<managed::Object*>* arguments)
{
    if (format == nullptr)
        managed::RaiseArgumentNull("format");
    std::string text;
    for (const char* c = format; *c != '\0'; ++c)
    {
        // Doubled braces must be tested before single ones, or "{{" would be taken for the start
        // of an item. "{{0}}" comes out as "{0}".
        if ((c[0] == '{' && c[1] == '{') || (c[0] == '}' && c[1] == '}'))
        {
            // Steps onto the second brace of the pair; the loop's own increment then passes it.
            text += *c++;
            continue;
        }
        if (*c != '{')
        {
            text += *c;
            continue;
        }
        const char* end = c + 1;
        while (*end != '\0' && *end != '}')
            ++end;
        if (*end != '}')
            managed::RaiseArgument("Input string was not in a correct format.");
        // For "{1:F2}" the item is "1:F2", the index is 1 and the format is "F2". Without a colon
        // the whole item is the index and the format stays empty.
        const std::string item(c + 1, end);
        const size_t colon = item.find(':');
        const int index = std::atoi(item.substr(0, colon).c_str());
        // A missing argument array counts as an empty one, so any index fails.
        if (arguments == nullptr || index < 0 || uint32_t(index) >= arguments->GetLength())
            managed::RaiseArgument("Index (zero based) must be greater than or equal to zero and less than the size of "
                                   "the argument list.");
        text += FormatArgument(arguments->Data()[index], colon == std::string::npos ? "" : item.substr(colon + 1));
        // Left on the closing brace, which the loop increment skips.
        c = end;
    }
    return managed::String::NewFromUTF8(text);
}

managed::String* ScriptText::Format(managed::String* format, managed::ArrayOf<managed::Object*>* arguments)
{
    if (format == nullptr)
        managed::RaiseArgumentNull("format");
    return Format(format->ToUTF8().c_str(), arguments);
}

RADIR_MANAGED_CLASS(ScriptText, managed::Object, "RadirEngine", "ScriptText")
{
    // Abstract and sealed together are how metadata marks a static class. Only the managed-string
    // overload is registered; the other serves C++ callers.
    builder.Abstract().Sealed();
    RADIR_METHOD_AS("Format",
        static_cast<managed::String* (*)(managed::String*, managed::ArrayOf<managed::Object*>*)>(&ScriptText::Format));
}
} // namespace RadirEngine
