// libFuzzer entry over whole serialized files (header, metadata and the object reads of the engine
// classes a player's data holds: textures, materials and shaders, meshes and sprites, fonts, lights
// and cameras, animation, audio and particles, as the player registers them); built by
// radir_fuzz_target and run by scripts/fuzz, seeded with Runtime/Serialization/Fuzz/Corpus/SerializedFile.
#include "Runtime/Animator/AnimationRegistration.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/Fonts/FontsRegistration.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/Particles/ParticlesRegistration.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/Tests/SerializedFileFuzzInput.h"
#include "Runtime/Texturing/TexturingRegistration.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
int QuietFileConsole(int, const char*, va_list)
{
    return 0;
}

const std::string& StartEngine()
{
    static const std::string path = []
    {
        SetConsoleHandler(&QuietFileConsole);
        RegisterAnimation();
        RegisterAudio();
        RegisterParticles();
        RegisterTexturing();
        RegisterMaterials();
        RegisterCameras();
        RegisterMeshRendering();
        RegisterFonts();
        const char* const arguments[] = {"SerializedFileFuzzer"};
        StartRuntime(1, arguments);
        InitializeEngine();
        return (std::filesystem::temp_directory_path() / "radir-file-fuzz-").string() + std::to_string(getpid());
    }();
    return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = StartEngine();
    RunSerializedFileInput(data, size, path.c_str());
    // Nothing is left in the temporary folder, however the run ends between inputs.
    unlink(path.c_str());
    return 0;
}
