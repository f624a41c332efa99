#include "Platform/AppKit/PreferenceStore.h"

#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/AppKit/PreferenceObjectText.h"
#include "Platform/System/PrivateFiles.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

// File format: the line "RadirPreferences 1", then one line per value: its type code, a space,
// the key, '=', the value (numbers in decimal, doubles with every digit they need). Backslash,
// line feed, carriage return and '=' in keys and texts are written as "\\", "\n", "\r", "\=".
// Data, arrays and dictionaries are texts in the form of PreferenceObjectText.h, escaped the same
// way. Anything else is a damaged file.
namespace
{
constexpr const char* kPreferencesHeader = "RadirPreferences 1";

std::mutex gStoreMutex;
std::string gLoadedFrom;
bool gLoaded = false;
bool gChanged = false;
// The last write of the file failed; cleared by the next one that succeeds.
bool gLastWriteFailed = false;
bool gWritesFailForTesting = false;
std::map<std::string, PreferenceValue> gValues;
// The file read did not parse whole: it is set aside before anything overwrites it.
bool gFileDamaged = false;

std::string PreferencesPath(const std::string& folder)
{
    return folder.empty() ? folder : folder + "/Preferences.txt";
}

std::string DamagedPath(const std::string& path)
{
    return path + ".damaged";
}

bool IsIntegerTypeCode(char type)
{
    return type != '\0' && std::string_view("cCiIsSlLqQB").find(type) != std::string_view::npos;
}

bool IsObjectTypeCode(char type)
{
    return type == '<' || type == '[' || type == '{';
}

char ObjectTypeCode(const PlatformValue::Ref& value)
{
    if (value == nullptr)
        return '\0';
    switch (value->kind)
    {
    case PlatformValue::Kind::kData:
        return '<';
    case PlatformValue::Kind::kArray:
        return '[';
    case PlatformValue::Kind::kDictionary:
        return '{';
    default:
        return '\0';
    }
}

void AppendEscaped(std::string& out, const std::string& text)
{
    for (char c : text)
    {
        switch (c)
        {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '=':
            out += "\\=";
            break;
        default:
            out += c;
            break;
        }
    }
}

// Reads escaped text up to an unescaped '=' (or the end when `untilSeparator` is false); false
// on a dangling escape or a missing separator.
bool ReadEscaped(const std::string& line, size_t& at, bool untilSeparator, std::string& out)
{
    while (at < line.size())
    {
        char c = line[at++];
        if (c == '=' && untilSeparator)
            return true;
        if (c == '\\')
        {
            if (at >= line.size())
                return false;
            c = line[at++];
            if (c == 'n')
                c = '\n';
            else if (c == 'r')
                c = '\r';
            else if (c != '\\' && c != '=')
                return false;
        }
        out += c;
    }
    return !untilSeparator;
}

bool ParsePreferenceLine(const std::string& line, std::map<std::string, PreferenceValue>& values)
{
    if (line.size() < 3 || line[1] != ' ')
        return false;
    PreferenceValue value;
    value.type = line[0];
    size_t at = 2;
    std::string key;
    std::string text;
    if (!ReadEscaped(line, at, true, key) || !ReadEscaped(line, at, false, text))
        return false;
    char* end = nullptr;
    errno = 0;
    if (value.type == '@')
        value.text = text;
    else if (IsObjectTypeCode(value.type))
    {
        value.object = ParsePreferenceObject(text);
        if (ObjectTypeCode(value.object) != value.type)
            return false;
    }
    else if (value.type == 'f' || value.type == 'd')
        value.real = std::strtod(text.c_str(), &end);
    else if (IsIntegerTypeCode(value.type))
        value.integer = std::strtoll(text.c_str(), &end, 10);
    else
        return false;
    if (value.type != '@' && !IsObjectTypeCode(value.type)
        && (text.empty() || errno != 0 || end != text.c_str() + text.size()))
        return false;
    values[key] = value;
    return true;
}

} // namespace

bool ParsePreferenceFile(const std::string& contents, std::map<std::string, PreferenceValue>& values)
{
    // A damaged line costs only its own value: the lines around it still read.
    bool whole = true;
    size_t at = 0;
    bool first = true;
    while (at < contents.size())
    {
        size_t end = contents.find('\n', at);
        if (end == std::string::npos)
            return false; // every line ends with a line feed: a cut line may hold a cut value
        const std::string line = contents.substr(at, end - at);
        at = end + 1;
        if (first)
        {
            whole = line == kPreferencesHeader;
            first = false;
        }
        else if (!ParsePreferenceLine(line, values))
            whole = false;
    }
    return whole;
}

