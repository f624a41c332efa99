/*
 * Writes a binary description of the classes compiled into this program, and reads one back to
 * decide which classes scripts may look up. Writing goes from the registry through plain
 * description structs to bytes. Loading goes the other way: the bytes are parsed into the same
 * structs, each described class is compared with its compiled counterpart, and the matches are
 * bound to their images. Parse and Bind return false with a message fragment, which Load completes
 * with the file's path.
 */
#include "Platform/ScriptingRuntime/MetadataFile.h"

#include "Platform/ScriptingRuntime/Class.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Corlib.h"
#include "Platform/ScriptingRuntime/Field.h"
#include "Platform/ScriptingRuntime/Image.h"
#include "Platform/ScriptingRuntime/Method.h"
#include "Platform/ScriptingRuntime/Registry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace managed
{
namespace
{
// Sizes are in bytes, and each record is a run of 4-byte words: 3 for an image, 9 for a class, 4
// for a field and 2 for a method. A word added to a record in Serialize needs the same change here
// and in Parse.
constexpr size_t kHeaderWords = 13;
constexpr size_t kHeaderSize = kHeaderWords * 4;
constexpr size_t kImageSize = 12;
constexpr size_t kClassSize = 36;
constexpr size_t kFieldSize = 16;
constexpr size_t kMethodSize = 8;

// Positions of the words in the header. The order must stay that of the list Serialize writes, and
// the number of entries must equal kHeaderWords.
enum HeaderWord
{
    kWordMagic,
    kWordVersion,
    kWordFileSize,
    kWordStringsOffset,
    kWordStringsSize,
    kWordImagesOffset,
    kWordImageCount,
    kWordClassesOffset,
    kWordClassCount,
    kWordFieldsOffset,
    kWordFieldCount,
    kWordMethodsOffset,
    kWordMethodCount,
};

// The return type is put in front so that it takes part in the comparison too. Both the writer and
// Compare build signatures here, so their texts agree for an unchanged method.
std::string MethodSignature(const Method& method)
{
    return method.GetReturnType()->GetFullName() + " " + method.GetSignatureText();
}

// Assembles the value byte by byte, lowest first, so it works on any host byte order and at any
// alignment: the bytes 34 12 00 00 give 0x1234. Alignment matters because the tables follow a
// string table of arbitrary length.
uint32_t ReadWord(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// Collects the string table while records are written. Equal texts share one entry, so records
// refer to strings by their offset in the table.
class Writer
{
public:
    // The leading zero byte makes offset 0 the empty string, which String returns without a
    // lookup, and it is what SetStrings checks for at the start of the table.
    Writer() { m_strings.push_back('\0'); }

    uint32_t String(const std::string& text)
    {
        if (text.empty())
            return 0;
        // The offset is the table's size before the text is added: "Foo" as the first string gets
        // 1, and the next new string gets 5, after three letters and the terminator.
        auto [found, inserted] = m_offsets.emplace(text, static_cast<uint32_t>(m_strings.size()));
        if (inserted)
            m_strings.insert(m_strings.end(), text.c_str(), text.c_str() + text.size() + 1);
        return found->second;
    }

    static void Put(std::vector<uint8_t>& out, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    const std::vector<char>& GetStrings() const { return m_strings; }

private:
    std::vector<char> m_strings;
    std::unordered_map<std::string, uint32_t> m_offsets;
};

// Bounds-checked view of a file's bytes: every section, record and string is checked against
// the data before it is read.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }

    bool Section(uint32_t offset, uint32_t count, size_t recordSize) const
    {
        // Computed in 64 bits because offset and count come from the file: offset 0xFFFFFFF0 with
        // two 12-byte records would wrap to 8 in 32 bits and pass.
        return uint64_t(offset) + uint64_t(count) * recordSize <= m_size;
    }
    uint32_t Word(size_t offset) const { return ReadWord(m_data + offset); }

    bool SetStrings(uint32_t offset, uint32_t size)
    {
        // The order of the tests matters: the bounds and the nonzero size are established before
        // the first and last bytes are read, as a size of 0 would put the last byte before the
        // table.
        if (!Section(offset, size, 1) || size == 0 || m_data[offset] != 0 || m_data[offset + size - 1] != 0)
            return false;
        m_strings = reinterpret_cast<const char*>(m_data + offset);
        m_stringsSize = size;
        return true;
    }
    // The string table ends with a 0 byte, so every string inside it is terminated.
    bool String(uint32_t offset, std::string* out) const
    {
        // Until SetStrings succeeds the size is 0, so every lookup fails. An offset into the
        // middle of a string is accepted and yields its tail.
        if (offset >= m_stringsSize)
            return false;
        *out = m_strings + offset;
        return true;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    const char* m_strings = nullptr;
    uint32_t m_stringsSize = 0;
};

// Sets the message and returns false, so that a failing check can report and leave in one
// statement.
bool Corrupt(std::string* error, const char* what)
{
    *error = std::string("is corrupt: ") + what;
    return false;
}
} // namespace

std::vector<MetadataFile::ImageDescription> MetadataFile::DescribeBinary()
{
    std::vector<ImageDescription> images;
    for (Image* image : Registry::GetImages())
    {
        ImageDescription imageDescription {image->GetName(), {}};
        for (const Class* klass : image->GetCompiledClasses())
        {
            ClassDescription description;
            description.namespaze = klass->GetLookupNamespace();
            description.name = klass->GetNestedName();
            // A class without a parent gets an empty string. Compare forms the parent's name the
            // same way, so both must change together.
            description.parent = klass->GetParent() != nullptr ? klass->GetParent()->GetType()->GetFullName() : "";
            description.flags = klass->GetFlags();
            description.instanceSize = static_cast<uint32_t>(klass->GetInstanceSize());
            for (const Field* field : klass->GetFields())
                description.fields.push_back(
                    {field->GetName(), field->GetType()->GetFullName(), field->GetFlags(), field->GetOffset()});
            for (const Method* method : klass->GetMethods())
                description.methods.push_back({MethodSignature(*method), method->GetFlags()});
            imageDescription.classes.push_back(std::move(description));
        }
        images.push_back(std::move(imageDescription));
    }
    return images;
}

// Flattens the nested descriptions into four tables. An owner stores the index of its first member
// and a count, so members of one owner must lie next to each other in their table.
std::vector<uint8_t> MetadataFile::Serialize(const std::vector<ImageDescription>& images)
{
    Writer writer;
    std::vector<uint8_t> imageRecords, classRecords, fieldRecords, methodRecords;
    uint32_t classCount = 0, fieldCount = 0, methodCount = 0;
    for (const ImageDescription& image : images)
    {
        Writer::Put(imageRecords, writer.String(image.name));
        // The running count is the index of this image's first class: after an image with 3
        // classes, the next one starts at 3.
        Writer::Put(imageRecords, classCount);
        Writer::Put(imageRecords, static_cast<uint32_t>(image.classes.size()));
        for (const ClassDescription& klass : image.classes)
        {
            // Elements of a braced list are evaluated from left to right, so strings enter the
            // table in a fixed order and equal input gives equal bytes. Parse reads these nine
            // words by position.
            for (uint32_t word :
                {writer.String(klass.namespaze), writer.String(klass.name), writer.String(klass.parent), klass.flags,
                    klass.instanceSize, fieldCount, static_cast<uint32_t>(klass.fields.size()), methodCount,
                    static_cast<uint32_t>(klass.methods.size())})
                Writer::Put(classRecords, word);
            for (const FieldDescription& field : klass.fields)
            {
                for (uint32_t word : {writer.String(field.name), writer.String(field.type), field.flags,
                         static_cast<uint32_t>(field.offset)})
                    Writer::Put(fieldRecords, word);
            }
            for (const MethodDescription& method : klass.methods)
            {
                Writer::Put(methodRecords, writer.String(method.signature));
                Writer::Put(methodRecords, method.flags);
            }
            // Advanced only after the class record is written, since that record needs the counts
            // as they stood before its own members.
            fieldCount += static_cast<uint32_t>(klass.fields.size());
            methodCount += static_cast<uint32_t>(klass.methods.size());
            ++classCount;
        }
    }

    const std::vector<char>& strings = writer.GetStrings();
    // Sections follow one another without padding: with a 52-byte header and 10 bytes of strings,
    // the image table starts at 62. The tables must be appended below in the same order as these
    // offsets are computed.
    uint32_t stringsOffset = kHeaderSize;
    uint32_t imagesOffset = stringsOffset + static_cast<uint32_t>(strings.size());
    uint32_t classesOffset = imagesOffset + static_cast<uint32_t>(imageRecords.size());
    uint32_t fieldsOffset = classesOffset + static_cast<uint32_t>(classRecords.size());
    uint32_t methodsOffset = fieldsOffset + static_cast<uint32_t>(fieldRecords.size());
    uint32_t fileSize = methodsOffset + static_cast<uint32_t>(methodRecords.size());

    std::vector<uint8_t> out;
    out.reserve(fileSize);
    for (uint32_t word : {kMagic, kVersion, fileSize, stringsOffset, static_cast<uint32_t>(strings.size()),
             imagesOffset, static_cast<uint32_t>(images.size()), classesOffset, classCount, fieldsOffset, fieldCount,
             methodsOffset, methodCount})
        Writer::Put(out, word);
    out.insert(out.end(), strings.begin(), strings.end());
    for (const auto* records : {&imageRecords, &classRecords, &fieldRecords, &methodRecords})
        out.insert(out.end(), records->begin(), records->end());
    return out;
}

bool MetadataFile::Write(const std::string& path, std::string* error)
{
    // The bytes are complete in memory before the file is opened, and opening it for writing
    // truncates a file that is already there.
    std::vector<uint8_t> bytes = Serialize(DescribeBinary());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        *error = "Could not create '" + path + "': " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close comes first in the condition so that it happens even after a short write. Its
    // result counts because buffered bytes may reach the disk only then.
    written = std::fclose(file) == 0 && written;
    if (!written)
        *error = "Could not write '" + path + "'";
    return written;
}

// Checks run from the outside in: header, string table, table bounds, then each record. Use the
// images only when this returns true; after a failure the list may hold those parsed before the
// bad record.
bool MetadataFile::Parse(const uint8_t* data, size_t size, std::vector<ImageDescription>* images, std::string* error)
{
    images->clear();
    // Must precede the header loop, which reads its words without a bounds check. It also stops an
    // empty file, whose data pointer may be null.
    if (size < kHeaderSize)
    {
        *error = "is truncated (" + std::to_string(size) + " bytes; the header alone takes "
            + std::to_string(kHeaderSize) + ")";
        return false;
    }
    Reader reader(data, size);
    uint32_t header[kHeaderWords];
    for (size_t i = 0; i < kHeaderWords; ++i)
        header[i] = reader.Word(i * 4);
    if (header[kWordMagic] != kMagic)
    {
        *error = "is not a metadata file (it does not start with \"RGMD\")";
        return false;
    }
    // Tested before the sizes and tables, so a file in another format version is reported as such
    // and not as corrupt.
    if (header[kWordVersion] != kVersion)
    {
        *error = "has format version " + std::to_string(header[kWordVersion]) + "; this runtime reads version "
            + std::to_string(kVersion);
        return false;
    }
    // The size must match exactly, so trailing bytes are refused as well as missing ones.
    if (header[kWordFileSize] != size)
    {
        *error = size < header[kWordFileSize]
            ? "is truncated (" + std::to_string(size) + " of " + std::to_string(header[kWordFileSize]) + " bytes)"
            : "has " + std::to_string(size) + " bytes where its header says " + std::to_string(header[kWordFileSize]);
        return false;
    }
    if (!reader.SetStrings(header[kWordStringsOffset], header[kWordStringsSize]))
        return Corrupt(error, "the string table is out of bounds or unterminated");
    uint32_t imageCount = header[kWordImageCount], classCount = header[kWordClassCount];
    uint32_t fieldCount = header[kWordFieldCount], methodCount = header[kWordMethodCount];
    // Once these pass, any record whose index is below its table's count can be read without a
    // further bounds check.
    if (!reader.Section(header[kWordImagesOffset], imageCount, kImageSize)
        || !reader.Section(header[kWordClassesOffset], classCount, kClassSize)
        || !reader.Section(header[kWordFieldsOffset], fieldCount, kFieldSize)
        || !reader.Section(header[kWordMethodsOffset], methodCount, kMethodSize))
        return Corrupt(error, "a table lies outside the file");

    // Each table entry belongs to one owner at most: overlapping ranges would let a small file
    // describe millions of members. The flags are bounded by the table sizes checked above.
    std::vector<bool> classClaimed(classCount), fieldClaimed(fieldCount), methodClaimed(methodCount);
    // Marks a range as owned and fails at the first entry that already has an owner: after 0 to 2
    // is claimed, a range starting at 2 is refused. Callers must have checked the range against
    // the table, which also keeps first + count from wrapping. An empty range claims nothing and
    // succeeds.
    const auto claim = [](std::vector<bool>& claimed, uint32_t first, uint32_t count)
    {
        for (uint32_t i = first; i < first + count; ++i)
        {
            if (claimed[i])
                return false;
            claimed[i] = true;
        }
        return true;
    };
    for (uint32_t i = 0; i < imageCount; ++i)
    {
        // Widened before multiplying, so the position is not computed in 32 bits where size_t is
        // larger.
        size_t at = header[kWordImagesOffset] + size_t(i) * kImageSize;
        ImageDescription image;
        uint32_t firstClass = reader.Word(at + 4), imageClassCount = reader.Word(at + 8);
        if (!reader.String(reader.Word(at), &image.name) || image.name.empty())
            return Corrupt(error, "an image has no valid name");
        // In a table of 5 classes, first 4 with count 1 fits and count 2 does not. The sum is
        // taken in 64 bits so that a huge first index can't wrap to a small one.
        if (uint64_t(firstClass) + imageClassCount > classCount)
            return Corrupt(error, "an image's classes lie outside the class table");
        if (!claim(classClaimed, firstClass, imageClassCount))
            return Corrupt(error, "the class ranges of two images overlap");
        for (uint32_t c = firstClass; c < firstClass + imageClassCount; ++c)
        {
            size_t classAt = header[kWordClassesOffset] + size_t(c) * kClassSize;
            ClassDescription klass;
            uint32_t word[9];
            for (int k = 0; k < 9; ++k)
                word[k] = reader.Word(classAt + size_t(k) * 4);
            // The namespace and the parent may be empty, for a class in the global namespace or
            // without a base; the class's own name may not.
            if (!reader.String(word[0], &klass.namespaze) || !reader.String(word[1], &klass.name)
                || !reader.String(word[2], &klass.parent) || klass.name.empty())
                return Corrupt(error, "a class has an invalid name");
            klass.flags = word[3];
            klass.instanceSize = word[4];
            // Has to come before both claims, which index their flags without checking.
            if (uint64_t(word[5]) + word[6] > fieldCount || uint64_t(word[7]) + word[8] > methodCount)
                return Corrupt(error, "a class's members lie outside their tables");
            if (!claim(fieldClaimed, word[5], word[6]))
                return Corrupt(error, "the field ranges of two classes overlap");
            if (!claim(methodClaimed, word[7], word[8]))
                return Corrupt(error, "the method ranges of two classes overlap");
            for (uint32_t f = word[5]; f < word[5] + word[6]; ++f)
            {
                size_t fieldAt = header[kWordFieldsOffset] + size_t(f) * kFieldSize;
                FieldDescription field;
                if (!reader.String(reader.Word(fieldAt), &field.name)
                    || !reader.String(reader.Word(fieldAt + 4), &field.type) || field.name.empty())
                    return Corrupt(error, "a field has an invalid name or type");
                field.flags = reader.Word(fieldAt + 8);
                // Offsets are signed but stored as plain words, so the cast restores a negative
                // one: 0xFFFFFFFF becomes -1.
                field.offset = static_cast<int32_t>(reader.Word(fieldAt + 12));
                klass.fields.push_back(std::move(field));
            }
            for (uint32_t m = word[7]; m < word[7] + word[8]; ++m)
            {
                size_t methodAt = header[kWordMethodsOffset] + size_t(m) * kMethodSize;
                MethodDescription method;
                if (!reader.String(reader.Word(methodAt), &method.signature) || method.signature.empty())
                    return Corrupt(error, "a method has an invalid signature");
                method.flags = reader.Word(methodAt + 4);
                klass.methods.push_back(std::move(method));
            }
            image.classes.push_back(std::move(klass));
        }
        images->push_back(std::move(image));
    }
    return true;
}

namespace
{
// The name as messages show it, without a leading dot for a class in the global namespace.
std::string Describe(const MetadataFile::ClassDescription& klass)
{
    return klass.namespaze.empty() ? klass.name : klass.namespaze + "." + klass.name;
}

// The differences between a described class and the compiled one, as one message, or empty.
std::string Compare(const MetadataFile::ClassDescription& described, const Class& compiled)
{
    // Checks stop at the first difference. The broad ones come first, as a changed base class or
    // instance size tends to shift many fields at once.
    std::string parent = compiled.GetParent() != nullptr ? compiled.GetParent()->GetType()->GetFullName() : "";
    if (described.parent != parent)
        return "has base class '" + described.parent + "' in the metadata and '" + parent + "' in this binary";
    if (described.instanceSize != static_cast<uint32_t>(compiled.GetInstanceSize()))
        return "has instance size " + std::to_string(described.instanceSize) + " in the metadata and "
            + std::to_string(compiled.GetInstanceSize()) + " in this binary";
    if (described.flags != compiled.GetFlags())
        return "has different type attributes in the metadata and in this binary";
    // Only described fields are looked up, so a field that exists in the binary alone is not
    // reported by this loop. Order does not matter, since fields are matched by name.
    for (const MetadataFile::FieldDescription& field : described.fields)
    {
        const Field* match = nullptr;
        for (const Field* candidate : compiled.GetFields())
        {
            // The search goes on after a hit, so the last field of that name is the one compared.
            if (field.name == candidate->GetName())
                match = candidate;
        }
        if (match == nullptr)
            return "lacks the field '" + field.name + "' in this binary";
        if (field.type != match->GetType()->GetFullName() || field.offset != match->GetOffset()
            || field.flags != match->GetFlags())
            return "has the field '" + field.name + "' as " + field.type + " at " + std::to_string(field.offset)
                + " in the metadata and as " + match->GetType()->GetFullName() + " at "
                + std::to_string(match->GetOffset()) + " in this binary";
    }
    // Every start binds the whole metadata, and a class's signatures built once per described
    // method made that quadratic in its method count (half of a scripted test process's start).
    // As before, the last of two methods with one signature is the match.
    std::unordered_map<std::string, const Method*> bySignature;
    bySignature.reserve(compiled.GetMethods().size());
    for (const Method* candidate : compiled.GetMethods())
        bySignature[MethodSignature(*candidate)] = candidate;
    // Return type and parameters are part of the key, so a method whose signature changed is
    // reported as lacking, not as different.
    for (const MetadataFile::MethodDescription& method : described.methods)
    {
        const auto found = bySignature.find(method.signature);
        const Method* match = found != bySignature.end() ? found->second : nullptr;
        if (match == nullptr)
            return "lacks the method '" + method.signature + "' in this binary";
        if (method.flags != match->GetFlags())
            return "has different attributes for the method '" + method.signature + "'";
    }
    return {};
}
} // namespace

// Works in two passes: the first only checks and collects, the second changes the images. A
// mismatch in the last class therefore leaves the earlier binding as it was.
bool MetadataFile::Bind(const std::vector<ImageDescription>& images, std::string* error)
{
    std::vector<std::pair<Image*, std::vector<Class*>>> bindings;
    bool hasCorlib = false;
    for (const ImageDescription& image : images)
    {
        Image* compiled = Registry::FindImage(image.name.c_str());
        if (compiled == nullptr)
        {
            *error = "describes the assembly '" + image.name + "', which this binary does not contain";
            return false;
        }
        // Binding appends, so an image listed twice would get its classes twice.
        for (const auto& binding : bindings)
        {
            if (binding.first == compiled)
            {
                *error = "describes the assembly '" + image.name + "' twice";
                return false;
            }
        }
        hasCorlib = hasCorlib || image.name == kCorlibName;
        std::vector<Class*> classes;
        for (const ClassDescription& klass : image.classes)
        {
            Class* match = compiled->FindCompiledClass(klass.namespaze, klass.name);
            if (match == nullptr)
            {
                *error = "describes the class '" + Describe(klass) + "' of '" + image.name
                    + "', which this binary does not contain";
                return false;
            }
            std::string difference = Compare(klass, *match);
            if (!difference.empty())
            {
                *error = "does not match this binary: the class '" + Describe(klass) + "' " + difference;
                return false;
            }
            classes.push_back(match);
        }
        bindings.emplace_back(compiled, std::move(classes));
    }
    if (!hasCorlib)
    {
        *error = std::string("does not describe the core library '") + kCorlibName + "'";
        return false;
    }
    // Clears the earlier binding first, because BindClass adds to what is there. Images that the
    // metadata doesn't describe stay unloaded afterwards.
    Unbind();
    for (auto& [image, classes] : bindings)
    {
        for (Class* klass : classes)
            image->BindClass(klass);
        // Set after the classes are added: FindClass answers null until then, so lookups begin
        // with the full list in place.
        image->SetLoaded(true);
    }
    return true;
}

bool MetadataFile::Load(const std::string& path, std::string* error)
{
    // Doubles as the status: empty means no step has failed yet. Each failure must therefore leave
    // a text here, or Load would report success.
    std::string detail;
    // The file is closed on every way out, and unique_ptr does not call its deleter for a null
    // pointer when the open failed.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::vector<uint8_t> bytes;
    if (file == nullptr)
    {
        detail = std::string("could not be opened: ") + std::strerror(errno);
    }
    else
    {
        uint8_t buffer[65536];
        size_t read;
        // The size is tested before each append, so at most one buffer beyond the limit is held in
        // memory, however large the file is.
        while ((read = std::fread(buffer, 1, sizeof(buffer), file.get())) > 0 && bytes.size() <= kMaximumSize)
            bytes.insert(bytes.end(), buffer, buffer + read);
        // A read that returns 0 means either the end or an error, and only ferror tells them
        // apart.
        if (std::ferror(file.get()))
            detail = "could not be read";
        else if (bytes.size() > kMaximumSize)
            detail = "is too large to be a metadata file";
    }
    std::vector<ImageDescription> images;
    // Bind's result can be ignored because each of its failures fills in the detail tested next.
    if (detail.empty() && Parse(bytes.data(), bytes.size(), &images, &detail))
        Bind(images, &detail);
    if (detail.empty())
        return true;
    *error = "The metadata file '" + path + "' " + detail;
    return false;
}

// Compiled classes stay registered, so the same or another metadata file can be bound later.
void MetadataFile::Unbind()
{
    for (Image* image : Registry::GetImages())
        image->SetLoaded(false);
}

} // namespace managed
