#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

// The command-line codecs (sox, lame, mpg123, oggenc) the kit's decoders are checked against, and
// the files they read and write in the test's temporary folder.
namespace CodecTools
{
inline std::string TempPath(const std::string& name)
{
    return testing::TempDir() + "codec-" + std::to_string(getpid()) + "-" + name;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

template<class T> std::vector<T> ReadValues(const std::string& path)
{
    const std::vector<uint8_t> bytes = ReadFile(path);
    std::vector<T> values(bytes.size() / sizeof(T));
    std::memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

inline int RunTool(const std::string& command)
{
    return std::system((command + " 2>/dev/null").c_str());
}
} // namespace CodecTools
