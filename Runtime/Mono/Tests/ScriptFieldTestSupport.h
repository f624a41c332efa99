/*
 * Runs the field commands of one script class over a raw instance and hands back what the chosen
 * transfer produced or consumed. Bytes made by WriteScriptFields can go straight to
 * ReadScriptFields, or to ReadScriptThroughTree together with a tree from BuildScriptTree. Each of
 * these calls makes its own transfer, so nothing is shared between calls unless the writer is
 * given a cache. RemapOneID serves remapping transfers, and the fixture owns game objects for
 * reference fields.
 */
#pragma once

#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/Mono/Tests/MonoTransferTestSupport.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/GameObjectUtility.h"
#include "Runtime/Serialization/Transfer/GenerateIDFunctor.h"
#include "Runtime/Serialization/Transfer/StreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/StreamWriteTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeBuildTransfer.h"
#include "Runtime/Serialization/Transfer/TypeTreeReadTransfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Running a script class's field commands over an instance, in each transfer kind.
namespace MonoTests
{
inline ScriptingClassPtr FieldTestClass(const char* name, const char* namespaze = "")
{
    ScriptingClassPtr klass = ScriptingClassFromName("", namespaze, name);
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

// The cast is unchecked, so T must be the native layout of the class that the name finds.
template<class T> T* NewFieldScript(const char* name)
{
    return static_cast<T*>(ScriptingObjectNew(FieldTestClass(name)));
}

inline std::vector<uint8_t> WriteScriptFields(void* instance, ScriptingClassPtr klass, MonoScriptCache* cache = nullptr)
{
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    TransferScriptInstance(transfer, static_cast<ScriptingObjectPtr>(instance), klass, cache);
    // The stream is completed before its length is taken, because the vector is sized from that
    // length and the blocks are then copied into it as one run.
    transfer.Complete();
    std::vector<uint8_t> bytes(writer.GetFileLength());
    MemoryCacherReadBlocks reader(writer.GetBlocks(), uint32_t(bytes.size()), writer.GetCacheSize());
    ReadFileCache(reader, bytes.data(), 0, bytes.size());
    return bytes;
}

// Returns where the transfer ended, so a caller can compare it with bytes.size() to see that the
// whole stream was consumed.
template<class Kind> size_t ReadScriptFields(void* instance, ScriptingClassPtr klass, const std::vector<uint8_t>& bytes)
{
    BlockImage image(bytes, 16);
    Kind transfer(0);
    transfer.SetReader(image.Reader(), 0, bytes.size());
    TransferScriptInstance(transfer, static_cast<ScriptingObjectPtr>(instance), klass, nullptr);
    return transfer.End();
}

inline TypeTree BuildScriptTree(void* instance, ScriptingClassPtr klass)
{
    TypeTree tree;
    TypeTreeBuildTransfer transfer(tree, 0);
    // The script's fields need a root to hang under. ReadScriptThroughTree opens a node of the
    // same name and type, so the two must be changed together.
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptInstance(transfer, static_cast<ScriptingObjectPtr>(instance), klass, nullptr);
    transfer.EndTransfer();
    return tree;
}

// Returns void because ASSERT_NE needs it. A failed assertion leaves only this helper, and the
// calling test goes on.
inline void ReadScriptThroughTree(
    void* instance, ScriptingClassPtr klass, const TypeTree& stored, const std::vector<uint8_t>& bytes)
{
    BlockImage image(bytes, 16);
    TypeTreeReadTransfer transfer(stored.Root(), image.Reader(), 0, bytes.size(), 0);
    ASSERT_NE(transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, true), kNotFound);
    TransferScriptInstance(transfer, static_cast<ScriptingObjectPtr>(instance), klass, nullptr);
    transfer.EndTransfer();
}

// Swaps a single id and passes others through. With from 10 and to 12, id 10 becomes 12 and id 0
// stays 0.
struct RemapOneID : GenerateIDFunctor
{
    InstanceID from = 0;
    InstanceID to = 0;
    InstanceID GenerateInstanceID(InstanceID id, TransferMetaFlags) override { return id == from ? to : id; }
};

inline std::string Managed(managed::String* text)
{
    return ScriptingStringToUTF8(text).c_str();
}

// Game objects for reference fields to point at, destroyed after the test.
class ScriptFieldReferences : public testing::Test
{
protected:
    // The list keeps plain pointers, so a test must not destroy one of these objects itself.
    void TearDown() override
    {
        for (Radir::GameObject* gameObject : m_Objects)
            DestroyObjectWithChecks(gameObject, true);
    }
    Radir::GameObject& NewObject(const char* name)
    {
        Radir::GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_Objects.push_back(gameObject);
        return *gameObject;
    }

private:
    std::vector<Radir::GameObject*> m_Objects;
};
} // namespace MonoTests
