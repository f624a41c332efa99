#include "Game/Flow/Progress/BinarySave.h"

#include "Platform/ScriptingRuntime/ClassLibrary/Convert.h"
#include "Platform/ScriptingRuntime/ClassLibrary/File.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Serialization/BinaryFormatter.h"
#include "Platform/System/PrivateFiles.h"
#include "ScriptApi/Core/Application.h"
#include "ScriptApi/Core/PlayerPrefs.h"
#include "ScriptApi/Logging/ScriptLog.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using managed::String;

// Sets aside an unreadable file under the first free damaged name; false when none is free.
bool SetAside(String* path)
{
    const std::string base = path->ToUTF8() + BinarySave::kDamagedSuffix;
    for (int n = 0; n < 100; ++n)
    {
        const std::string name = n == 0 ? base : base + "." + std::to_string(n);
        try
        {
            managed::File::Move(path, String::NewFromUTF8(name));
            RadirEngine::ScriptLog::Warning(String::NewFromUTF8(
                ("The save file '" + path->ToUTF8() + "' cannot be read; it is kept as '" + name + "'.").c_str()));
            return true;
        }
        catch (...)
        {
            if (!managed::File::Exists(String::NewFromUTF8(name)))
                return false;
        }
    }
    return false;
}

// The file's object when it reads as a usable T, else null.
managed::Object* ReadFile(String* path, managed::Class* type, BinarySave::UsableCheck usable)
{
    // Sized before it is read: a file far beyond what the game writes is not even loaded.
    std::error_code error;
    if (std::filesystem::file_size(path->ToUTF8(), error) > uint64_t(BinarySave::kMaxBytes) && !error)
        return nullptr;
    try
    {
        managed::Object* value = BinarySave::FromBytesOf(managed::File::ReadAllBytes(path), type);
        return value != nullptr && usable(value) ? value : nullptr;
    }
    catch (...)
    {
        return nullptr;
    }
}

// The object of one file, or null (the file set aside) when it does not read as a usable T.
managed::Object* LoadFile(String* path, managed::Class* type, BinarySave::UsableCheck usable)
{
    if (!managed::File::Exists(path))
        return nullptr;
    managed::Object* value = ReadFile(path, type, usable);
    if (value == nullptr)
        SetAside(path);
    return value;
}

String* BackupPathOf(String* path)
{
    return String::NewFromUTF8(path->ToUTF8() + BinarySave::kBackupSuffix);
}
} // namespace

void BinarySave::SaveObject(String* path, managed::Object* value, managed::Class* type, UsableCheck usable)
{
    // No path is no folder to save in (the platform gave none), which must not be mistaken for "/".
    if (path == nullptr)
        managed::Raise(managed::ClassOf<managed::IOException>(), "There is no folder to save in.");
    managed::ArrayOf<uint8_t>* bytes = ToBytes(value);
    // The previous save becomes the backup, so a later fault costs at most one save. An unreadable
    // or unusable file is no backup: it is set aside instead, and the backup it would replace stays.
    if (managed::File::Exists(path))
    {
        if (ReadFile(path, type, usable) != nullptr)
        {
            String* backup = BackupPathOf(path);
            managed::File::Delete(backup);
            managed::File::Move(path, backup);
        }
        else
            SetAside(path);
    }
    managed::File::WriteAllBytes(path, bytes);
}

managed::Object* BinarySave::LoadObject(String* path, managed::Class* type, UsableCheck usable)
{
    if (path == nullptr)
        return nullptr;
    // A save killed mid-write leaves its temporary file; the file or its backup is whole without it.
    std::remove(DurableTemporaryPath(path->ToUTF8()).c_str());
    if (managed::Object* value = LoadFile(path, type, usable))
        return value;
    managed::Object* value = LoadFile(BackupPathOf(path), type, usable);
    if (value != nullptr)
        RadirEngine::ScriptLog::Warning(
            String::NewFromUTF8(("The save file '" + path->ToUTF8() + "' is read from its backup.").c_str()));
    return value;
}

void BinarySave::Delete(String* path)
{
    if (path == nullptr)
        return;
    managed::File::Delete(path);
    managed::File::Delete(BackupPathOf(path));
}

String* BinarySave::PersistentFilePath(const char* name)
{
    String* folder = RadirEngine::Application::get_persistentDataPath();
    if (folder == nullptr || folder->GetLength() == 0)
        return nullptr;
    return String::NewFromUTF8(folder->ToUTF8() + name);
}

managed::ArrayOf<uint8_t>* BinarySave::ToBytes(managed::Object* value)
{
    const std::vector<uint8_t> stream = managed::BinaryFormatter::Serialize(value);
    auto* bytes = managed::ArrayOf<uint8_t>::New(static_cast<int64_t>(stream.size()));
    std::memcpy(bytes->Data(), stream.data(), stream.size());
    return bytes;
}

managed::Object* BinarySave::FromBytesOf(managed::ArrayOf<uint8_t>* bytes, managed::Class* type)
{
    if (bytes == nullptr || bytes->GetLength() > kMaxBytes)
        return nullptr;
    return managed::BinaryFormatter::Deserialize(bytes->Data(), bytes->GetLength(), type);
}

void BinarySave::SaveToPreference(String* key, managed::Object* value)
{
    RadirEngine::PlayerPrefs::SetString(key, managed::Convert::ToBase64String(ToBytes(value)));
}

managed::Object* BinarySave::LoadFromPreferenceOf(String* key, managed::Class* type)
{
    String* text = RadirEngine::PlayerPrefs::GetString(key, nullptr);
    if (text == nullptr || text->GetLength() == 0)
        return nullptr;
    std::vector<uint8_t> bytes;
    if (!managed::base64::Decode(text->View(), bytes) || static_cast<int64_t>(bytes.size()) > kMaxBytes)
        return nullptr;
    return managed::BinaryFormatter::Deserialize(bytes.data(), bytes.size(), type);
}
} // namespace Game
