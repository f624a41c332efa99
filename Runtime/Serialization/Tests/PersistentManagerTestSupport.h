#pragma once

#include "Runtime/CoreServices/Callbacks/GlobalCallbacks.h"
#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/GameManagerTable.h"
#include "Runtime/ObjectModel/GlobalGameManager.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"
#include "Runtime/ObjectModel/NamedObject.h"
#include "Runtime/ObjectModel/PPtr.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/PersistentManager/PersistentManager.h"
#include "Runtime/Serialization/Tests/TransferTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

// Assets the persistence tests store: a value, a reference (also held as the object itself and
// as an asset), and the after-load calls they got. Reads are counted; while
// `s_DereferenceWhileReading` is set a read dereferences the reference from inside the transfer,
// which loading must refuse.
class PersistenceTestAsset : public NamedObject
{
    RADIR_OBJECT_CLASS(PersistenceTestAsset, NamedObject, 321)

public:
    PersistenceTestAsset(MemoryLabel label, ObjectCreationMode mode)
        : NamedObject(label, mode)
    {
    }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Other, "m_Other");
        if constexpr (TransferFunction::kIsReading)
        {
            // Holds the referenced object itself, as component lists do.
            m_OtherObject = ResolveInstanceIDForRead(
                m_Other.GetInstanceID(), (transfer.GetFlags() & kTransferLoadingThreadProduce) != 0);
            if (s_BeforeCastingTheReference != nullptr)
                s_BeforeCastingTheReference();
            // And as its class, as script fields are bound: the cast reads the class bits.
            m_OtherAsset = Object::DynamicCast<PersistenceTestAsset>(m_OtherObject);
            ++s_ReadCount;
            if (s_DereferenceWhileReading)
                m_Dereferenced = DereferencePPtr(m_Other.GetInstanceID());
        }
    }
    void OnAfterLoad(AwakeFromLoadMode mode) override
    {
        m_AfterLoadMode = mode;
        s_AfterLoadOrder.push_back(GetInstanceID());
    }
    void OnAfterLoadThreaded() override { ++m_ThreadedCalls; }

    int32_t m_Value = 0;
    PPtr<Object> m_Other;
    Object* m_OtherObject = nullptr;
    PersistenceTestAsset* m_OtherAsset = nullptr;
    Object* m_Dereferenced = nullptr;
    int m_AfterLoadMode = -1;
    int m_ThreadedCalls = 0;

    static inline int s_ReadCount = 0;
    static inline bool s_DereferenceWhileReading = false;
    // Called by a read between resolving the reference and casting it.
    static inline void (*s_BeforeCastingTheReference)() = nullptr;
    static inline std::vector<InstanceID> s_AfterLoadOrder;
};

// Writes four bytes more than any reader takes, as a class whose layout changed would.
class MismatchTestAsset : public NamedObject
{
    RADIR_OBJECT_CLASS(MismatchTestAsset, NamedObject, 322)

public:
    MismatchTestAsset(MemoryLabel label, ObjectCreationMode mode)
        : NamedObject(label, mode)
    {
    }
    RADIR_DECLARE_RUN_TRANSFER
    template<class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Values[0], "m_A");
        transfer.Transfer(m_Values[1], "m_B");
        transfer.Transfer(m_Values[2], "m_C");
        transfer.Transfer(m_Values[3], "m_D");
        transfer.Transfer(m_Values[4], "m_E");
        if constexpr (TransferFunction::kIsWriting)
        {
            int32_t extra = 0;
            transfer.Transfer(extra, "m_Extra");
        }
    }
    int32_t m_Values[5] = {};
};

using LogCapture = TransferLogCapture;

// A file system, the read manager, a fresh object model with the test classes and a persistent
// manager; files go to a fresh temporary folder.
class PersistentManagerTest : public testing::Test
{
protected:
    using ClassRegistration = void (*)();

    void SetUp() override;
    void TearDown() override;

    // Starts the object model over with the given classes (and the object model's own bases).
    void RebuildRegistry(const std::vector<ClassRegistration>& classes);
    // The classes every test has; fixtures add their own.
    virtual std::vector<ClassRegistration> Classes() const;

    std::string PathTo(const std::string& name) const { return m_Folder + "/" + name; }
    template<class T> T* Create()
    {
        return static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }
    PersistenceTestAsset* CreateAsset(int32_t value, const char* name = "")
    {
        PersistenceTestAsset* asset = Create<PersistenceTestAsset>();
        asset->m_Value = value;
        asset->SetName(name);
        return asset;
    }
    // Writes the objects under the path ids and destroys them, so the file is all that is left.
    void WriteAndForget(const std::string& path, std::vector<WriteObjectEntry> entries, uint32_t options = 0);
    static void DestroyEverything();
    static std::vector<uint8_t> ReadFileBytes(const std::string& path);
    static void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

    PersistentManager& Manager() { return *GetPersistentManager(); }

    std::string m_Folder;
};

// Scene files: game objects and transforms registered and started, and the message dispatch
// table built; RegisterMessages adds callbacks before the table is built.
class SceneFileTest : public PersistentManagerTest
{
protected:
    std::vector<ClassRegistration> Classes() const override;
    void SetUp() override;
    void TearDown() override;
    virtual void RegisterMessages() { }
    // Runs the start-up table first, which creates the scene manager and the message list.
    bool m_RunStartupCallbacks = false;
};

// A class with no fields of its own, registered under `ID`: enough for the loaders to produce it.
#define EMPTY_TEST_OBJECT_CLASS(Name, Base, ID)                                                                        \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
        RADIR_OBJECT_CLASS(Name, Base, ID)                                                                             \
                                                                                                                       \
    public:                                                                                                            \
        Name(MemoryLabel label, ObjectCreationMode mode)                                                               \
            : Base(label, mode)                                                                                        \
        {                                                                                                              \
        }                                                                                                              \
        RADIR_DECLARE_RUN_TRANSFER                                                                                     \
    };                                                                                                                 \
    RADIR_IMPLEMENT_OBJECT_CLASS(Name)                                                                                 \
    RADIR_IMPLEMENT_RUN_TRANSFER(Name)
