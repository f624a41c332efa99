#pragma once

#include "Runtime/Serialization/Files/FileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A live file-system front and a fresh temporary folder per test.
class FileTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateFileSystem();
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
    }

    void TearDown() override
    {
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
        EXPECT_FALSE(error) << m_Folder << ": " << error.message();
        DestroyFileSystem();
    }

    std::string PathTo(const std::string& name) const { return m_Folder + "/" + name; }

    static void WriteText(const std::string& path, const std::string& text)
    {
        FILE* file = fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr) << path;
        fwrite(text.data(), 1, text.size(), file);
        fclose(file);
    }

    static std::string ReadText(const std::string& path)
    {
        std::string text;
        FILE* file = fopen(path.c_str(), "rb");
        if (file == nullptr)
            return "<missing>";
        char buffer[4096];
        size_t count;
        while ((count = fread(buffer, 1, sizeof(buffer), file)) > 0)
            text.append(buffer, count);
        fclose(file);
        return text;
    }

    static bool PathExists(const std::string& path)
    {
        struct stat info;
        return lstat(path.c_str(), &info) == 0;
    }

    static void MakeFolder(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0755), 0) << path; }

    std::string m_Folder;
};
