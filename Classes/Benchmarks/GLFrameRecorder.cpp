#include "Classes/Benchmarks/GLFrameRecorder.h"

#include "Runtime/Device/GLES/GLInterfaceGLES.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace
{
enum SlotId : int
{
#define GLES_RECORDER_CORE_ID(name, type, group) kSlot_##name,
#define GLES_RECORDER_EXTENSION_ID(name, type) kSlot_##name,
    GLES_CORE_ENTRY_POINTS(GLES_RECORDER_CORE_ID) GLES_EXTENSION_ONLY_ENTRY_POINTS(GLES_RECORDER_EXTENSION_ID)
#undef GLES_RECORDER_CORE_ID
#undef GLES_RECORDER_EXTENSION_ID
        kSlotCount
};

std::vector<std::function<void()>> gCalls;
bool gRecording = false;
int32_t gClears = 0;
int32_t gDraws = 0;
int32_t gUnreplayable = 0;
const char* gFirstUnreplayable = nullptr;
PFNGLGETINTEGERVPROC gGetIntegerv = nullptr;
PFNGLFINISHPROC gFinish = nullptr;
PFNGLDELETESYNCPROC gDeleteSync = nullptr;

// A mapped range whose written bytes are taken when it is unmapped, and written again on replay.
struct PendingMap
{
    GLenum target = 0;
    uint8_t* pointer = nullptr;
    std::shared_ptr<std::vector<uint8_t>> bytes;
};
std::vector<PendingMap> gPendingMaps;

// Fences: the k-th fence the recording made is made again by each replay, and a wait on a fence
// made before the recording (the frame before's) waits on the fence the replay before made at the
// same place, so that a replayed frame waits for the GPU as the engine's did.
std::vector<GLsync> gRecordedFences;
std::vector<GLsync> gOutsideFences; // met in the recording, made before it
std::vector<GLsync> gReplayFences;
std::vector<GLsync> gPreviousReplayFences;

// Where a recorded fence handle is during a replay: made by it (>= 0), or one of the frame before
// (-1 - index).
int FenceSlot(GLsync sync)
{
    for (size_t k = 0; k < gRecordedFences.size(); ++k)
    {
        if (gRecordedFences[k] == sync)
            return int(k);
    }
    size_t outside = 0;
    while (outside < gOutsideFences.size() && gOutsideFences[outside] != sync)
        ++outside;
    if (outside == gOutsideFences.size())
        gOutsideFences.push_back(sync);
    return -1 - int(outside);
}

GLsync& ReplayFence(int slot)
{
    static GLsync none = nullptr;
    const size_t at = size_t(slot >= 0 ? slot : -1 - slot);
    std::vector<GLsync>& fences = slot >= 0 ? gReplayFences : gPreviousReplayFences;
    if (at >= fences.size())
        return none = nullptr;
    return fences[at];
}

enum class Kind
{
    Replayed,
    PassedThrough,
    Unreplayable,
};

void CountUnreplayable(const char* name)
{
    if (gUnreplayable++ == 0)
        gFirstUnreplayable = name;
}

bool StartsWith(std::string_view name, std::string_view prefix)
{
    return name.substr(0, prefix.size()) == prefix;
}

// Queries and debug labels and markers change nothing a frame draws; calls with pointers keep
// data only when they are handled below (fences among them), or when the pointer is an offset
// into a bound buffer.
Kind KindOf(std::string_view name, bool hasPointer)
{
    if (StartsWith(name, "glGet") || StartsWith(name, "glIs") || name == "glCheckFramebufferStatus"
        || StartsWith(name, "glLabelObject") || StartsWith(name, "glObjectLabel") || StartsWith(name, "glPushGroupMarker")
        || StartsWith(name, "glPopGroupMarker") || StartsWith(name, "glInsertEventMarker")
        || StartsWith(name, "glPushDebugGroup") || StartsWith(name, "glPopDebugGroup") || StartsWith(name, "glDebugMessage"))
        return Kind::PassedThrough;
    if (!hasPointer || StartsWith(name, "glDrawElements") || name == "glDrawRangeElements"
        || name == "glVertexAttribPointer" || name == "glVertexAttribIPointer")
        return Kind::Replayed;
    return Kind::Unreplayable;
}

GLint BoundBuffer(GLenum binding)
{
    GLint name = 0;
    gGetIntegerv(binding, &name);
    return name;
}

template<class T> std::shared_ptr<std::vector<T>> CopyOf(const T* data, size_t count)
{
    auto copy = std::make_shared<std::vector<T>>(count);
    if (data != nullptr && count != 0)
        std::memcpy(copy->data(), data, count * sizeof(T));
    return copy;
}

// Components per element of the uniform-array calls; 0 for any other slot.
constexpr int UniformComponents(int id)
{
    switch (id)
    {
    case kSlot_glUniform1fv:
    case kSlot_glUniform1iv: return 1;
    case kSlot_glUniform2fv:
    case kSlot_glUniform2iv: return 2;
    case kSlot_glUniform3fv:
    case kSlot_glUniform3iv: return 3;
    case kSlot_glUniform4fv:
    case kSlot_glUniform4iv: return 4;
    case kSlot_glUniformMatrix3fv: return 9;
    case kSlot_glUniformMatrix4fv: return 16;
    default: return 0;
    }
}

template<int Id, class Fn> struct Slot;

template<int Id, class R, class... A> struct Slot<Id, R (*)(A...)>
{
    static inline R (*real)(A...) = nullptr;
    static inline Kind kind = Kind::Replayed;
    static inline const char* name = nullptr;

    static void RecordGeneric(A... args)
    {
        if constexpr (Id == kSlot_glDrawElements || Id == kSlot_glDrawElementsBaseVertex
            || Id == kSlot_glDrawElementsInstanced || Id == kSlot_glDrawElementsInstancedBaseVertex)
        {
            if (BoundBuffer(GL_ELEMENT_ARRAY_BUFFER_BINDING) == 0)
                return CountUnreplayable(name);
        }
        if constexpr (Id == kSlot_glVertexAttribPointer || Id == kSlot_glVertexAttribIPointer)
        {
            if (BoundBuffer(GL_ARRAY_BUFFER_BINDING) == 0)
                return CountUnreplayable(name);
        }
        gCalls.emplace_back([fn = real, arguments = std::make_tuple(args...)] { std::apply(fn, arguments); });
    }

    static R Call(A... args)
    {
        if (!gRecording || kind == Kind::PassedThrough)
            return real(args...);
        constexpr int components = UniformComponents(Id);
        if constexpr (components != 0)
        {
            // (location, count, [transpose,] values)
            auto arguments = std::make_tuple(args...);
            const auto count = std::get<1>(arguments);
            auto& values = std::get<sizeof...(A) - 1>(arguments);
            using Element = std::remove_const_t<std::remove_pointer_t<std::remove_reference_t<decltype(values)>>>;
            auto copy = CopyOf<Element>(values, size_t(count) * size_t(components));
            gCalls.emplace_back([fn = real, arguments, copy]() mutable
                {
                    std::get<sizeof...(A) - 1>(arguments) = copy->data();
                    std::apply(fn, arguments);
                });
        }
        else if constexpr (Id == kSlot_glBufferSubData)
        {
            auto [target, offset, size, data] = std::make_tuple(args...);
            auto copy = CopyOf(static_cast<const uint8_t*>(data), size_t(size));
            gCalls.emplace_back([fn = real, target, offset, size, copy] { fn(target, offset, size, copy->data()); });
        }
        else if constexpr (Id == kSlot_glBufferData)
        {
            auto [target, size, data, usage] = std::make_tuple(args...);
            auto copy = data != nullptr ? CopyOf(static_cast<const uint8_t*>(data), size_t(size)) : nullptr;
            gCalls.emplace_back([fn = real, target, size, copy, usage]
                { fn(target, size, copy != nullptr ? copy->data() : nullptr, usage); });
        }
        else if constexpr (Id == kSlot_glInvalidateFramebuffer || Id == kSlot_glDrawBuffers)
        {
            auto arguments = std::make_tuple(args...);
            auto& list = std::get<sizeof...(A) - 1>(arguments);
            auto copy = CopyOf(list, size_t(std::get<sizeof...(A) - 2>(arguments)));
            gCalls.emplace_back([fn = real, arguments, copy]() mutable
                {
                    std::get<sizeof...(A) - 1>(arguments) = copy->data();
                    std::apply(fn, arguments);
                });
        }
        else if constexpr (Id == kSlot_glFenceSync)
        {
            GLsync sync = real(args...);
            const size_t k = gRecordedFences.size();
            gRecordedFences.push_back(sync);
            gCalls.emplace_back([fn = real, k, arguments = std::make_tuple(args...)]
                {
                    if (gReplayFences.size() <= k)
                        gReplayFences.resize(k + 1, nullptr);
                    gReplayFences[k] = std::apply(fn, arguments);
                });
            return sync;
        }
        else if constexpr (Id == kSlot_glClientWaitSync || Id == kSlot_glDeleteSync)
        {
            auto arguments = std::make_tuple(args...);
            const int slot = FenceSlot(std::get<0>(arguments));
            gCalls.emplace_back([fn = real, slot, arguments]() mutable
                {
                    GLsync& sync = ReplayFence(slot);
                    if (sync == nullptr)
                        return;
                    std::get<0>(arguments) = sync;
                    std::apply(fn, arguments);
                    if constexpr (Id == kSlot_glDeleteSync)
                        sync = nullptr;
                });
        }
        else if constexpr (Id == kSlot_glMapBufferRange)
        {
            auto [target, offset, length, access] = std::make_tuple(args...);
            void* pointer = real(args...);
            auto bytes = std::make_shared<std::vector<uint8_t>>();
            if (pointer != nullptr && (access & GL_MAP_WRITE_BIT) != 0)
                gPendingMaps.push_back(PendingMap {target, static_cast<uint8_t*>(pointer), bytes});
            bytes->resize((access & GL_MAP_WRITE_BIT) != 0 ? size_t(length) : 0);
            gCalls.emplace_back([fn = real, target, offset, length, access, bytes]
                {
                    void* mapped = fn(target, offset, length, access);
                    if (mapped != nullptr && !bytes->empty())
                        std::memcpy(mapped, bytes->data(), bytes->size());
                });
            return pointer;
        }
        else if constexpr (Id == kSlot_glUnmapBuffer)
        {
            const GLenum target = std::get<0>(std::make_tuple(args...));
            for (size_t i = 0; i < gPendingMaps.size(); ++i)
            {
                if (gPendingMaps[i].target != target)
                    continue;
                std::memcpy(gPendingMaps[i].bytes->data(), gPendingMaps[i].pointer, gPendingMaps[i].bytes->size());
                gPendingMaps.erase(gPendingMaps.begin() + std::ptrdiff_t(i));
                break;
            }
            RecordGeneric(args...);
        }
        else if (kind == Kind::Unreplayable)
            CountUnreplayable(name);
        else
        {
            if constexpr (Id == kSlot_glClear)
                ++gClears;
            if constexpr (Id == kSlot_glDrawArrays || Id == kSlot_glDrawElements || Id == kSlot_glDrawElementsBaseVertex
                || Id == kSlot_glDrawArraysInstanced || Id == kSlot_glDrawElementsInstanced
                || Id == kSlot_glDrawElementsInstancedBaseVertex)
                ++gDraws;
            RecordGeneric(args...);
        }
        return real(args...);
    }
};

template<class Fn> struct HasPointer;
template<class R, class... A> struct HasPointer<R (*)(A...)>
{
    static constexpr bool value = (std::is_pointer_v<A> || ...);
};

template<int Id, class Fn> void InstallSlot(Fn& slot, const char* name)
{
    using S = Slot<Id, Fn>;
    if (slot == nullptr || slot == &S::Call)
        return;
    S::real = slot;
    S::name = name;
    S::kind = KindOf(name, HasPointer<Fn>::value);
    slot = &S::Call;
}
} // namespace

