/*
 * Replaces the entries of the current GL interface's function table with wrappers that forward to
 * the real function and, while a recording runs, also append a closure making the same call again.
 * Install fills the table, Start and Stop bracket the recorded frame, and Replay runs the closures
 * in order, as often as wanted until the next Start empties them. Data behind pointers is copied
 * at the time of the call, since the caller may reuse its memory before a replay. Calls whose data
 * cannot be captured are counted instead, so a caller should look at that count before trusting a
 * replay. The wrappers are plain static functions, so their state lives in file-level variables
 * and in the statics of each Slot type.
 */
#include "Classes/Benchmarks/GLFrameRecorder.h"

#include "Runtime/Device/GLES/GLInterfaceGLES.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace
{
// One id per entry point. The ids are template arguments, so entries of the same signature, such
// as glDeleteBuffers and glDeleteTextures, still get a Slot type and statics of their own.
enum SlotId : int
{
#define GLES_RECORDER_CORE_ID(name, type, group) kSlot_##name,
#define GLES_RECORDER_EXTENSION_ID(name, type) kSlot_##name,
    GLES_CORE_ENTRY_POINTS(GLES_RECORDER_CORE_ID) GLES_EXTENSION_ONLY_ENTRY_POINTS(GLES_RECORDER_EXTENSION_ID)
#undef GLES_RECORDER_CORE_ID
#undef GLES_RECORDER_EXTENSION_ID
        kSlotCount
};

// The closures hold real function pointers, not the wrappers, so running them does not append to
// this vector while Replay iterates over it.
std::vector<std::function<void()>> gCalls;
// While false, each wrapper just forwards.
bool gRecording = false;
int32_t gClears = 0;
int32_t gDraws = 0;
int32_t gUnreplayable = 0;
// Points at a string literal, so it needs no owner and outlives the recording.
const char* gFirstUnreplayable = nullptr;
// Saved before the table is changed, so the recorder's own queries, finishes and deletes do not go
// through the wrappers. A non-null value also tells Install that the real pointers are already
// saved.
PFNGLGETINTEGERVPROC gGetIntegerv = nullptr;
PFNGLFINISHPROC gFinish = nullptr;
PFNGLDELETESYNCPROC gDeleteSync = nullptr;

// A mapped range whose written bytes are taken when it is unmapped, and written again on replay.
struct PendingMap
{
    GLenum target = 0;
    // The driver's mapping, valid until the unmap. The engine writes through it after the map call
    // has returned, so the bytes cannot be copied at map time.
    uint8_t* pointer = nullptr;
    // Shared with the closure recorded at map time, which thereby sees the bytes filled in at the
    // unmap.
    std::shared_ptr<std::vector<uint8_t>> bytes;
};
std::vector<PendingMap> gPendingMaps;

// Names the replay made, deleted once it ends.
struct ReplayNames
{
    // The glGen entry that made the names; Replay picks the matching delete function from it.
    int slot;
    std::vector<GLuint> names;
};
std::vector<ReplayNames> gReplayNames;
// Indexed 0 to 5 as buffers, textures, framebuffers, renderbuffers, vertex arrays, samplers.
// Install and Replay must keep to the same order.
PFNGLDELETEBUFFERSPROC gDeleteNames[6] = {};

// Fences: the k-th fence the recording made is made again by each replay, and a wait on a fence
// made before the recording (the frame before's) waits on the fence the replay before made at the
// same place, so that a replayed frame waits for the GPU as the engine's did.
std::vector<GLsync> gRecordedFences;
std::vector<GLsync> gOutsideFences; // met in the recording, made before it
std::vector<GLsync> gReplayFences;
// Indexed by position in gOutsideFences. Empty for the first replay after Start, which therefore
// skips its waits on outside fences.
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
    // The extra -1 keeps outside fence 0 apart from recorded fence 0: the second recorded fence
    // gives 1, the first outside one -1, the second outside one -2.
    return -1 - int(outside);
}

