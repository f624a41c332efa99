/*
 * Turns a fixed table of class ids, path ids and names into a sorted list that leads from class
 * and name to an instance id, and from there to the object. Registration fills and sorts the list;
 * until it has run, lookups find nothing. Destroying the resources empties the list again, so
 * later lookups miss as well. The single manager is created and destroyed through the start-up and
 * shut-down table, or created by the accessor when none exists yet.
 */
#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/StringFormat.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ObjectModel/ClassIDs.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
// One row of the table below. Class id and name together form the lookup key; the path id locates
// the object inside the resource file and is what its instance id is derived from.
struct BuiltinResourceDefinition
{
    int32_t classID;
    int64_t pathID;
    const char* name;
};

// Rows may stand in any order, because registration sorts its own copy. A pair of class id and
// name must stay unique, or a lookup could reach just one of the two rows. "Arial.ttf" appears
// three times, with path ids 10103, 10100 and 10102, and is told apart by class.
constexpr BuiltinResourceDefinition kBuiltinResources[] = {
    {kShaderClassID, 17, "Internal-ErrorShader.shader"},
    {kShaderClassID, 62, "Camera-DepthNormalTexture.shader"},
    {kShaderClassID, 64, "Internal-PrePassCollectShadows.shader"},
    {kShaderClassID, 65, "Internal-CombineDepthNormals.shader"},
    {kShaderClassID, 66, "Internal-BlitCopy.shader"},
    {kShaderClassID, 68, "Internal-Clear.shader"},
    {kShaderClassID, 69, "Internal-Colored.shader"},
    {kShaderClassID, 70, "Internal-SplashShadowCaster.shader"},
    {kShaderClassID, 71, "Internal-SplashShadowBlur.shader"},
    {kShaderClassID, 72, "Internal-SplashShadowReceiver.shader"},
    {kShaderClassID, 73, "Internal-SplashShadowReceiverSimple.shader"},
    {kShaderClassID, 102, "Internal-Flare.shader"},
    {kShaderClassID, 105, "Internal-Halo.shader"},
    {kShaderClassID, 9000, "Internal-GUITextureClip.shader"},
    {kShaderClassID, 9001, "Internal-GUITextureClipText.shader"},
    {kShaderClassID, 9002, "Internal-GUITexture.shader"},
    {kShaderClassID, 9003, "Internal-GUITextureBlit.shader"},
    {kShaderClassID, 10101, "Font.shader"},
    {kShaderClassID, 10753, "Sprites-Default.shader"},
    {kTexture2DClassID, 10001, "Soft.psd"},
    {kTexture2DClassID, 10103, "Arial.ttf"},
    {kTexture2DClassID, 10401, "EscToExit_back.png"},
    {kTexture2DClassID, 10402, "EscToExit_text.png"},
    {kTexture2DClassID, 10411, "WarningSign.psd"},
    {kTexture2DClassID, 11001, "GameSkin/box.png"},
    {kTexture2DClassID, 11002, "GameSkin/button active.png"},
    {kTexture2DClassID, 11003, "GameSkin/button hover.png"},
    {kTexture2DClassID, 11004, "GameSkin/button on hover.png"},
    {kTexture2DClassID, 11005, "GameSkin/button on.png"},
    {kTexture2DClassID, 11006, "GameSkin/button.png"},
    {kTexture2DClassID, 11007, "GameSkin/horizontal scrollbar thumb.png"},
    {kTexture2DClassID, 11008, "GameSkin/horizontal scrollbar.png"},
    {kTexture2DClassID, 11009, "GameSkin/horizontalslider.png"},
    {kTexture2DClassID, 11010, "GameSkin/slider thumb active.png"},
    {kTexture2DClassID, 11011, "GameSkin/slider thumb.png"},
    {kTexture2DClassID, 11012, "GameSkin/slidert humb hover.png"},
    {kTexture2DClassID, 11013, "GameSkin/toggle active.png"},
    {kTexture2DClassID, 11014, "GameSkin/toggle hover.png"},
    {kTexture2DClassID, 11015, "GameSkin/toggle on hover.png"},
    {kTexture2DClassID, 11016, "GameSkin/toggle on.png"},
    {kTexture2DClassID, 11017, "GameSkin/toggle on active.png"},
    {kTexture2DClassID, 11018, "GameSkin/toggle.png"},
    {kTexture2DClassID, 11019, "GameSkin/vertical scrollbar thumb.png"},
    {kTexture2DClassID, 11020, "GameSkin/vertical scrollbar.png"},
    {kTexture2DClassID, 11021, "GameSkin/verticalslider.png"},
    {kTexture2DClassID, 11022, "GameSkin/window on.png"},
    {kTexture2DClassID, 11023, "GameSkin/window.png"},
    {kTexture2DClassID, 11024, "GameSkin/textfield.png"},
    {kTexture2DClassID, 11025, "GameSkin/textfield on.png"},
    {kTexture2DClassID, 11026, "GameSkin/textfield hover.png"},
    {kMaterialClassID, 10100, "Arial.ttf"},
    {kMaterialClassID, 10754, "Sprites-Default.mat"},
    {kFontClassID, 10102, "Arial.ttf"},
    {kMeshClassID, 10200, "Sphere.fbx"},
    {kMeshClassID, 10202, "Cube.fbx"},
    {kMeshClassID, 10203, "Cylinder.fbx"},
    {kMeshClassID, 10204, "Plane.fbx"},
    {kMeshClassID, 10205, "Capsule.fbx"},
    {kMeshClassID, 10206, "New-Cylinder.fbx"},
    {kMeshClassID, 10207, "New-Sphere.fbx"},
    {kMeshClassID, 10208, "New-Capsule.fbx"},
    {kMeshClassID, 10209, "New-Plane.fbx"},
    {kMeshClassID, 10210, "Quad.fbx"},
    {kMeshClassID, 10211, "icosphere.fbx"},
    {kMeshClassID, 10212, "icosahedron.fbx"},
    {kMeshClassID, 10213, "pyramid.fbx"},
    {kMonoBehaviourClassID, 11000, "GameSkin/GameSkin.guiskin"},
    {kMonoScriptClassID, 11998, "DeveloperConsole"},
    {kMonoScriptClassID, 11999, "UserAuthorizationDialog"},
    {kMonoScriptClassID, 12001, "GUISkin"},
};
// Adding or removing a row means changing this count too.
static_assert(std::size(kBuiltinResources) == 70);

