/*
 * Wraps a pthread with a start handshake, a quit flag, a join and a priority that can be set
 * before or during the run. Run fills in the record, creates the thread and blocks until
 * ThreadEntry has done its setup; ThreadEntry then calls the body, and WaitForExit joins it. The
 * priority fields are shared under m_PriorityLock, the other states through atomics. Sleeping,
 * processor hints and main thread identity are helpers that need no Thread object.
 */
#include "Runtime/CoreServices/Threads/Thread.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <sched.h>
#include <time.h>

namespace
{
// A pthread_t has no reserved invalid value, so a separate flag tells whether the ID has been
// recorded.
std::atomic<bool> s_MainThreadRecorded {false};
std::atomic<ThreadID> s_MainThreadID {};

// Linux keeps 15 characters of a thread name plus the terminator.
constexpr size_t kMaxThreadNameLength = 15;

using SetThreadNameFunction = int (*)(pthread_t, const char*);

// Looked up at run time and only once; null when the C library lacks the function, and the thread
// then goes unnamed.
SetThreadNameFunction LookUpSetThreadName()
{
    static SetThreadNameFunction function
        = reinterpret_cast<SetThreadNameFunction>(dlsym(RTLD_DEFAULT, "pthread_setname_np"));
    return function;
}

// The format must take one %s when name is given and one %d when it is null; only that one
// argument is passed.
void LogThreadError(const char* format, const char* name, int value)
{
    char message[256];
    if (name != nullptr)
        snprintf(message, sizeof(message), format, name);
    else
        snprintf(message, sizeof(message), format, value);
    WriteLogEntry(message, 0, __FILE__, __LINE__, 1, 0);
}
} // namespace

Thread::Thread() = default;

Thread::~Thread()
{
    // The running thread uses this object until its entry returns, so destruction blocks until it
    // has been joined.
    if (m_HasHandle.load(std::memory_order_seq_cst))
        WaitForExit(true);
}

bool Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int processor)
{
    m_QuitSignaled.store(false, std::memory_order_seq_cst);
    m_EntryFunction = entry;
    m_UserData = userData;
    m_Processor = processor;
    m_Result = nullptr;
    {
        Mutex::ScopedLock lock(m_PriorityLock);
        // Until ThreadEntry sets this again, SetPriority only records its value and leaves the
        // system call to the new thread.
        m_NormalPriorityRead = false;
    }
    m_Running.store(true, std::memory_order_seq_cst);
    m_Started.store(false, std::memory_order_relaxed);

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stackSize != 0)
    {
        // pthread_attr_setstacksize rejects a size below the minimum, which would leave the
        // default in place. A size of 0 asks for that default.
        if (stackSize < static_cast<size_t>(PTHREAD_STACK_MIN))
            stackSize = PTHREAD_STACK_MIN;
        pthread_attr_setstacksize(&attributes, stackSize);
    }
    // Published before the thread starts: its body may already wait for itself.
    m_HasHandle.store(true, std::memory_order_seq_cst);
    int result = pthread_create(&m_Handle, &attributes, &Thread::ThreadEntry, this);
    pthread_attr_destroy(&attributes);
    if (result != 0)
    {
        // Taken back so that a later WaitForExit or the destructor does not join a thread that was
        // never created.
        m_HasHandle.store(false, std::memory_order_seq_cst);
        m_Running.store(false, std::memory_order_seq_cst);
        return false;
    }
    // The thread's own setup (its stack allocator's record, its priority) is done before Run
    // returns, not at whatever point of the creator's work the thread is first scheduled: a
    // count of live allocations taken there would otherwise change under the creator.
    m_Started.wait(false, std::memory_order_acquire);
    return true;
}

void* Thread::ThreadEntry(void* record)
{
    Thread* thread = static_cast<Thread*>(record);
    GetMemoryManager().ThreadInitialize(0);

    // Here rather than in Run after the thread is made: the body may set a priority at once.
    {
        // Held across the read and the apply: a concurrent SetPriority either stores its value
        // first and has it applied here, or finds m_NormalPriorityRead set and applies it itself.
        Mutex::ScopedLock lock(thread->m_PriorityLock);
        int policy = 0;
        sched_param parameters {};
        if (pthread_getschedparam(pthread_self(), &policy, &parameters) == 0)
            thread->m_NormalPriority = parameters.sched_priority;
        thread->m_NormalPriorityRead = true;
        if (thread->m_Priority.load(std::memory_order_relaxed) != kNormalPriority)
            thread->ApplyPriority(pthread_self());
    }

    if (thread->m_Name != nullptr)
    {
        if (SetThreadNameFunction setName = LookUpSetThreadName())
        {
            char name[kMaxThreadNameLength + 1];
            TruncateName(thread->m_Name, name, sizeof(name));
            setName(pthread_self(), name);
        }
    }
    thread->m_Started.store(true, std::memory_order_release);
    thread->m_Started.notify_all();

    void* result = thread->m_EntryFunction(thread->m_UserData);
    // Stored before m_Running drops, so whoever sees the thread as stopped also sees its result.
    // Cleanup still follows, so only a join shows that the thread is gone.
    thread->m_Result = result;
    thread->m_Running.store(false, std::memory_order_seq_cst);
    GetMemoryManager().ThreadCleanup();
    return result;
}