// Returns a reference so that a replayed glDeleteSync can null the entry, which keeps the later
// clean-up from deleting that fence twice.
GLsync& ReplayFence(int slot)
{
    static GLsync none = nullptr;
    const size_t at = size_t(slot >= 0 ? slot : -1 - slot);
    std::vector<GLsync>& fences = slot >= 0 ? gReplayFences : gPreviousReplayFences;
    // No such fence in the list: the shared dummy is set to null again on each return, so whatever
    // a caller wrote to it earlier is gone.
    if (at >= fences.size())
        return none = nullptr;
    return fences[at];
}

// PassedThrough is tested before anything else in Slot::Call; the other two decide only for
// entries without a branch of their own there.
enum class Kind
{
    Replayed,
    PassedThrough,
    Unreplayable,
};

void CountUnreplayable(const char* name)
{
    // The old value is tested, so the name stays that of the first call counted.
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
    // Must come before the pointer test: glGetIntegerv takes a pointer and would otherwise count
    // as unreplayable.
    if (StartsWith(name, "glGet") || StartsWith(name, "glIs") || name == "glCheckFramebufferStatus"
        || StartsWith(name, "glLabelObject") || StartsWith(name, "glObjectLabel") || StartsWith(name, "glPushGroupMarker")
        || StartsWith(name, "glPopGroupMarker") || StartsWith(name, "glInsertEventMarker")
        || StartsWith(name, "glPushDebugGroup") || StartsWith(name, "glPopDebugGroup") || StartsWith(name, "glDebugMessage"))
        return Kind::PassedThrough;
    // The glDrawElements prefix takes in the base-vertex and instanced variants as well.
    if (!hasPointer || StartsWith(name, "glDrawElements") || name == "glDrawRangeElements"
        || name == "glVertexAttribPointer" || name == "glVertexAttribIPointer")
        return Kind::Replayed;
    // Also the result for entries such as glBufferData, whose own branch in Slot::Call is reached
    // before the kind is looked at. A new pointer call needs such a branch to be recorded.
    return Kind::Unreplayable;
}

// Zero means that no buffer is bound, in which case GL takes the matching pointer argument as
// client memory and not as an offset.
GLint BoundBuffer(GLenum binding)
{
    GLint name = 0;
    gGetIntegerv(binding, &name);
    return name;
}

// The bytes a client-memory upload of width x height reads under the unpack settings; 0 for a
// format or type not known here.
size_t UploadBytes(GLsizei width, GLsizei height, GLenum format, GLenum type)
{
    // Zero makes the glTexSubImage2D branch count the call instead of copying a guessed number of
    // bytes.
    if (type != GL_UNSIGNED_BYTE || width <= 0 || height <= 0)
        return 0;
    size_t components = 0;
    switch (format)
    {
    case GL_RGBA: components = 4; break;
    case GL_RGB: components = 3; break;
    case GL_RG:
    case GL_LUMINANCE_ALPHA: components = 2; break;
    case GL_RED:
    case GL_ALPHA:
    case GL_LUMINANCE: components = 1; break;
    default: return 0;
    }
    GLint alignment = 4;
    GLint rowLength = 0;
    GLint skipRows = 0;
    GLint skipPixels = 0;
    gGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    gGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
    gGetIntegerv(GL_UNPACK_SKIP_ROWS, &skipRows);
    gGetIntegerv(GL_UNPACK_SKIP_PIXELS, &skipPixels);
    // A row length of 0 is GL's way of saying that rows are as long as the upload is wide.
    const size_t pixelsPerRow = size_t(rowLength > 0 ? rowLength : width);
    const size_t align = size_t(std::max(alignment, 1));
    // Rounds a row up to the alignment: 5 RGB pixels are 15 bytes, which an alignment of 4 makes
    // 16.
    const size_t rowBytes = (pixelsPerRow * components + align - 1) / align * align;
    // The last row is counted without padding, as the caller's memory may end with its last pixel.
    // For 5 x 3 RGB pixels with no skips that is 16 * 2 + 15 = 47 bytes, not 48.
    return rowBytes * size_t(skipRows + height - 1) + size_t(skipPixels + width) * components;
}

