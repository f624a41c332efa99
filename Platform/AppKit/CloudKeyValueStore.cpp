/*
 * Keeps string values by key in memory and mirrors them in one text file. Construction parses that
 * file into the values and remembers the keys read. Edits only touch memory and mark the store
 * changed; synchronising first announces the remembered keys, then writes the file if the mark is
 * set. Values, mark, count and remembered keys share one non-recursive mutex, so notifications are
 * posted with it released.
 */
#include "Platform/AppKit/CloudKeyValueStore.h"

#include "Platform/AppKit/NotificationCenter.h"
#include "Platform/AppKit/PlatformConsole.h"
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Platform/System/PrivateFiles.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{
constexpr const char* kCloudStoreFileName = "CloudKeyValueStore.txt";

// Used both when setting and when parsing, because a tab ends the key in the file and a line feed
// ends the record's count.
bool IsStoreKey(const std::string& key)
{
    return !key.empty() && key.find_first_of("\t\r\n") == std::string::npos;
}
} // namespace

CloudKeyValueStore::CloudKeyValueStore(std::string path)
    : m_Path(std::move(path))
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ReadLocked();
}

// An empty library path gives a store that lives in memory only. When the path differs from the
// last call's, the old store is destroyed with its unsynchronised values, so a returned reference
// lasts only until then.
CloudKeyValueStore& CloudKeyValueStore::Default()
{
    static std::mutex mutex;
    static std::unique_ptr<CloudKeyValueStore> store;
    const std::string library = GetLibraryPath();
    const std::string path = library.empty() ? std::string() : library + "/" + kCloudStoreFileName;
    std::lock_guard<std::mutex> lock(mutex);
    if (store == nullptr || store->m_Path != path)
        store = std::make_unique<CloudKeyValueStore>(path);
    return *store;
}

void CloudKeyValueStore::ReadLocked()
{
    if (m_Path.empty())
        return;
    std::ifstream file(m_Path, std::ios::binary);
    if (!file)
        return;
    std::ostringstream contents;
    contents << file.rdbuf();
    // Damage does not mark the store changed, so the file stays as it is until an edit is
    // synchronised.
    if (!ParseStoreFile(contents.str(), m_Values))
        SystemLog("The cloud store file \"%s\" is damaged; its readable entries are kept.\n", m_Path.c_str());
    m_Downloaded.clear();
    for (const auto& [key, data] : m_Values)
        m_Downloaded.push_back(key);
}

bool CloudKeyValueStore::GetData(const std::string& key, std::string& data) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = m_Values.find(key);
    if (found == m_Values.end())
        return false;
    data = found->second;
    return true;
}

bool CloudKeyValueStore::SetData(const std::string& key, const std::string& data)
{
    if (!IsStoreKey(key))
        return false;
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Values[key] = data;
    m_Changed = true;
    return true;
}

void CloudKeyValueStore::Remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Removing a missing key leaves the mark as it was and causes no write.
    m_Changed |= m_Values.erase(key) > 0;
}

bool CloudKeyValueStore::Synchronize()
{
    std::vector<std::string> downloaded;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The swap empties the list, so the keys are announced once, even if an observer
        // synchronises again.
        downloaded.swap(m_Downloaded);
    }
    // Outside the lock: observers read the values they are told of.
    if (!downloaded.empty())
        PostChange(downloaded, kCloudStoreInitialSyncChange);
    // Taken again after posting, so edits made by observers during the post are part of this
    // write.
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_SynchronizeCount;
    if (!m_Changed || m_Path.empty())
        return true;
    const std::string contents = FormatStoreFile(m_Values);
    const size_t slash = m_Path.find_last_of('/');
    if (slash != std::string::npos && !CreatePrivateFolders(m_Path.substr(0, slash)))
        return false;
    if (!WritePrivateFileDurably(m_Path, contents.data(), contents.size()))
        return false;
    // Cleared only after a successful write; a failed one leaves the mark set and the next call
    // tries again.
    m_Changed = false;
    return true;
}

int CloudKeyValueStore::SynchronizeCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_SynchronizeCount;
}

void CloudKeyValueStore::PostOutsideChange(const std::vector<std::string>& keys, int reason)
{
    // Only the notification goes out; the stored values stay as they are.
    Default().PostChange(keys, reason);
}

void CloudKeyValueStore::PostChange(const std::vector<std::string>& keys, int reason)
{
    std::string joined;
    for (size_t i = 0; i < keys.size(); ++i)
        joined += (i == 0 ? "" : "\n") + keys[i];
    PostNotification(kCloudStoreDidChangeExternallyNotification, this,
        {{kCloudStoreChangeReasonKey, std::to_string(reason)}, {kCloudStoreChangedKeysKey, joined}});
}

void CloudKeyValueStore::PostOutsideChangeWithoutKeys(int reason)
{
    PostNotification(
        kCloudStoreDidChangeExternallyNotification, &Default(), {{kCloudStoreChangeReasonKey, std::to_string(reason)}});
}

// One entry per record: "<key>\t<byte count>\n<bytes>\n".
bool CloudKeyValueStore::ParseStoreFile(const std::string& contents, std::map<std::string, std::string>& values)
{
    // For "a\t3\nxyz\n" the tab is at 1 and the line feed at 3, the data takes 4 to 6, its closing
    // line feed is at 7, and the next record would start at 8. The count delimits the data, which
    // may thus hold tabs and line feeds itself.
    size_t at = 0;
    while (at < contents.size())
    {
        const size_t tab = contents.find('\t', at);
        const size_t end = tab == std::string::npos ? tab : contents.find('\n', tab);
        if (end == std::string::npos)
            return false;
        const std::string key = contents.substr(at, tab - at);
        const std::string count = contents.substr(tab + 1, end - tab - 1);
        char* stop = nullptr;
        const unsigned long long size = std::strtoull(count.c_str(), &stop, 10);
        // The digit test refuses the signs and spaces strtoull would skip, and a count too big for
        // it becomes the maximum, which fails the size test. That test comes before the
        // subtraction, which would otherwise wrap around.
        if (!IsStoreKey(key) || count.empty() || count[0] < '0' || count[0] > '9' || *stop != '\0'
            || size > contents.size() - end - 1 || contents.size() - end - 1 - size < 1
            || contents[end + 1 + size] != '\n')
            return false;
        values[key] = contents.substr(end + 1, size);
        at = end + 1 + size + 1;
    }
    return true;
}

std::string CloudKeyValueStore::FormatStoreFile(const std::map<std::string, std::string>& values)
{
    std::string text;
    for (const auto& [key, data] : values)
        text += key + "\t" + std::to_string(data.size()) + "\n" + data + "\n";
    return text;
}