void Thread::WaitForExit(bool signalQuit)
{
    if (IsRunning() && signalQuit)
        SignalQuit();
    // Nothing to join: never started, failed to start, or joined already.
    if (!m_HasHandle.load(std::memory_order_seq_cst))
        return;

    bool selfJoin = pthread_equal(m_Handle, pthread_self()) != 0;
    if (selfJoin)
        LogThreadError("***Thread '%s' tried to join itself!***", m_Name != nullptr ? m_Name : "", 0);
    int result = pthread_join(m_Handle, nullptr);
    if (result != 0)
    {
        LogThreadError("Error joining threads: %d", nullptr, result);
        // A thread that cannot be joined would hold its resources forever once its handle is
        // forgotten.
        if (selfJoin)
            pthread_detach(m_Handle);
    }
    // A pthread handle may be joined only once; clearing the flag makes a repeated call return
    // early.
    m_HasHandle.store(false, std::memory_order_seq_cst);
    m_Handle = ThreadID {};
    m_Running.store(false, std::memory_order_seq_cst);
}

void Thread::SignalQuit()
{
    m_QuitSignaled.store(true, std::memory_order_seq_cst);
}

void Thread::SetPriority(ThreadPriority priority)
{
    Mutex::ScopedLock lock(m_PriorityLock);
    if (m_Priority.load(std::memory_order_relaxed) == priority)
        return;
    m_Priority.store(priority, std::memory_order_relaxed);
    // Before the thread has read its normal priority, its start applies this one.
    if (m_NormalPriorityRead && IsRunning() && m_HasHandle.load(std::memory_order_seq_cst))
        ApplyPriority(m_Handle);
}

// With a range of 1 to 99 and a normal priority of 51, below normal gives 1 + 50 / 2 = 26. Under
// Linux's default policy the range is 0 to 0, so all levels map to 0 and ApplyPriority changes
// nothing.
int Thread::MapPriority(ThreadPriority priority, int normalPriority, SchedulingRange range)
{
    switch (priority)
    {
    case kHighPriority:
        return range.maximum;
    case kNormalPriority:
        return normalPriority;
    case kBelowNormalPriority:
        return range.minimum + (normalPriority - range.minimum) / 2;
    default:
        return range.minimum;
    }
}

// Call with m_PriorityLock held and m_NormalPriority already read. The policy stays as it is; only
// the priority within it moves.
void Thread::ApplyPriority(ThreadID handle)
{
    int policy = 0;
    sched_param parameters {};
    if (pthread_getschedparam(handle, &policy, &parameters) != 0)
        return;
    SchedulingRange range {sched_get_priority_min(policy), sched_get_priority_max(policy)};
    int wanted = MapPriority(m_Priority.load(std::memory_order_relaxed), m_NormalPriority, range);
    if (wanted == parameters.sched_priority)
        return;
    parameters.sched_priority = wanted;
    pthread_setschedparam(handle, policy, &parameters);
}

Thread::SleepTime Thread::SplitSleepTime(double seconds)
{
    float value = static_cast<float>(seconds);
    // Written as a negation so that NaN, like zero and negative values, gives no sleep.
    if (!(value > 0.0f))
        return {0, 0};
    float whole = std::floor(value);
    // 1.25 gives 1 second and 250000 microseconds, thus 250000000 nanoseconds. Fractions of a
    // microsecond are dropped.
    long microseconds = static_cast<long>((value - whole) * 1000000.0f);
    return {static_cast<long>(whole), microseconds * 1000};
}

void Thread::Sleep(double seconds)
{
    SleepTime time = SplitSleepTime(seconds);
    timespec request {time.seconds, time.nanoseconds};
    // A signal ends nanosleep early and leaves the remaining time in request, so the loop sleeps
    // just the rest.
    while (nanosleep(&request, &request) != 0 && errno == EINTR)
    {
    }
}

void Thread::YieldProcessor()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

ThreadID Thread::GetCurrentThreadID()
{
    return pthread_self();
}

bool Thread::EqualsCurrentThreadID(ThreadID thread)
{
    return pthread_equal(thread, pthread_self()) != 0;
}

void Thread::InitializeMainThreadID()
{
    // The ID goes first: the release store of the flag publishes it to threads that acquire the
    // flag.
    s_MainThreadID.store(pthread_self(), std::memory_order_relaxed);
    s_MainThreadRecorded.store(true, std::memory_order_release);
}

ThreadID Thread::GetMainThreadID()
{
    return s_MainThreadID.load(std::memory_order_relaxed);
}

bool Thread::CurrentThreadIsMainThread()
{
    // False on every thread until the ID has been recorded.
    return s_MainThreadRecorded.load(std::memory_order_acquire)
        && pthread_equal(s_MainThreadID.load(std::memory_order_relaxed), pthread_self()) != 0;
}

void Thread::TruncateName(const char* name, char* buffer, size_t bufferSize)
{
    if (bufferSize == 0)
        return;
    // A 20-character name in a 16-byte buffer keeps 15 characters, in an 8-byte buffer 7.
    // pthread_setname_np refuses longer names instead of cutting them.
    size_t length = strnlen(name, kMaxThreadNameLength);
    if (length > bufferSize - 1)
        length = bufferSize - 1;
    memcpy(buffer, name, length);
    buffer[length] = '\0';
}