// Shared ownership keeps the closures copyable, as std::function requires, without copying the
// data. Null data gives count zeroed elements.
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

// Left undefined: the specialisation below takes a function pointer type apart into its result and
// arguments.
template<int Id, class Fn> struct Slot;

template<int Id, class R, class... A> struct Slot<Id, R (*)(A...)>
{
    // A GL table entry is a bare function pointer and can carry no data, so what Call needs is
    // kept in statics, one set per Id.
    static inline R (*real)(A...) = nullptr;
    static inline Kind kind = Kind::Replayed;
    static inline const char* name = nullptr;

    // Keeps the arguments by value, a pointer as its bare address. That suits plain values and
    // buffer offsets; calls that read client memory need a copy made in Call.
    static void RecordGeneric(A... args)
    {
        if constexpr (Id == kSlot_glDrawElements || Id == kSlot_glDrawElementsBaseVertex
            || Id == kSlot_glDrawElementsInstanced || Id == kSlot_glDrawElementsInstancedBaseVertex)
        {
            // Without an element buffer the indices are in client memory, which may have changed
            // by the time of a replay. The call is counted and not recorded, but Call still makes
            // it for the engine.
            if (BoundBuffer(GL_ELEMENT_ARRAY_BUFFER_BINDING) == 0)
                return CountUnreplayable(name);
        }
        if constexpr (Id == kSlot_glVertexAttribPointer || Id == kSlot_glVertexAttribIPointer)
        {
            // The same for vertex data: the pointer is an offset only while an array buffer is
            // bound.
            if (BoundBuffer(GL_ARRAY_BUFFER_BINDING) == 0)
                return CountUnreplayable(name);
        }
        gCalls.emplace_back([fn = real, arguments = std::make_tuple(args...)] { std::apply(fn, arguments); });
    }

    // Each path makes the real call once. Most branches record first and fall through to the end;
    // fences and maps call early, because they need the result, and return it themselves.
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
            // The values are taken as the last argument because the matrix calls have a transpose
            // flag before them and the vector calls do not.
            auto& values = std::get<sizeof...(A) - 1>(arguments);
            using Element = std::remove_const_t<std::remove_pointer_t<std::remove_reference_t<decltype(values)>>>;
            auto copy = CopyOf<Element>(values, size_t(count) * size_t(components));
            gCalls.emplace_back([fn = real, arguments, copy]() mutable
                {
                    // The stored address is the engine's and may be stale, so the copy's address
                    // replaces it before the call.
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
            // Null is kept as null: it asks GL for storage without contents, and a replay should
            // not upload zeros in its place.
            auto copy = data != nullptr ? CopyOf(static_cast<const uint8_t*>(data), size_t(size)) : nullptr;
            gCalls.emplace_back([fn = real, target, size, copy, usage]
                { fn(target, size, copy != nullptr ? copy->data() : nullptr, usage); });
        }
        else if constexpr (Id == kSlot_glInvalidateFramebuffer || Id == kSlot_glDrawBuffers)
        {
            auto arguments = std::make_tuple(args...);
            auto& list = std::get<sizeof...(A) - 1>(arguments);
            // In both calls the list is the last argument and its length the one before it.
            auto copy = CopyOf(list, size_t(std::get<sizeof...(A) - 2>(arguments)));
            gCalls.emplace_back([fn = real, arguments, copy]() mutable
                {
                    std::get<sizeof...(A) - 1>(arguments) = copy->data();
                    std::apply(fn, arguments);
                });
        }
        else if constexpr (Id == kSlot_glGenBuffers || Id == kSlot_glGenTextures || Id == kSlot_glGenFramebuffers
            || Id == kSlot_glGenRenderbuffers || Id == kSlot_glGenVertexArrays || Id == kSlot_glGenSamplers)
        {
            // The replay makes names of its own, which the frame's later calls never name (they
            // name the engine's, which still hold what the frame put there); it deletes them after.
            const GLsizei count = std::get<0>(std::make_tuple(args...));
            gCalls.emplace_back([fn = real, count]
                {
                    std::vector<GLuint> names(size_t(std::max<GLsizei>(count, 0)));
                    fn(count, names.data());
                    // Kept until the replay is over, when Replay deletes them by their slot.
                    gReplayNames.push_back(ReplayNames {Id, std::move(names)});
                });
        }
        else if constexpr (Id == kSlot_glDeleteBuffers || Id == kSlot_glDeleteTextures || Id == kSlot_glDeleteFramebuffers
            || Id == kSlot_glDeleteRenderbuffers || Id == kSlot_glDeleteVertexArrays || Id == kSlot_glDeleteSamplers)
        {
            // Not made again: the engine's objects the frame deleted are gone, and GL may since have
            // given their names to objects the engine made.
        }
        else if constexpr (Id == kSlot_glTexSubImage2D)
        {
            auto arguments = std::make_tuple(args...);
            const size_t bytes = UploadBytes(std::get<4>(arguments), std::get<5>(arguments), std::get<6>(arguments),
                std::get<7>(arguments));
            // Tested before the size: with an unpack buffer bound the last argument is an offset,
            // so a format unknown to UploadBytes does not matter.
            if (BoundBuffer(GL_PIXEL_UNPACK_BUFFER_BINDING) != 0)
                RecordGeneric(args...);
            else if (bytes == 0)
                CountUnreplayable(name);
            else
            {
                // Copied from the caller's pointer on, skipped rows and pixels included, because
                // GL applies the skips to the copy's address again.
                auto copy = CopyOf(static_cast<const uint8_t*>(std::get<8>(arguments)), bytes);
                gCalls.emplace_back([fn = real, arguments, copy]() mutable
                    {
                        std::get<8>(arguments) = copy->data();
                        std::apply(fn, arguments);
                    });
            }
        }
        else if constexpr (Id == kSlot_glFenceSync)
        {
            // Called first, as later waits and deletes are matched by this handle. Falling through
            // to the end would make a second fence.
            GLsync sync = real(args...);
            const size_t k = gRecordedFences.size();
            gRecordedFences.push_back(sync);
            gCalls.emplace_back([fn = real, k, arguments = std::make_tuple(args...)]
                {
                    // The list is empty after Start, so the first replay grows it as its fences
                    // are made.
                    if (gReplayFences.size() <= k)
                        gReplayFences.resize(k + 1, nullptr);
                    gReplayFences[k] = std::apply(fn, arguments);
                });
            return sync;
        }
        else if constexpr (Id == kSlot_glClientWaitSync || Id == kSlot_glDeleteSync)
        {
            auto arguments = std::make_tuple(args...);
            // Resolved while recording: the engine's handle means nothing to a replay, its place
            // in the lists does.
            const int slot = FenceSlot(std::get<0>(arguments));
            gCalls.emplace_back([fn = real, slot, arguments]() mutable
                {
                    GLsync& sync = ReplayFence(slot);
                    // Nothing to wait on or delete: no replay came before, or the fence is already
                    // deleted.
                    if (sync == nullptr)
                        return;
                    std::get<0>(arguments) = sync;
                    std::apply(fn, arguments);
                    // Nulls the list's entry through the reference, so that neither Replay nor
                    // Start deletes the fence again.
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
            // Resized after the push, which the pending entry sees through the shared pointer. A
            // map without write access leaves it empty, and the replay then maps the range without
            // writing to it.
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
            // Has to run before the real unmap at the end of Call, after which the pointer is no
            // longer valid. A read-only map has no entry here, and just the unmap is recorded.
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
        // The engine gets its call whether it was recorded, counted or left out.
        return real(args...);
    }
};

template<class Fn> struct HasPointer;
template<class R, class... A> struct HasPointer<R (*)(A...)>
{
    // GLsync is a pointer type too, so calls taking a fence count as pointer calls. An empty
    // argument list gives false.
    static constexpr bool value = (std::is_pointer_v<A> || ...);
};

template<int Id, class Fn> void InstallSlot(Fn& slot, const char* name)
{
    using S = Slot<Id, Fn>;
    // An entry the driver lacks stays null for code that tests it. An entry already wrapped is
    // left alone: taking Call as its own real function would make it call itself without end.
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
// May be called again: wrapped entries are skipped and the saved pointers are kept.
bool Install()
{
    GLInterfaceGLES* gl = GetCurrentGLInterface();
    if (gl == nullptr)
        return false;
    GLEntryPointsGLES& table = gl->gl;
    // First run only; on a later one the table holds the wrappers, and saving those would send the
    // recorder's own calls through them.
    if (gGetIntegerv == nullptr)
    {
        gGetIntegerv = table.glGetIntegerv;
        gFinish = table.glFinish;
        gDeleteSync = table.glDeleteSync;
        // All six take (count, names).
        gDeleteNames[0] = table.glDeleteBuffers;
        gDeleteNames[1] = table.glDeleteTextures;
        gDeleteNames[2] = table.glDeleteFramebuffers;
        gDeleteNames[3] = table.glDeleteRenderbuffers;
        gDeleteNames[4] = table.glDeleteVertexArrays;
        gDeleteNames[5] = table.glDeleteSamplers;
    }
// The stringised name is a literal, so Slot::name and gFirstUnreplayable can keep its address.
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
    // Also frees the copied data, which the closures own.
    gCalls.clear();
    gPendingMaps.clear();
    gRecordedFences.clear();
    gOutsideFences.clear();
    // The last replay's fences: no later replay of that recording waits on them.
    for (GLsync sync : gPreviousReplayFences)
    {
        if (sync != nullptr && gDeleteSync != nullptr)
            gDeleteSync(sync);
    }
    // Holds no live fence here, since Replay ends by moving its fences to gPreviousReplayFences
    // and leaving nulls.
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
        // Its closure holds zeros in place of the engine's bytes, so each such range counts as an
        // unreplayable call.
        CountUnreplayable("glMapBufferRange");
    }
    gPendingMaps.clear();
}

int32_t RecordedCalls()
{
    // Counts closures, so uploads, state and fences are in it while deleted objects and uncaptured
    // calls are not: glGenBuffers, glBufferData and glDeleteBuffers give 2.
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

// Starts from whatever GL state is current; the recording holds the frame's state changes but not
// the state it began with.
void Replay()
{
    for (const std::function<void()>& call : gCalls)
        call();
    for (ReplayNames& made : gReplayNames)
    {
        // The final 5 stands for glGenSamplers, the one remaining entry that adds to gReplayNames.
        const int kind = made.slot == kSlot_glGenBuffers ? 0
            : made.slot == kSlot_glGenTextures           ? 1
            : made.slot == kSlot_glGenFramebuffers       ? 2
            : made.slot == kSlot_glGenRenderbuffers      ? 3
            : made.slot == kSlot_glGenVertexArrays       ? 4
                                                         : 5;
        if (gDeleteNames[kind] != nullptr)
            gDeleteNames[kind](GLsizei(made.names.size()), made.names.data());
    }
    // Emptied so that the next replay does not delete these names again.
    gReplayNames.clear();
    // This replay's fences are those the next one's waits meet as the frame before's; any it
    // left undeleted go.
    for (GLsync& sync : gPreviousReplayFences)
    {
        if (sync != nullptr && gDeleteSync != nullptr)
            gDeleteSync(sync);
    }
    // With one fence a frame, replay 1 makes F1 and skips its outside wait; F1 moves here, and
    // replay 2 waits on F1 while making F2. The new list keeps its size, filled with nulls, so
    // that index k stays valid.
    gPreviousReplayFences.swap(gReplayFences);
    gReplayFences.assign(gPreviousReplayFences.size(), nullptr);
}

// To be called outside a recording: it goes through the table, and while recording its binds would
// be recorded and glReadPixels counted as unreplayable.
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
    // Puts back the engine's read framebuffer, which later calls may rely on.
    table.glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(bound));
    // FNV-1a over the bytes.
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : pixels)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// Uses the saved pointer, so it adds nothing to a running recording. Before Install it does
// nothing.
void Finish()
{
    if (gFinish != nullptr)
        gFinish();
}
} // namespace GLFrameRecorder
