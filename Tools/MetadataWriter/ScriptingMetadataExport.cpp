/*
 * Registers the script images compiled into the program and, if no registration error is reported,
 * writes their description to a file below the data folder. Registration has to come first, as
 * Write is given no list of images.
 */
#include "Tools/MetadataWriter/ScriptingMetadataExport.h"

#include "Platform/ScriptingRuntime/MetadataFile.h"
#include "Platform/ScriptingRuntime/Registry.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "ScriptApi/ImmediateGUI/ImmediateGUIRegistration.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <filesystem>
#include <system_error>
#include <vector>

bool WriteScriptingMetadataFile(const std::string& dataFolder, std::string* writtenPath, std::string* error)
{
    // The images the player registers before it starts the runtime.
    RegisterScriptApi();
    RegisterImmediateGUI();
    RegisterEngineScriptImage();
    const std::vector<std::string> errors = managed::Registry::GetErrors();
    if (!errors.empty())
    {
        std::string text;
        // Joins the messages with line breaks between them and none in front of the first.
        for (const std::string& registrationError : errors)
            text += (text.empty() ? "" : "\n") + registrationError;
        *error = text;
        return false;
    }

    const std::filesystem::path folder = std::filesystem::path(dataFolder) / managed::MetadataFile::kFolderName;
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    // A folder that already exists is not an error here.
    if (code)
    {
        *error = "could not create '" + folder.string() + "': " + code.message();
        return false;
    }
    const std::string path = (folder / managed::MetadataFile::kFileName).string();
    // Write is handed `error` to fill in itself.
    if (!managed::MetadataFile::Write(path, error))
        return false;
    if (writtenPath != nullptr)
        *writtenPath = path;
    return true;
}