std::string FormatPreferenceFile(const std::map<std::string, PreferenceValue>& values)
{
    // Appended rather than concatenated: GCC 12 at -O2 warns of the concatenation's copy into a
    // short string (-Warray-bounds), which cannot go out of bounds.
    std::string text = kPreferencesHeader;
    text += '\n';
    char number[64];
    for (const auto& [key, value] : values)
    {
        text += value.type;
        text += ' ';
        AppendEscaped(text, key);
        text += '=';
        std::string objectText;
        if (value.type == '@')
            AppendEscaped(text, value.text);
        else if (IsObjectTypeCode(value.type))
        {
            FormatPreferenceObject(*value.object, objectText); // SetPreferenceValue took only values with a form
            AppendEscaped(text, objectText);
        }
        else if (value.type == 'f' || value.type == 'd')
        {
            std::snprintf(number, sizeof(number), "%.17g", value.real);
            text += number;
        }
        else
        {
            std::snprintf(number, sizeof(number), "%" PRId64, value.integer);
            text += number;
        }
        text += '\n';
    }
    return text;
}

namespace
{

void LoadPreferencesIfNeeded()
{
    const std::string folder = GetPlayerDataFolder();
    if (gLoaded && folder == gLoadedFrom)
        return;
    gValues.clear();
    gLoadedFrom = folder;
    gLoaded = true;
    gChanged = false;
    gFileDamaged = false;
    gLastWriteFailed = false;
    const std::string path = PreferencesPath(folder);
    if (path.empty())
        return;
    // A write killed before its rename leaves its temporary file; the file itself is whole.
    remove(DurableTemporaryPath(path).c_str());
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return;
    std::string contents;
    char buffer[4096];
    for (size_t read; (read = fread(buffer, 1, sizeof(buffer), file)) > 0;)
        contents.append(buffer, read);
    fclose(file);
    if (!ParsePreferenceFile(contents, gValues))
    {
        // Its values are not shown: they may be private.
        gFileDamaged = true;
        SystemLog("Preferences file '%s' is damaged; keeping the values that could be read. The file is kept as "
                  "'%s' when preferences are next saved.\n",
            path.c_str(), DamagedPath(path).c_str());
    }
}

// Written durably: a kill or a power cut leaves the old file or the new one, never a partial one.
bool WritePreferencesFile()
{
    if (gLoadedFrom.empty() || !CreatePrivateFolders(gLoadedFrom))
        return false;
    const std::string text = FormatPreferenceFile(gValues);
    const std::string path = PreferencesPath(gLoadedFrom);
    // What a damaged file held beyond the values read is kept for its owner, never overwritten.
    if (gFileDamaged)
    {
        if (rename(path.c_str(), DamagedPath(path).c_str()) != 0 && errno != ENOENT)
            return false;
        gFileDamaged = false;
    }
    return WritePrivateFileDurably(path, text.data(), text.size());
}
} // namespace

PreferenceValue PreferenceValue::Integer(int64_t value)
{
    PreferenceValue result;
    result.type = 'q';
    result.integer = value;
    return result;
}

PreferenceValue PreferenceValue::Float(float value)
{
    PreferenceValue result;
    result.type = 'f';
    result.real = value;
    return result;
}

PreferenceValue PreferenceValue::Double(double value)
{
    PreferenceValue result;
    result.type = 'd';
    result.real = value;
    return result;
}

PreferenceValue PreferenceValue::Text(const std::string& value)
{
    PreferenceValue result;
    result.type = '@';
    result.text = value;
    return result;
}

PreferenceValue PreferenceValue::Object(PlatformValue::Ref value)
{
    PreferenceValue result;
    result.type = ObjectTypeCode(value);
    result.object = std::move(value);
    return result;
}

PreferenceValue PreferenceValue::Data(std::string bytes)
{
    return Object(PlatformValue::Data(std::move(bytes)));
}

bool GetPreferenceValue(const std::string& key, PreferenceValue& value)
{
    std::lock_guard<std::mutex> lock(gStoreMutex);
    LoadPreferencesIfNeeded();
    const auto found = gValues.find(key);
    if (found == gValues.end())
        return false;
    value = found->second;
    return true;
}

bool SetPreferenceValue(const std::string& key, const PreferenceValue& value)
{
    std::lock_guard<std::mutex> lock(gStoreMutex);
    LoadPreferencesIfNeeded();
    if (gLoadedFrom.empty() || gLastWriteFailed)
        return false;
    std::string objectText;
    if (value.type == '\0')
        return false; // PreferenceValue::Object of no value
    if ((IsObjectTypeCode(value.type) || value.object != nullptr)
        && (ObjectTypeCode(value.object) != value.type || !FormatPreferenceObject(*value.object, objectText)))
        return false;
    gValues[key] = value;
    gChanged = true;
    return true;
}

bool SynchronizePreferences()
{
    std::lock_guard<std::mutex> lock(gStoreMutex);
    LoadPreferencesIfNeeded();
    if (!gChanged)
        return true;
    gLastWriteFailed = gWritesFailForTesting || !WritePreferencesFile();
    if (gLastWriteFailed)
        return false;
    gChanged = false;
    return true;
}

bool HasUnsynchronizedPreferences()
{
    std::lock_guard<std::mutex> lock(gStoreMutex);
    return gLoaded && gChanged;
}

void SetPreferenceWritesFailForTesting(bool fail)
{
    std::lock_guard<std::mutex> lock(gStoreMutex);
    gWritesFailForTesting = fail;
}
