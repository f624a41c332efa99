#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The bytes of a file of the fuzz targets' seed folders (Fuzz/Corpus), where the inputs that once
// broke a reader are kept; empty when the file is missing.
inline std::vector<uint8_t> ReadCorpusFile(const std::string& relativePath)
{
    std::ifstream file(std::string(RADIR_SERIALIZATION_CORPUS) + "/" + relativePath, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
