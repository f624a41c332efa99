/*
 * Prepares the class registry once for a whole test program and supplies the helpers that feed
 * stored bytes to settings objects and collect log messages. The environment registers itself
 * during static initialization, so linking this code in is enough.
 */
#include "Runtime/Player/Tests/SettingsTestSupport.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/Player/SettingsClassRegistration.h"

#include <algorithm>

namespace
{
// The settings classes registered as the engine registers them, with their class callbacks.
class SettingsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The order matters: classes are registered before the registry is built from them, and
        // their initializers run last.
        RunStartupCallbacks();
        RegisterSettingsClasses();
        Object::BuildClassRegistry();
        GetGameManagerTable().InitializeClassIDs();
        Object::RunClassInitializers();
    }
};

// Runs before main, in time for RUN_ALL_TESTS; googletest takes ownership of the environment.
testing::Environment* const gEnvironment = testing::AddGlobalTestEnvironment(new SettingsEnvironment);

void RecordMessage(const char* message, const char*, int, bool)
{
    SettingsLogCapture::Messages().push_back(message);
}
} // namespace

SettingsImage::SettingsImage(std::vector<uint8_t> bytes, size_t blockSize)
    : m_Size(bytes.size())
{
    // Rounds up and keeps at least one block: 17 bytes in blocks of 16 take 2 blocks, and an empty
    // image still takes 1.
    const size_t blocks = std::max<size_t>((bytes.size() + blockSize - 1) / blockSize, 1);
    // The filler makes a read beyond the real bytes show up as odd values rather than plausible
    // zeros.
    m_Storage.assign(blocks * blockSize, 0xCD);
    std::copy(bytes.begin(), bytes.end(), m_Storage.begin());
    // The blocks point into m_Storage, which must not be resized from here on.
    for (size_t i = 0; i < blocks; ++i)
        m_Blocks.push_back(m_Storage.data() + i * blockSize);
    m_Reader = std::make_unique<MemoryCacherReadBlocks>(m_Blocks.data(), uint32_t(m_Size), blockSize);
}

SettingsLogCapture::SettingsLogCapture()
{
    // The list is shared by all captures, so starting a second one discards what the first has
    // collected.
    Messages().clear();
    GetGlobalCallbacks().logMessage.Register(&RecordMessage);
}

SettingsLogCapture::~SettingsLogCapture()
{
    GetGlobalCallbacks().logMessage.Unregister(&RecordMessage);
}

std::vector<std::string>& SettingsLogCapture::Messages()
{
    static std::vector<std::string> messages;
    return messages;
}
