/*
 * Starts the engine services once for the whole test program and gives each test a clean scene and
 * empty message lists. The environment creates the recording device and registers the object
 * classes before the first test runs. The fixture then collects log and visibility messages in
 * lists shared by the tests, and destroys the game objects it made when a test ends. Two helpers
 * turn an object into a byte vector and read such bytes back through the same RunTransfer call.
 */
#include "Runtime/MeshRendering/Tests/MeshRenderingTestSupport.h"

#include "Runtime/Cameras/Renderers/RendererScene.h"
#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/CoreServices/Jobs/JobSystem.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/Device/GfxDeviceSetup.h"
#include "Runtime/Device/Tests/RecordingGfxDevice.h"
#include "Runtime/Materials/Material.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/NativeMessages.h"
#include "Runtime/ObjectModel/Transform.h"
#include "Runtime/Player/ProgramModules.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Texturing/Texture2D.h"

#include <algorithm>

RADIR_IMPLEMENT_OBJECT_CLASS(TestRenderer)
RADIR_IMPLEMENT_OBJECT_CLASS(StandInAnimator)

namespace
{
RecordingGfxDevice* s_MeshRenderingDevice = nullptr;

// Notes the message as the object's name, a colon and the message name; a component without a game
// object leaves the name blank. The cast requires the receiver to be a component, which holds for
// the Transform class it is registered for.
void HearVisibility(Object* receiver, int messageID, MessageArgument&)
{
    const auto* component = static_cast<const Radir::Component*>(receiver);
    const std::string name = component->GetGameObjectPtr() != nullptr ? component->GetGameObject().GetName() : "";
    MeshRenderingTest::Heard().push_back(name + ":" + GetMessageDispatchTable()->GetMessageName(messageID));
}

void RegisterTestRendererClass()
{
    RegisterClassCallbacks(TestRenderer::kClassID, &TestRenderer::RegisterClass);
    RegisterClassCallbacks(StandInAnimator::kClassID, &StandInAnimator::RegisterClass);
    RegisterClassCallbacks(Texture2D::kClassID, &Texture2D::RegisterClass);
    RegisterClassCallbacks(Radir::Material::kClassID, &Radir::Material::RegisterClass);
}

void RecordMeshRenderingMessage(const char* message, const char*, int, bool)
{
    MeshRenderingTest::Messages().emplace_back(message);
}

class MeshRenderingEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RunStartupCallbacks();
        CreateJobSystem();
        CreateFileSystem();
        s_MeshRenderingDevice = new RecordingGfxDevice(8);
        SetGfxDevice(s_MeshRenderingDevice);
        SetRealGfxDevice(s_MeshRenderingDevice);
        RegisterMeshRendering();
        // Handed over before StartObjectModelForTests, which sets up the object model that the
        // tests create their components in.
        AddProgramClassRegistration(&RegisterTestRendererClass);
        StartObjectModelForTests({.registerMessages = []
            {
                for (const NativeMessage* message : {&kBecameVisible, &kBecameInvisible})
                    RegisterMessageCallback(Transform::kClassID, *message, &HearVisibility, kMessageParameterNone);
            }});
        Object::RunClassPostInitializers();
    }
    void TearDown() override
    {
        Object::RunClassCleanups();
        CleanupMessageDispatchTable();
        // Both device pointers are cleared before the delete, so that later shutdown steps cannot
        // reach a destroyed device through them.
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        delete s_MeshRenderingDevice;
        s_MeshRenderingDevice = nullptr;
        DestroyJobSystem();
        RunShutdownCallbacks();
    }
};
// The initializer does the work: it registers the environment before main runs the tests.
// Googletest takes ownership of the object and deletes it, so no code here may do so.
[[maybe_unused]] testing::Environment* const s_MeshRenderingEnvironment
    = testing::AddGlobalTestEnvironment(new MeshRenderingEnvironment);
} // namespace

std::vector<std::string>& MeshRenderingTest::Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

std::vector<std::string>& MeshRenderingTest::Heard()
{
    static std::vector<std::string> heard;
    return heard;
}

RecordingGfxDevice& MeshRenderingTest::Device()
{
    return *s_MeshRenderingDevice;
}

// Pending scene updates are processed first, so that the node count is current. Renderers left
// behind by one test are thus reported at the start of the next, whose body does not run.
void MeshRenderingTest::SetUp()
{
    Messages().clear();
    Heard().clear();
    GetGlobalCallbacks().logMessage.Register(&RecordMeshRenderingMessage);
    Renderer::ProcessPendingSceneUpdates(true);
    ASSERT_EQ(GetRendererScene().GetNodeCount(), 0u) << "a test left renderers in the scene";
}

void MeshRenderingTest::TearDown()
{
    // Game objects go newest first: A, B, C are destroyed as C, B, A. The scene then has to
    // process the updates and removals this causes, or the next SetUp would still count the nodes.
    for (auto it = m_Roots.rbegin(); it != m_Roots.rend(); ++it)
        DestroyObjectWithChecks(*it, true);
    m_Roots.clear();
    Renderer::ProcessPendingSceneUpdates(true);
    GetRendererScene().ApplyPendingRemovals();
    GetGlobalCallbacks().logMessage.Unregister(&RecordMeshRenderingMessage);
}

Radir::GameObject& MeshRenderingTest::MakeGameObject(const char* name)
{
    Radir::GameObject& gameObject = *CreateGameObject(name, "Transform", nullptr);
    // The list holds plain pointers, so the game object must still exist when TearDown walks it.
    m_Roots.push_back(&gameObject);
    return gameObject;
}

Radir::Component* MeshRenderingTest::AddComponentOfClass(Radir::GameObject& gameObject, int classID)
{
    CoreString error;
    Radir::Component* component = AddComponent(gameObject, classID, nullptr, &error);
    // A failure is recorded with the engine's error text, but the test goes on and the caller
    // receives null.
    EXPECT_NE(component, nullptr) << error.c_str();
    return component;
}

bool MeshRenderingTest::Logged(const std::string& text) const
{
    return CountLogged(text) != 0;
}

// Counts messages that contain the text, not occurrences, so a message with the text twice counts
// once.
int MeshRenderingTest::CountLogged(const std::string& text) const
{
    return int(std::count_if(Messages().begin(), Messages().end(),
        [&](const std::string& message) { return message.find(text) != std::string::npos; }));
}

std::vector<uint8_t> WriteObjectBytes(Object& object)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer write(0);
    write.SetWriter(writer);
    object.RunTransfer(write);
    // The transfer is completed before the length is read, so that the size covers the finished
    // output.
    write.Complete();
    const uint32_t size = uint32_t(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), size, writer.GetCacheSize());
    std::vector<uint8_t> bytes(size);
    ReadFileCache(reader, bytes.data(), 0, size);
    return bytes;
}

void ReadObjectBytes(Object& object, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> copy(bytes);
    // The reader sees one block of the padded size but a data length without the padding: 100
    // bytes give a block of 356 and a length of 100. Access slightly beyond the data thus stays
    // within the allocation. The resize must come before data(), because it can move the memory.
    copy.resize(bytes.size() + 256);
    uint8_t* block = copy.data();
    MemoryCacherReadBlocks reader(&block, uint32_t(bytes.size()), copy.size());
    StreamReadTransfer read(0);
    read.SetReader(reader, 0, bytes.size());
    object.RunTransfer(read);
}
