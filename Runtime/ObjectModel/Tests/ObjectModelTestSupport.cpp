/*
 * Brings the object model up once for the whole test program and gives tests a way to restart it,
 * capture the console and count text. The class registry is built only after the test classes are
 * registered, and the class initializers run last. Shutdown goes the opposite way, with class
 * clean-ups before the shutdown callbacks.
 */
#include "Runtime/ObjectModel/Tests/ObjectModelTestSupport.h"

#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/Tests/StandInClasses.h"

namespace
{
class ObjectModelEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        RegisterTestClasses();
        BuildTestClassRegistry();
        Object::RunClassInitializers();
    }
    void TearDown() override
    {
        Object::RunClassCleanups();
        RunShutdownCallbacks();
    }
};

// Initializing this variable registers the environment before main runs the tests; googletest then
// owns and deletes it.
testing::Environment* const gEnvironment = testing::AddGlobalTestEnvironment(new ObjectModelEnvironment);
} // namespace

void FreshObjectModelTest::SetUp()
{
    Object::StaticDestroy();
    Object::StaticInitialize();
    BuildTestClassRegistry();
}

void FreshObjectModelTest::TearDown()
{
    // Tests delete what they create; a leftover would outlive the map that knew it.
    EXPECT_EQ(Object::GetInstanceIDMap()->size(), 0u);
}

ConsoleCapture::ConsoleCapture()
    : m_Capturing(true)
{
    testing::internal::CaptureStdout();
}

ConsoleCapture::~ConsoleCapture()
{
    Finish();
}

const std::string& ConsoleCapture::Finish()
{
    // Makes repeated calls harmless: the capture is ended once, and later calls, including the
    // destructor's, return or keep the stored text.
    if (m_Capturing)
    {
        m_Text = testing::internal::GetCapturedStdout();
        m_Capturing = false;
    }
    return m_Text;
}

int CountOccurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    // Continues after the whole match, so overlaps are not counted: "aa" occurs twice in "aaaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}
