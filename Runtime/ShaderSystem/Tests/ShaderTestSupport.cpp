/*
 * Captures log messages for tests through the global logMessage callback, and runs the engine's
 * start-up and shut-down callbacks around the whole test program. Constructing a capture empties a
 * process-wide list and registers the hook; destroying it removes the hook and leaves the list as
 * it is. The list is shared between captures, so a new one discards what an earlier one gathered.
 */
#include "Runtime/ShaderSystem/Tests/ShaderTestSupport.h"

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"

#include <gtest/gtest.h>

namespace
{
std::vector<std::string>& CapturedShaderMessages()
{
    static std::vector<std::string> messages;
    return messages;
}

void CaptureShaderMessage(const char* message, const char*, int, bool)
{
    CapturedShaderMessages().push_back(message);
}

// The registries exist between the engine's start-up and shut-down callbacks.
class ShaderSystemEnvironment : public testing::Environment
{
public:
    void SetUp() override { RunStartupCallbacks(); }
    void TearDown() override { RunShutdownCallbacks(); }
};
// gtest takes ownership of the environment and deletes it; the variable exists so that the
// registration runs during static initialisation.
[[maybe_unused]] testing::Environment* const s_ShaderEnvironment
    = testing::AddGlobalTestEnvironment(new ShaderSystemEnvironment);
} // namespace

ShaderLogCapture::ShaderLogCapture()
{
    CapturedShaderMessages().clear();
    GetGlobalCallbacks().logMessage.Register(&CaptureShaderMessage);
}

ShaderLogCapture::~ShaderLogCapture()
{
    GetGlobalCallbacks().logMessage.Unregister(&CaptureShaderMessage);
}

const std::vector<std::string>& ShaderLogCapture::Messages() const
{
    return CapturedShaderMessages();
}

int ShaderLogCapture::Count(const std::string& part) const
{
    int count = 0;
    // A message counts once however often it contains the part, and an empty part matches every
    // message.
    for (const std::string& message : CapturedShaderMessages())
        count += message.find(part) != std::string::npos ? 1 : 0;
    return count;
}
