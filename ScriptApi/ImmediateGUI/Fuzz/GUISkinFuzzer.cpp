// libFuzzer entry over stored GUI skins: the input is a skin asset's script fields (its built-in
// and custom styles with their states, offsets and text settings, its font and GUI settings), read
// into a fresh skin as a loaded asset is; the skin is then enabled and made current, every style
// is enumerated and looked up by name and measured, and the fields are written back. Built by
// radir_fuzz_target and run by scripts/fuzz, seeded with Fuzz/Corpus (skins the field writer wrote).
#include "Platform/ScriptingRuntime/Heap.h"
#include "Runtime/CoreServices/Logging/Console.h"
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Mono/EngineScriptImage.h"
#include "Runtime/Mono/Fuzz/FuzzScriptingStart.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/Serialization/ScriptFieldCommands.h"
#include "Runtime/Player/Tests/ObjectModelTestStart.h"
#include "Runtime/Serialization/Files/FileSystem.h"
#include "Runtime/Serialization/Transfer/BlockMemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/MemoryCacherReadBlocks.h"
#include "Runtime/Serialization/Transfer/StreamReadTransfer.h"
#include "Runtime/Serialization/Transfer/StreamWriteTransfer.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/ImmediateGUI/GUIContent.h"
#include "ScriptApi/ImmediateGUI/GUISkin.h"
#include "ScriptApi/ImmediateGUI/GUIStyle.h"
#include "ScriptApi/ImmediateGUI/Tests/ImmediateGUIModules.h"
#include "ScriptApi/ScriptApiRegistration.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr size_t kBlockSize = 16;

// The object model, the script library with the GUI's classes, and the GUI module; the skin class.
ScriptingClassPtr StartGUI()
{
    SetConsoleHandler([](int, const char*, va_list) { return 0; });
    RunStartupCallbacks();
    CreateFileSystem();
    RegisterImmediateGUIModules();
    StartObjectModelForTests({.postInitializers = true});
    RegisterScriptApi();
    RegisterEngineScriptImage();
    StartFuzzScripting("radir-skin-fuzz-XXXXXX", {kEngineScriptImageName});
    CreateIMGUIModule();
    ScriptingClassPtr klass = ScriptingClassFromName("", "RadirEngine", "GUISkin");
    if (klass == nullptr)
        std::abort();
    return klass;
}

// The input in blocks of their own, the last cut short: a read past a block's end is caught.
struct Blocks
{
    explicit Blocks(const uint8_t* data, size_t size)
    {
        for (size_t at = 0; at < size; at += kBlockSize)
            storage.emplace_back(data + at, data + std::min(size, at + kBlockSize));
        if (storage.empty())
            storage.emplace_back(1, 0);
        for (std::vector<uint8_t>& block : storage)
            pointers.push_back(block.data());
    }
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> pointers;
};

void Measure(RadirEngine::GUIStyle* style, RadirEngine::GUIContent* content)
{
    if (style == nullptr)
        return;
    style->get_name();
    style->CalcSize(content);
    style->CalcHeight(content, 64.0f);
    float least = 0.0f;
    float most = 0.0f;
    style->CalcMinMaxWidth(content, least, most);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScriptingClassPtr klass = StartGUI();
    Blocks blocks(data, size);
    MemoryCacherReadBlocks reader(blocks.pointers.data(), uint32_t(size), kBlockSize);
    auto* skin = managed::New<RadirEngine::GUISkin>();
    StreamReadTransfer read(0);
    read.SetReader(reader, 0, size);
    TransferScriptInstance(read, static_cast<ScriptingObjectPtr>(static_cast<void*>(skin)), klass, nullptr);
    read.End();
    skin->OnEnable();
    skin->MakeActive();
    auto* content = RadirEngine::GUIContent::SharedTempFromText(managed::String::NewFromUTF8("Play <b>now</b>"));
    managed::ArrayOf<RadirEngine::GUIStyle*>* styles = skin->EnumerateStyles();
    for (uint32_t i = 0; styles != nullptr && i < styles->GetLength(); ++i)
    {
        RadirEngine::GUIStyle* style = styles->Data()[i];
        Measure(style, content);
        if (style != nullptr)
            skin->TryFindStyle(style->get_name());
    }
    for (int32_t i = 0; i < RadirEngine::GUISkin::kBuiltInStyleCount; ++i)
        skin->LookupStyle(managed::String::NewFromUTF8(RadirEngine::GUISkin::BuiltInKey(i)));
    skin->LookupStyle(managed::String::NewFromUTF8("no such style"));
    BlockMemoryCacheWriter writer(kMemSerialization);
    StreamWriteTransfer write(0);
    write.SetWriter(writer);
    TransferScriptInstance(write, static_cast<ScriptingObjectPtr>(static_cast<void*>(skin)), klass, nullptr);
    write.Complete();
    RadirEngine::GUISkin::s_Current = nullptr;
    // Its engine object goes as an unloaded asset's does.
    RadirEngine::Object::DestroyImmediate(skin, true);
    // The styles' native records go with their finalizers, which the player's finalizer thread
    // runs; here they run now and then on this thread.
    static unsigned inputs = 0;
    if (++inputs % 64 == 0)
    {
        managed::Heap::Collect();
        managed::Heap::RunPendingFinalizers();
    }
    return 0;
}
