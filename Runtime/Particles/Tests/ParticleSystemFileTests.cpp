/*
 * Writes one particle system into a serialized file image in memory, stores the image in a
 * temporary folder and reads the system back through the file reader. OneSystemFile builds the
 * image and destroys its source system, so the values checked at the end can come only from the
 * bytes.
 */
#include "Runtime/Particles/Modules/CollisionModule.h"
#include "Runtime/Particles/Modules/InitialModule.h"
#include "Runtime/Particles/Tests/ParticlesTestSupport.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// A file of one particle system with a few non-default values: the whole-file fuzz target's seed
// (Runtime/Serialization/Fuzz/Corpus/SerializedFile/particle-system-le) is this image.
dynamic_array<uint8_t> OneSystemFile()
{
    ParticleSystem& system = NewParticleSystem();
    system.GetParameters().lengthInSec = 2.5f;
    system.GetParameters().randomSeed = 11;
    system.GetInitialModule().maxNumParticles = 64;
    system.GetEmissionModule().m_BurstCount = 1;
    system.GetCollisionModule().enabled = true;
    SerializedFile* file = SerializedFile::Create();
    file->InitializeWrite(0);
    // The system is stored under local ID 1, the same ID that the reading test asks for.
    EXPECT_TRUE(file->WriteObject(system, 1));
    dynamic_array<uint8_t> image;
    EXPECT_TRUE(file->BuildFileImage(image));
    // The image lives in the caller's array, so the file object can go before it is returned.
    file->Release();
    DestroyObjectNow(&system);
    return image;
}
} // namespace

TEST(ParticleSystemFileTests, AStoredSystemReadsBackFromItsFile)
{
    const dynamic_array<uint8_t> image = OneSystemFile();
    // RADIR_PARTICLES_SEED=<path> writes the fuzz seed anew after a layout change.
    if (const char* seedPath = std::getenv("RADIR_PARTICLES_SEED"))
        std::ofstream(seedPath, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), long(image.size()));

    std::string folder = (std::filesystem::temp_directory_path() / "radir-particles-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and the path below must be built after it.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string path = folder + "/one-system";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), long(image.size()));

    SerializedFile* file = SerializedFile::Create();
    ASSERT_EQ(file->InitializeRead(path.c_str(), ResourceImageGroup {}, 7168, 0, 0, ~uint64_t(0)), 0);
    EXPECT_EQ(file->GetClassID(1), ParticleSystem::kClassID);
    ParticleSystem& read = NewParticleSystem();
    bool safeRead = false;
    EXPECT_NE(file->ReadObject(1, false, false, read, safeRead), nullptr);
    // The file is released before its folder is deleted; the object read from it stays valid and
    // is checked afterwards.
    file->Release();
    std::filesystem::remove_all(folder);

    EXPECT_EQ(read.GetParameters().lengthInSec, 2.5f);
    EXPECT_EQ(read.GetParameters().randomSeed, 11u);
    EXPECT_EQ(read.GetInitialModule().maxNumParticles, 64);
    EXPECT_EQ(read.GetEmissionModule().m_BurstCount, 1);
    EXPECT_TRUE(read.GetCollisionModule().enabled);
    DestroyObjectNow(&read);
}
