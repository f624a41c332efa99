#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/Tests/MonoLogRecorder.h"
#include "Runtime/Mono/Tests/MonoTestEnvironment.h"
#include "Runtime/Mono/Tests/ScriptFieldTestClasses.h"
#include "Runtime/Mono/Tests/ScriptFieldTestSupport.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/ObjectModel/RectTransform.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace MonoTests;

namespace
{
// A persistent manager over a fresh temporary folder, for storing behaviours and reading them back.
class ScriptTypeRecords : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "radir-script-types-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        CreateFileSystem();
        CreateAsyncReadManager();
        CreatePersistentManager();
    }
    void TearDown() override
    {
        for (InstanceID id : m_Made)
            DestroyObjectNow(Object::IDToPointer(id));
        DestroyPersistentManager();
        DestroyFileSystem();
        std::filesystem::remove_all(m_Folder);
    }

    MonoScript& MakeScript(const char* className)
    {
        auto* script = static_cast<MonoScript*>(
            Object::CreateByClassID(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(script->GetInstanceID());
        script->Init(CoreString(), className, "", "MonoTestsA.dll", false);
        script->RebuildScriptCache();
        return *script;
    }
    MonoBehaviour& MakeBehaviour(MonoScript& script)
    {
        auto* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateByClassID(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        behaviour->SetScript(PPtr<MonoScript>(&script));
        EXPECT_NE(behaviour->GetInstance(), nullptr) << script.GetScriptClassName().c_str();
        return *behaviour;
    }
    template<class T> static T& Fields(MonoBehaviour& behaviour)
    {
        return *static_cast<T*>(static_cast<void*>(behaviour.GetInstance()));
    }
    // The behaviour stored at the path id, loaded from its file.
    MonoBehaviour* Load(const std::string& path, int64_t pathID)
    {
        const InstanceID id = GetPersistentManager()->GetInstanceIDFromPathAndPathID(path.c_str(), pathID);
        auto* loaded = Object::DynamicCast<MonoBehaviour>(DereferencePPtr(id));
        if (loaded != nullptr)
            m_Made.push_back(id);
        return loaded;
    }

    std::string m_Folder;
    std::vector<InstanceID> m_Made;
};
} // namespace

// A script that gains a field after its behaviour was stored: its record's layout differs from
// the script's, so the behaviour is read field by field by name and the new field keeps the
// default its initialiser gave it. A script that did not change reads its record as equal.
TEST_F(ScriptTypeRecords, AScriptThatGainedAFieldReadsTheStoredOnesByNameAndKeepsTheNewOnesDefault)
{
    MonoScript& grown = MakeScript("LayoutBeforeScript");
    MonoScript& steady = MakeScript("FieldBaseScript");
    MonoBehaviour& before = MakeBehaviour(grown);
    Fields<LayoutBeforeScript>(before).kept = 11;
    Fields<LayoutBeforeScript>(before).last = 22;
    MonoBehaviour& unchanged = MakeBehaviour(steady);
    Fields<FieldBaseScript>(unchanged).baseValue = 5;
    const std::string path = m_Folder + "/scripts.assets";
    const WriteObjectEntry entries[] = {{&grown, 1}, {&steady, 2}, {&before, 3}, {&unchanged, 4}};
    ASSERT_TRUE(GetPersistentManager()->WriteFile(path.c_str(), entries, 4));

    // The script's class gains a field between "kept" and "last".
    grown.Init(CoreString(), "LayoutAfterScript", "", "MonoTestsA.dll", false);
    grown.RebuildScriptCache();
    // Destroyed before the file is opened again, which would keep them destroyed.
    DestroyObjectNow(&before);
    DestroyObjectNow(&unchanged);
    MonoBehaviour* after = Load(path, 3);
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after->GetInstance(), nullptr);
    EXPECT_EQ(after->GetScriptClassName(), "LayoutAfterScript");
    EXPECT_EQ(Fields<LayoutAfterScript>(*after).kept, 11);
    EXPECT_EQ(Fields<LayoutAfterScript>(*after).added, 7);
    EXPECT_EQ(Fields<LayoutAfterScript>(*after).last, 22);

    MonoBehaviour* same = Load(path, 4);
    ASSERT_NE(same, nullptr);
    ASSERT_NE(same->GetInstance(), nullptr);
    EXPECT_EQ(Fields<FieldBaseScript>(*same).baseValue, 5);

    SerializedFile* file = GetPersistentManager()->GetSerializedFile(path.c_str());
    ASSERT_NE(file, nullptr);
    const ObjectInfo* grownInfo = file->FindObjectInfo(3);
    const ObjectInfo* steadyInfo = file->FindObjectInfo(4);
    ASSERT_TRUE(grownInfo != nullptr && steadyInfo != nullptr);
    ASSERT_TRUE(grownInfo->typeID < 0 && steadyInfo->typeID < 0 && grownInfo->typeID != steadyInfo->typeID);
    EXPECT_EQ(file->FindTypeRecord(grownInfo->typeID)->layoutState, TypeRecord::kLayoutDiffers);
    EXPECT_EQ(file->FindTypeRecord(steadyInfo->typeID)->layoutState, TypeRecord::kLayoutEqual);
}

