#pragma once

#include "Platform/ScriptingRuntime/ClassLibrary/DateTime.h"
#include "Platform/ScriptingRuntime/String.h"

#include <cstdint>
#include <string>

namespace RadirEngine::SocialPlatforms
{
// Builds the text forms of the social data classes: values in the class library's default text
// conversion ("True"/"False", shortest round-trip numbers, "MM/dd/yyyy HH:mm:ss" dates, "" for
// null), joined by one separator or each preceded by its own label.
class SocialText
{
public:
    explicit SocialText(const char* separator = "")
        : m_Separator(separator)
    {
    }
    SocialText& Label(const char* label);
    SocialText& Add(managed::String* value);
    SocialText& Add(bool value);
    SocialText& Add(int32_t value);
    SocialText& Add(uint32_t value);
    SocialText& Add(int64_t value);
    SocialText& Add(double value);
    SocialText& Add(managed::DateTime value);
    managed::String* Finish() const { return managed::String::NewFromUTF8(m_Text); }

private:
    SocialText& Append(const std::string& value);

    const char* m_Separator;
    std::string m_Text;
    bool m_First = true;
};
} // namespace RadirEngine::SocialPlatforms
