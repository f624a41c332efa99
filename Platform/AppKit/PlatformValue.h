#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A value of the platform's object graph as notification payloads and user info carry it:
// dictionaries (keys are values too, in the order the dictionary enumerates them), arrays,
// strings, data, dates (seconds since 2001-01-01 00:00:00 UTC) and numbers with their one- or
// more-character type encoding ("c" bool, "i" int, "q" 64-bit int, "f" float, "d" double, and
// others such as "Q" or "s" the engine does not convert). `kOther` stands for any other class.
struct PlatformValue
{
    enum class Kind
    {
        kDictionary,
        kArray,
        kString,
        kData,
        kDate,
        kNumber,
        kOther,
    };
    using Ref = std::shared_ptr<const PlatformValue>;

    Kind kind = Kind::kOther;
    std::vector<std::pair<Ref, Ref>> entries; // dictionary
    std::vector<Ref> elements; // array
    std::string text; // string (UTF-8), data bytes
    double seconds = 0.0; // date
    std::string encoding; // number
    int64_t integer = 0; // number of an integer or bool encoding
    double real = 0.0; // number of "f" or "d"

    static Ref Dictionary(std::vector<std::pair<Ref, Ref>> entries);
    static Ref Array(std::vector<Ref> elements);
    static Ref String(std::string text);
    static Ref Data(std::string bytes);
    static Ref Date(double secondsSinceReferenceDate);
    static Ref Bool(bool value);
    static Ref Int(int32_t value);
    static Ref Int64(int64_t value);
    static Ref Float(float value);
    static Ref Double(double value);
    // A number of any other encoding.
    static Ref Number(std::string encoding, int64_t value);
    static Ref Other();

    // The entry of a string key, null when missing (dictionaries only).
    Ref Find(const std::string& key) const;
    bool IsString() const { return kind == Kind::kString; }
    bool IsDictionary() const { return kind == Kind::kDictionary; }
    // Boolean value of a number or a string ("true", "yes" or a non-zero number), as the platform
    // reads flags.
    bool BoolValue() const;
    // A real beyond the 32-bit range saturates; NaN is 0.
    int32_t Int32Value() const;
    // The UTF-8 text of a string; a number's decimal form; "" otherwise.
    std::string TextValue() const;
};
