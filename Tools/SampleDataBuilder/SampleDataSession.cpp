/*
 * Sets up the engine state that objects are built in and takes it down again. The constructor
 * tests for each piece, creates it when it is absent and sets a flag; the destructor reads the
 * same flags and undoes just those pieces. An empty class registry selects the full engine
 * registration, otherwise only the game-object lists and the message table are added. Objects made
 * by Create are remembered by instance ID and destroyed before the rest.
 */
#include "Tools/SampleDataBuilder/SampleDataSession.h"
#include "Runtime/Canvas/CanvasRegistration.h"
#include "Runtime/Fonts/FontsRegistration.h"
#include "Runtime/GlobalIllumination/GlobalIlluminationModule.h"
#include "Runtime/RenderLoops/RenderLoopsRegistration.h"

#include "Runtime/Animator/AnimationRegistration.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/Cameras/CamerasRegistration.h"
#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/LegacyNetwork/LegacyNetworkRegistration.h"
#include "Runtime/Materials/MaterialsRegistration.h"
#include "Runtime/MeshRendering/MeshRenderingRegistration.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageDispatchTable.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/Particles/ParticlesRegistration.h"
#include "Runtime/Physics2D/Physics2DRegistration.h"
#include "Runtime/Physics3D/Physics3DRegistration.h"
#include "Runtime/Player/RegisterEngineClasses.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Texturing/TexturingRegistration.h"

SampleDataSession::SampleDataSession(const char* dataFolder)
{
    // Process-wide services (the object model's state among them); each runs only once.
    RunStartupCallbacks();

    if (GetFileSystem() == nullptr)
    {
        CreateFileSystem();
        m_CreatedFileSystem = true;
    }
    m_PreviousDirectory = FileSystem::SetCurrentDirectory(dataFolder);

    // Object having no class info is the sign that nothing has been registered yet.
    if (Object::GetClassInfo(Object::kClassID) == nullptr)
    {
        // A fresh object model: the engine's classes, registered and initialised as the engine's
        // own initialisation does it.
        m_RegisteredEngineClasses = true;
        RegisterAnimation();
        RegisterAudio();
        RegisterParticles();
        RegisterPhysics2D();
        RegisterPhysics3D();
        RegisterLegacyNetwork();
        RegisterTexturing();
        RegisterMaterials();
        RegisterCameras();
        RegisterMeshRendering();
        RegisterGlobalIllumination();
        RegisterRenderLoops();
        RegisterCanvas();
        RegisterFonts();
        RegisterEngineClasses();
        // This has to follow the last registration above; the class initialisers run only once it
        // is done.
        Object::BuildClassRegistry();
        CreateMessageDispatchTable();
        GetGameManagerTable().InitializeClassIDs();
        Object::RunClassInitializers();
        BuildMessageDispatchTable();
    }
    else
    {
        // Someone else's object model: only what building scenes needs is added.
        if (Radir::GetActiveGameObjectLists() == nullptr)
        {
            Radir::GameObject::InitializeClass();
            m_InitializedGameObjectClass = true;
        }
        if (GetMessageDispatchTable() == nullptr)
        {
            CreateMessageDispatchTable();
            BuildMessageDispatchTable();
            m_CreatedMessageTable = true;
        }
    }

    if (GetPersistentManager() == nullptr)
    {
        CreatePersistentManager();
        m_CreatedPersistentManager = true;
    }
}

SampleDataSession::~SampleDataSession()
{
    // The objects go first, while their classes, the message table and the persistent manager
    // still exist.
    DestroyCreatedObjects();
    if (m_CreatedPersistentManager)
        DestroyPersistentManager();
    if (m_RegisteredEngineClasses)
    {
        // Class clean-ups, then a fresh object model again, so that the engine's own start-up
        // registers its classes from nothing.
        Object::RunClassCleanups();
        CleanupMessageDispatchTable();
        Object::StaticDestroy();
        Object::StaticInitialize();
        GetGameManagerTable().Clear();
    }
    // One or the other: once CleanupClass has freed the table, cleaning it up again would free it
    // twice.
    if (m_InitializedGameObjectClass)
        Radir::GameObject::CleanupClass(); // frees the message table too
    else if (m_CreatedMessageTable)
        CleanupMessageDispatchTable();
    // The old directory is put back for a file system that outlives the session, and before the
    // session's own one is destroyed.
    FileSystem::SetCurrentDirectory(m_PreviousDirectory.c_str());
    if (m_CreatedFileSystem)
        DestroyFileSystem();
}

Object* SampleDataSession::Create(int classID)
{
    Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
    {
        RADIR_LOG_ERROR(FormatString(
            "Sample data: no object of class %d (\"%s\") can be made.", classID, Object::ClassNameOf(classID))
                            .c_str());
        return nullptr;
    }
    object->Reset();
    // The ID is kept, not the pointer: an object destroyed in the meantime then resolves to null
    // in DestroyCreatedObjects and is skipped there.
    m_Created.push_back(object->GetInstanceID());
    return object;
}

void SampleDataSession::DestroyCreatedObjects()
{
    // Newest first: a child's Transform goes before the parent it links to.
    for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
    {
        if (Object* object = Object::IDToPointer(*it))
            DestroyObjectNow(object);
    }
    // With the list empty, the destructor's call finds nothing left to do after an earlier call by
    // hand.
    m_Created.clear();
}
