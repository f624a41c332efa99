#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace managed
{
// "global-metadata.dat": what the managed images contain, by name, so that start-up can check the
// binary against the build's assemblies and bind each class to its compiled-in code.
//
// Layout (little-endian, every count and offset a uint32):
//   header   magic "RGMD", version, file size, then offset and count of the string table (bytes),
//            the images, classes, fields and methods
//   strings  NUL-terminated UTF-8; offset 0 is the empty string
//   image    name, first class, class count                                         (12 bytes)
//   class    namespace, nested name, parent full name, type flags, instance size,
//            first field, field count, first method, method count                  (36 bytes)
//   field    name, type full name, field flags, offset (-1 for statics)            (16 bytes)
//   method   signature "Return Name(Parameter,...)", method flags                  (8 bytes)
namespace MetadataFile
{
constexpr uint32_t kMagic = 0x444D4752; // "RGMD"
constexpr uint32_t kVersion = 1;
constexpr const char* kFolderName = "Metadata";
constexpr const char* kFileName = "global-metadata.dat";
// Anything larger is not a metadata file of this engine.
constexpr size_t kMaximumSize = 64u << 20;

struct FieldDescription
{
    std::string name;
    std::string type;
    uint32_t flags;
    int32_t offset;
};

struct MethodDescription
{
    std::string signature;
    uint32_t flags;
};

struct ClassDescription
{
    std::string namespaze;
    std::string name;
    std::string parent;
    uint32_t flags;
    uint32_t instanceSize;
    std::vector<FieldDescription> fields;
    std::vector<MethodDescription> methods;
};

struct ImageDescription
{
    std::string name;
    std::vector<ClassDescription> classes;
};

// Describes every registered image and class of this binary.
std::vector<ImageDescription> DescribeBinary();
std::vector<uint8_t> Serialize(const std::vector<ImageDescription>& images);
// Writes the description of this binary, creating no folders.
bool Write(const std::string& path, std::string* error);

// Parses a file's bytes; every offset, count and string is checked against the data.
bool Parse(const uint8_t* data, size_t size, std::vector<ImageDescription>* images, std::string* error);
// Checks the description against the binary and, when every image, class, field and method it
// names is present and alike, loads the images with exactly the described classes.
bool Bind(const std::vector<ImageDescription>& images, std::string* error);
// Reads, parses and binds the file at the path.
bool Load(const std::string& path, std::string* error);
// Unloads every image.
void Unbind();
} // namespace MetadataFile

} // namespace managed
