/*
 * Calls the script-facing WWW functions by their registered names inside a started engine, against
 * a local HTTP server. A request is initialised, polled until done, read and destroyed; the same
 * script object then gets stub requests in m_Ptr to check kinds and access policies. All of this
 * runs in a child, whose result is 0 or the code of the first failed check, and the test at the
 * end compares that exit code.
 */
#include "Classes/Tests/ChildProcess.h"
#include "Platform/Http/Tests/LocalHttpServer.h"
#include "Platform/ScriptingRuntime/Exception.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"
#include "Platform/ScriptingRuntime/Objects.h"
#include "Platform/ScriptingRuntime/ThrownException.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialization/Tests/StubWWW.h"
#include "Runtime/Serialization/WWW/WWW.h"
#include "ScriptApi/Web/WWW.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
// Codes a child returns for the check that failed; 0 is success.
enum WWWBindingFailure : int
{
    // The codes count up from 30, so an exit code of 35 is kWWWNoDisposalException; a code
    // inserted in the middle shifts those after it.
    kWWWNotRegistered = 30,
    kWWWNotDone,
    kWWWWrongBytes,
    kWWWWrongHeaders,
    kWWWWrongRequest,
    kWWWNoDisposalException,
    kWWWWrongDisposalException,
    kWWWCachedBytesGiven,
    kWWWPolicyNotEnforced,
};

// A finished request of four bytes whose kind and access policy a test chooses.
WWW* FinishedRequest(int type, int policy)
{
    StubWWW* request = new StubWWW;
    request->bytes = "data";
    // Already done, so what a read gives depends on the kind and policy and not on a download
    // still under way.
    request->done = true;
    request->type = type;
    request->policy = policy;
    return request;
}

// The cast is unchecked: F must match the registered function's signature exactly, or the call is
// undefined. An unknown name has to be caught by the caller's null check.
template<class F> F RegisteredWWWCall(const char* name)
{
    return reinterpret_cast<F>(managed::InternalCalls::Resolve(name));
}

using ScriptWWW = RadirEngine::WWW;
using ScriptBytes = managed::ArrayOf<uint8_t>;
using ScriptStrings = managed::ArrayOf<managed::String*>;

// Returns at the first failure without destroying the request or shutting the player down; the end
// of the child process clears those up.
int CheckWWWCallsInStartedEngine(const std::string& bundle)
{
    StartEngineThroughTheHost(bundle, false);

    auto init = RegisteredWWWCall<void (*)(ScriptWWW*, managed::String*, ScriptBytes*, ScriptStrings*)>(
        "RadirEngine.WWW::InitWWW");
    auto destroy = RegisteredWWWCall<void (*)(ScriptWWW*, bool)>("RadirEngine.WWW::DestroyWWW");
    auto isDone = RegisteredWWWCall<bool (*)(ScriptWWW*)>("RadirEngine.WWW::get_isDone");
    auto error = RegisteredWWWCall<managed::String* (*)(ScriptWWW*)>("RadirEngine.WWW::get_error");
    auto bytes = RegisteredWWWCall<ScriptBytes* (*)(ScriptWWW*)>("RadirEngine.WWW::get_bytes");
    auto headers = RegisteredWWWCall<managed::String* (*)(ScriptWWW*)>("RadirEngine.WWW::get_responseHeadersString");
    if (init == nullptr || destroy == nullptr || isDone == nullptr || error == nullptr || bytes == nullptr
        || headers == nullptr)
        return kWWWNotRegistered;

    // The reply repeats what the server received, so the body alone shows the method and which
    // header values arrived.
    LocalHttpServer server([](const LocalHttpRequest& request) {
        return LocalHttpReply::Make(200, "OK", request.method + " " + request.Header("X-A") + request.Header("X-B"));
    });
    ScriptWWW* www = static_cast<ScriptWWW*>(managed::NewObject(managed::ClassOf<ScriptWWW>()));
    // Names and values alternate; the odd one out at the end is ignored. An empty post body
    // means no body at all.
    ScriptStrings* requestHeaders = ScriptStrings::New(5);
    // Traced through: X-A is set to 1, then replaced by 2, and X-B has no value and is dropped, so
    // the server answers "GET 2".
    const char* const texts[] = {"X-A", "1", "X-A", "2", "X-B"};
    for (int i = 0; i < 5; ++i)
        requestHeaders->Data()[i] = ScriptingStringNew(texts[i]);
    init(www, ScriptingStringNew(server.Url("/hello").c_str()), ScriptBytes::New(0), requestHeaders);
    // The bytes are read before the done flag. In the other order the download could finish
    // between the two calls and fail the check wrongly.
    if (bytes(www)->GetLength() != 0 && !isDone(www))
        return kWWWWrongBytes;
    // Up to 5000 sleeps of a millisecond, so at least five seconds pass before the request counts
    // as stuck.
    for (int wait = 0; wait < 5000 && !isDone(www); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!isDone(www))
        return kWWWNotDone;
    ScriptBytes* body = bytes(www);
    if (error(www) != nullptr || std::string(reinterpret_cast<const char*>(body->Data()), body->GetLength()) != "GET 2")
        return kWWWWrongBytes;
    // The status line is part of the header string, with "no error" where the server sent "OK".
    if (ScriptingStringToUTF8(headers(www)).find("Status: HTTP/1.1 200 no error\r\n") == CoreString::npos)
        return kWWWWrongHeaders;
    // Exactly one request: neither polling nor reading the properties may start another.
    if (server.Requests().size() != 1 || server.Requests()[0].HasHeader("X-B"))
        return kWWWWrongRequest;

    destroy(www, true);
    // Disposing twice must be harmless. The call stands outside the try block, so an exception
    // here would escape the function.
    destroy(www, true);
    try
    {
        isDone(www);
        return kWWWNoDisposalException;
    }
    catch (const managed::ThrownException& thrown)
    {
        managed::Exception* exception = thrown.GetException();
        // Scripts see both the type and the text, so both are compared.
        if (exception->GetClass()->GetFullName() != std::string("System.NullReferenceException")
            || exception->message == nullptr || exception->message->ToUTF8() != "WWW class has already been disposed.")
            return kWWWWrongDisposalException;
    }
    // Bytes of a cached download are for its asset bundle only; a refused policy raises.
    www->m_Ptr = FinishedRequest(2, 1);
    // The stub is done and holds four bytes, yet the answer must be null, not an empty array and
    // not an exception.
    if (bytes(www) != nullptr)
        return kWWWCachedBytesGiven;
    // Destroyed before m_Ptr is overwritten, as the pointer to this stub would otherwise be lost.
    destroy(www, false);
    www->m_Ptr = FinishedRequest(1, 0);
    try
    {
        bytes(www);
        return kWWWPolicyNotEnforced;
    }
    catch (const managed::ThrownException& thrown)
    {
        managed::Exception* exception = thrown.GetException();
        // A wrong message gives the same code as no exception at all, so 38 stands for either.
        if (exception->message == nullptr
            || exception->message->ToUTF8() != "No valid crossdomain policy available to allow access")
            return kWWWPolicyNotEnforced;
    }
    destroy(www, false);
    ShutdownPlayer(true);
    return 0;
}
} // namespace

TEST(WWWBindings, ScriptRequestsRunAndRefuseAccessAfterDisposal)
{
    // The child's output is printed on failure, next to the code that names the failed check.
    const ChildResult run = RunOnSampleBundle(&CheckWWWCallsInStartedEngine);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}
