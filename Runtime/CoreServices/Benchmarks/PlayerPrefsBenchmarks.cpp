/*
 * Times PlayerPrefs::Sync after a single changed value, and a bare write and rename of the same
 * file contents for comparison. Each benchmark first builds a PreferencesFolder, which fills and
 * synchronises a store in a temporary directory and removes that directory at the end.
 */
#include "Platform/AppKit/PlayerDataFolder.h"
#include "Runtime/CoreServices/Utilities/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Synchronising a store of 1,000 keys after one change, beside one plain write and rename of the
// same bytes: what the store's own formatting, checks and flush to the device cost on top.
namespace
{
struct PreferencesFolder
{
    PreferencesFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-prefs-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern must be writable; path is set
        // only if the directory was made.
        if (mkdtemp(pattern.data()) != nullptr)
            path = pattern;
        SetPlayerDataFolder(path);
        for (int i = 0; i < 1000; ++i)
        {
            const CoreString key(("setting" + std::to_string(i)).c_str());
            // Mixes the types: 334 integers, 333 floats and 333 strings.
            if (i % 3 == 0)
                PlayerPrefs::SetInt(key, i);
            else if (i % 3 == 1)
                PlayerPrefs::SetFloat(key, float(i) * 0.5f);
            else
                PlayerPrefs::SetString(key, CoreString("a value of some length"));
        }
        // Writes all keys before timing starts; the plain benchmark reads the resulting file.
        PlayerPrefs::Sync();
    }
    ~PreferencesFolder() { std::filesystem::remove_all(path); }

    std::string path;
};

void BM_PlayerPrefsSyncOf1000Keys(benchmark::State& state)
{
    PreferencesFolder folder;
    int value = 0;
    for (auto _ : state)
    {
        // The rising value makes every iteration a real change, starting from the stored 0.
        PlayerPrefs::SetInt(CoreString("setting0"), ++value);
        PlayerPrefs::Sync();
    }
}
BENCHMARK(BM_PlayerPrefsSyncOf1000Keys)->Unit(benchmark::kMicrosecond);

void BM_PlainWriteAndRenameOfTheSameBytes(benchmark::State& state)
{
    PreferencesFolder folder;
    std::stringstream contents;
    contents << std::ifstream(folder.path + "/Preferences.txt", std::ios::binary).rdbuf();
    const std::string bytes = contents.str();
    const std::string target = folder.path + "/Plain.txt";
    const std::string temporary = target + ".tmp";
    for (auto _ : state)
    {
        // No flush to the device here, so that cost shows only in the Sync case.
        FILE* file = std::fopen(temporary.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        std::rename(temporary.c_str(), target.c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_PlainWriteAndRenameOfTheSameBytes)->Unit(benchmark::kMicrosecond);
} // namespace