// Without stored layouts a behaviour whose script lost a field reads fewer bytes than were stored;
// the report names the script when it is loaded, and says so when the reference leads nowhere.
TEST_F(ScriptTypeRecords, AMismatchedBehaviourNamesItsScriptWhenItIsLoaded)
{
    MonoScript& shrunk = MakeScript("LayoutAfterScript");
    MonoBehaviour& named = MakeBehaviour(shrunk);
    MonoBehaviour& orphan = MakeBehaviour(shrunk);
    const std::string path = m_Folder + "/untyped.assets";
    const WriteObjectEntry entries[] = {{&shrunk, 1}, {&named, 2}, {&orphan, 3}};
    ASSERT_TRUE(GetPersistentManager()->WriteFile(path.c_str(), entries, 3, SerializedFile::kWriteWithoutTypeTrees));
    shrunk.Init(CoreString(), "LayoutBeforeScript", "", "MonoTestsA.dll", false);
    shrunk.RebuildScriptCache();
    DestroyObjectNow(&named);
    DestroyObjectNow(&orphan);

    const char* kTail = " has a different serialization layout when loading. (Read ";
    struct Case
    {
        int64_t pathID;
        const char* script;
    };
    const Case cases[] = {{2, "A script behaviour (probably LayoutBeforeScript?)"},
        {3, "A script behaviour (script unknown or not yet loaded)"}};
    for (const Case& entry : cases)
    {
        if (entry.pathID == 3)
            DestroyObjectNow(&shrunk); // the reference now leads to no loaded script
        LogRecorder log;
        Load(path, entry.pathID);
        bool reported = false;
        for (const LogRecorder::Entry& logged : LogRecorder::Entries())
            reported |= logged.message.rfind(std::string(entry.script) + kTail, 0) == 0;
        EXPECT_TRUE(reported) << entry.script;
    }
}

// References among the objects of one file hold whatever the order they are stored and read
// in: the first behaviour names the second and a rect transform, both stored after it, and the
// second names the first back. Loaded from either behaviour, or whole as a scene (whose objects
// are all produced before any is read, the script included), all three are linked.
TEST_F(ScriptTypeRecords, ReferencesToObjectsStoredLaterInTheFileAreKept)
{
    // The test images have no engine classes: rect transforms get wrappers of a stand-in class.
    GetTestMonoManager().SetScriptingClassForClassID(
        UI::RectTransform::kClassID, FieldTestClass("FieldTarget", "MonoTests"));
    constexpr int64_t kAsScene = 0;
    for (int64_t loadedFirst : {int64_t(2), int64_t(3), kAsScene})
    {
        SCOPED_TRACE(loadedFirst);
        MonoScript& script = MakeScript("FieldLinkScript");
        MonoBehaviour& first = MakeBehaviour(script);
        MonoBehaviour& second = MakeBehaviour(script);
        auto* rect = static_cast<UI::RectTransform*>(
            Object::CreateByClassID(UI::RectTransform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        Fields<FieldLinkScript>(first).partner = &Fields<FieldLinkScript>(second);
        Fields<FieldLinkScript>(first).rect = static_cast<FieldTarget*>(GetManagedWrapper(rect));
        Fields<FieldLinkScript>(first).mark = 1;
        Fields<FieldLinkScript>(second).partner = &Fields<FieldLinkScript>(first);
        Fields<FieldLinkScript>(second).mark = 2;
        const std::string path = m_Folder + "/links" + std::to_string(loadedFirst) + ".assets";
        const WriteObjectEntry entries[] = {{&script, 1}, {&first, 2}, {&second, 3}, {rect, 4}};
        ASSERT_TRUE(GetPersistentManager()->WriteFile(path.c_str(), entries, 4));
        DestroyObjectNow(&first);
        DestroyObjectNow(&second);
        DestroyObjectNow(rect);

        InstanceID ids[4] = {};
        if (loadedFirst == kAsScene)
        {
            dynamic_array<InstanceID> loaded;
            ASSERT_EQ(
                GetPersistentManager()->LoadFileCompletely(path.c_str(), nullptr, &loaded, kLoadFileSceneMode, nullptr),
                0);
            GetPersistentManager()->AwakeAllThreadedObjects();
            ASSERT_EQ(loaded.size(), 4u);
            std::copy(loaded.begin(), loaded.end(), ids);
        }
        else
        {
            ASSERT_NE(Load(path, loadedFirst), nullptr);
            for (int64_t pathID = 1; pathID <= 4; ++pathID)
                ids[pathID - 1] = GetPersistentManager()->GetInstanceIDFromPathAndPathID(path.c_str(), pathID);
        }
        m_Made.insert(m_Made.end(), ids + 1, ids + 4);
        auto* a = Object::DynamicCast<MonoBehaviour>(DereferencePPtr(ids[1]));
        auto* b = Object::DynamicCast<MonoBehaviour>(DereferencePPtr(ids[2]));
        ASSERT_TRUE(a != nullptr && b != nullptr && a->GetInstance() != nullptr && b->GetInstance() != nullptr);
        EXPECT_EQ(Fields<FieldLinkScript>(*a).mark, 1);
        EXPECT_EQ(Fields<FieldLinkScript>(*b).mark, 2);
        EXPECT_EQ(Fields<FieldLinkScript>(*a).partner, &Fields<FieldLinkScript>(*b));
        EXPECT_EQ(Fields<FieldLinkScript>(*b).partner, &Fields<FieldLinkScript>(*a));
        ASSERT_NE(Fields<FieldLinkScript>(*a).rect, nullptr);
        EXPECT_EQ(ScriptingObjectGetInstanceID(Fields<FieldLinkScript>(*a).rect), ids[3]);
        EXPECT_NE(DereferencePPtr(ids[3]), nullptr);
        DestroyObjectNow(&script);
        if (loadedFirst == kAsScene)
            m_Made.push_back(ids[0]);
    }
    GetTestMonoManager().RebuildClassIDToScriptingClass();
}