// Asked for before registration by code that runs early; reported when missing, not ignored.
constexpr const char* kEarlyResourceNames[] = {
    "Internal-Halo.shader",
    "Internal-GUITexture.shader",
    "Soft.psd",
    "UI/UI-Default.shader",
    "UI/UI-DefaultFont.shader",
    "Normal-Diffuse.shader",
};

// The one ordering shared by the sort and the binary search; if the two used different orderings,
// the search would miss entries that exist. Names compare byte by byte and so are case-sensitive,
// and the class id decides only between equal names.
bool EntryLess(const BuiltinResourceEntry& a, const BuiltinResourceEntry& b)
{
    const int order = std::strcmp(a.name, b.name);
    return order != 0 ? order < 0 : a.classID < b.classID;
}

BuiltinResourceManager* gBuiltinResourceManager = nullptr;

void CreateBuiltinResourceManager(void*)
{
    // Memory and construction are separate steps here, so destruction has to mirror them: an
    // explicit destructor call, then a free with the same label.
    void* memory = AllocateForNew(
        sizeof(BuiltinResourceManager), kMemResource, alignof(BuiltinResourceManager), __FILE__, __LINE__);
    gBuiltinResourceManager = new (memory) BuiltinResourceManager();
}

void DestroyBuiltinResourceManager(void*)
{
    // Nothing to do when no manager was created.
    if (gBuiltinResourceManager == nullptr)
        return;
    gBuiltinResourceManager->~BuiltinResourceManager();
    FreeLabeled(gBuiltinResourceManager, kMemResource);
    // Cleared so that the accessor sees there is no manager and does not return freed memory.
    gBuiltinResourceManager = nullptr;
}

