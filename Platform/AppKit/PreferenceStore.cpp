#include "Platform/AppKit/PreferenceStore.h"

#include "Platform/AppKit/PlayerDataFolder.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <sys/stat.h>

// File format: one "key=value" line per entry. Backslash, line feed, carriage return and '=' are
// written as "\\", "\n", "\r" and "\="; lines without an unescaped '=' are ignored on reading.
namespace
{
std::mutex gStoreMutex;
std::string gLoadedFrom;
bool gLoaded = false;
std::map<std::string, std::string> gValues;

std::string PreferencesPath(const std::string& folder)
{
    return folder.empty() ? folder : folder + "/Preferences.txt";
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

void ParseLine(const std::string& line)
{
    std::string key, value;
    std::string* target = &key;
    for (size_t i = 0; i < line.size(); ++i)
    {
        char c = line[i];
        if (c == '=' && target == &key)
        {
            target = &value;
            continue;
        }
        if (c == '\\' && i + 1 < line.size())
        {
            c = line[++i];
            if (c == 'n')
                c = '\n';
            else if (c == 'r')
                c = '\r';
        }
        *target += c;
    }
    if (target == &value)
        gValues[key] = value;
}

void LoadIfNeeded()
{
    const std::string folder = GetPlayerDataFolder();
    if (gLoaded && folder == gLoadedFrom)
        return;
    gValues.clear();
    gLoadedFrom = folder;
    gLoaded = true;
    const std::string path = PreferencesPath(folder);
    if (path.empty())
        return;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return;
    std::string line;
    for (int c = fgetc(file);; c = fgetc(file))
    {
        if (c == EOF || c == '\n')
        {
            ParseLine(line);
            line.clear();
            if (c == EOF)
                break;
        }
        else
            line += char(c);
    }
    fclose(file);
}

bool CreateFolderAndParents(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !CreateFolderAndParents(path.substr(0, slash)))
        return false;
    return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST;
}

bool WriteAll()
{
    if (gLoadedFrom.empty() || !CreateFolderAndParents(gLoadedFrom))
        return false;
    std::string text;
    for (const auto& [key, value] : gValues)
    {
        AppendEscaped(text, key);
        text += '=';
        AppendEscaped(text, value);
        text += '\n';
    }
    const std::string path = PreferencesPath(gLoadedFrom);
    const std::string temporary = path + ".tmp";
    FILE* file = fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = fclose(file) == 0;
    if (!written || !closed || rename(temporary.c_str(), path.c_str()) != 0)
    {
        remove(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace

std::string GetPreferenceText(const std::string& key, const std::string& defaultValue)
{
    std::lock_guard<std::mutex> lock(gStoreMutex);
    LoadIfNeeded();
    auto found = gValues.find(key);
    return found != gValues.end() ? found->second : defaultValue;
}

bool SetPreferenceText(const std::string& key, const std::string& value)
{
    std::lock_guard<std::mutex> lock(gStoreMutex);
    LoadIfNeeded();
    gValues[key] = value;
    return WriteAll();
}