namespace GLFrameRecorder
{
bool Install()
{
    GLInterfaceGLES* gl = GetCurrentGLInterface();
    if (gl == nullptr)
        return false;
    GLEntryPointsGLES& table = gl->gl;
    if (gGetIntegerv == nullptr)
    {
        gGetIntegerv = table.glGetIntegerv;
        gFinish = table.glFinish;
        gDeleteSync = table.glDeleteSync;
    }
#define GLES_RECORDER_INSTALL_CORE(name, type, group) InstallSlot<kSlot_##name>(table.name, #name);
#define GLES_RECORDER_INSTALL_EXTENSION(name, type) InstallSlot<kSlot_##name>(table.name, #name);
    GLES_CORE_ENTRY_POINTS(GLES_RECORDER_INSTALL_CORE)
    GLES_EXTENSION_ONLY_ENTRY_POINTS(GLES_RECORDER_INSTALL_EXTENSION)
#undef GLES_RECORDER_INSTALL_CORE
#undef GLES_RECORDER_INSTALL_EXTENSION
    return gGetIntegerv != nullptr && gFinish != nullptr;
}

void Start()
{
    gCalls.clear();
    gPendingMaps.clear();
    gRecordedFences.clear();
    gOutsideFences.clear();
    gReplayFences.clear();
    gPreviousReplayFences.clear();
    gClears = 0;
    gDraws = 0;
    gUnreplayable = 0;
    gFirstUnreplayable = nullptr;
    gRecording = true;
}

void Stop()
{
    gRecording = false;
    // A range still mapped has bytes the recording never saw.
    for (const PendingMap& map : gPendingMaps)
    {
        (void)map;
        CountUnreplayable("glMapBufferRange");
    }
    gPendingMaps.clear();
}

int32_t RecordedCalls()
{
    return int32_t(gCalls.size());
}

int32_t RecordedClears()
{
    return gClears;
}

int32_t RecordedDraws()
{
    return gDraws;
}

int32_t UnreplayableCalls()
{
    return gUnreplayable;
}

const char* FirstUnreplayableCall()
{
    return gFirstUnreplayable;
}

void Replay()
{
    for (const std::function<void()>& call : gCalls)
        call();
    // This replay's fences are those the next one's waits meet as the frame before's; any it
    // left undeleted go.
    for (GLsync& sync : gPreviousReplayFences)
    {
        if (sync != nullptr && gDeleteSync != nullptr)
            gDeleteSync(sync);
    }
    gPreviousReplayFences.swap(gReplayFences);
    gReplayFences.assign(gPreviousReplayFences.size(), nullptr);
}

uint64_t ChecksumOfShownFrame(int width, int height)
{
    GLInterfaceGLES* gl = GetCurrentGLInterface();
    if (gl == nullptr || width <= 0 || height <= 0)
        return 0;
    GLEntryPointsGLES& table = gl->gl;
    GLint bound = 0;
    table.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &bound);
    table.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    table.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    table.glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(bound));
    // FNV-1a over the bytes.
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : pixels)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

void Finish()
{
    if (gFinish != nullptr)
        gFinish();
}
} // namespace GLFrameRecorder