// Constructing this namespace-scope object hands both functions to the table, so no other code has
// to call them by name.
const StartupShutdownRegistration gBuiltinResourceRegistration(
    &CreateBuiltinResourceManager, &DestroyBuiltinResourceManager);
} // namespace

BuiltinResourceManager::BuiltinResourceManager()
    : m_Entries(kMemResource)
{
}

void BuiltinResourceManager::RegisterResources()
{
    m_FilePath = kResourceFilePath;
    m_Registered = true;
    // Without a persistent manager the entries are still listed, but with instance id 0.
    PersistentManager* manager = GetPersistentManager();
    // Makes a repeated call rebuild the list instead of doubling it.
    m_Entries.clear();
    for (const BuiltinResourceDefinition& definition : kBuiltinResources)
    {
        const InstanceID instanceID
            = manager != nullptr ? manager->GetInstanceIDFromPathAndPathID(m_FilePath.c_str(), definition.pathID) : 0;
        // The entry keeps the pointer to the name, not a copy; that works because the names are
        // string literals, which live as long as the program.
        m_Entries.push_back(BuiltinResourceEntry {definition.name, definition.classID, definition.pathID, instanceID});
    }
    // Find searches by halving, so the list must be sorted before the first lookup.
    std::sort(m_Entries.begin(), m_Entries.end(), &EntryLess);
}

// The returned pointer leads into m_Entries and is good only until the list is next rebuilt or
// cleared.
const BuiltinResourceEntry* BuiltinResourceManager::Find(int classID, const char* name) const
{
    // Path id and instance id can be 0, since the ordering looks at neither.
    const BuiltinResourceEntry key {name, classID, 0, 0};
    const BuiltinResourceEntry* found = std::lower_bound(m_Entries.begin(), m_Entries.end(), key, &EntryLess);
    // The search yields the first entry not less than the key, which may be a different one.
    // Asking for "Arial.ttf" with a class that has no such row lands on another class's row or on
    // the next name, so both parts are compared again.
    if (found == m_Entries.end() || found->classID != classID || std::strcmp(found->name, name) != 0)
        return nullptr;
    return found;
}

InstanceID BuiltinResourceManager::GetResourceInstanceID(int classID, const char* name) const
{
    const BuiltinResourceEntry* entry = Find(classID, name);
    return entry != nullptr ? entry->instanceID : 0;
}

// Before registration, a name outside the early list gives a silent null. An early name goes on to
// the lookup, finds the list empty and ends in the error message.
Object* BuiltinResourceManager::GetResource(int classID, const char* name)
{
    if (!m_Registered
        && std::none_of(std::begin(kEarlyResourceNames), std::end(kEarlyResourceNames),
            [name](const char* early) { return std::strcmp(early, name) == 0; }))
        return nullptr;

    Object* object = DereferencePPtr(GetResourceInstanceID(classID, name));
    // The typed overload in the header casts the result without a check of its own, so an object
    // of an unrelated class is turned away here. A derived class is accepted.
    if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), classID))
        return object;

    RADIR_LOG_ERROR(FormatString("The resource %s could not be loaded from the resource file!", name).c_str());
    return nullptr;
}

void BuiltinResourceManager::DestroyAllResources()
{
    for (const BuiltinResourceEntry& entry : m_Entries)
    {
        // Goes by live pointers, so resources that were never loaded are passed over, not loaded
        // just to be destroyed.
        if (Object* object = Object::IDToPointer(entry.instanceID))
            DestroyObjectNow(object);
    }
    // Comes after the loop, which needs the ids. The registered flag stays set, so later requests
    // for a resource log an error.
    m_Entries.clear();
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    if (gBuiltinResourceManager == nullptr)
        CreateBuiltinResourceManager(nullptr);
    return *gBuiltinResourceManager;
}
