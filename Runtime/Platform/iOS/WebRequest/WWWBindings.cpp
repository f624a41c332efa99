#include "Runtime/Platform/iOS/WebRequest/WWWBindings.h"

#include "Runtime/CoreServices/Logging/LogEntry.h"
#include "Runtime/Mono/ScriptingAPI.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingStartup.h"
#include "Runtime/Platform/iOS/WebRequest/iPhoneWWW.h"
#include "ScriptApi/Web/WWW.h"

#include <cstring>

namespace
{
using ScriptWWW = RadirEngine::WWW;
using ScriptByteArray = managed::ArrayOf<uint8_t>;
using ScriptStringArray = managed::ArrayOf<managed::String*>;

WWW* NativeWWWOrRaise(ScriptWWW* self)
{
    WWW* request = self != nullptr ? static_cast<WWW*>(self->m_Ptr) : nullptr;
    if (request == nullptr)
        RaiseNullReferenceException("WWW class has already been disposed.");
    return request;
}

ScriptByteArray* NewScriptBytes(const uint8_t* data, size_t size)
{
    ScriptByteArray* bytes = ScriptByteArray::New(int64_t(size));
    if (size != 0 && data != nullptr)
        std::memcpy(bytes->Data(), data, size);
    return bytes;
}

void WWWInitWWW(ScriptWWW* self, managed::String* url, ScriptByteArray* postData, ScriptStringArray* headers)
{
    WWWHeaders requestHeaders;
    if (headers != nullptr)
    {
        const uint32_t count = headers->GetLength();
        for (uint32_t i = 0; i + 1 < count; i += 2)
            requestHeaders[ScriptingStringToUTF8(headers->Data()[i])] = ScriptingStringToUTF8(headers->Data()[i + 1]);
    }
    const CoreString urlText = ScriptingStringToUTF8(url);
    const void* body = postData != nullptr ? postData->Data() : nullptr;
    const int bodyLength = postData != nullptr ? int(postData->GetLength()) : -1;
    self->m_Ptr = WWW::Create(urlText.c_str(), body, bodyLength, requestHeaders);
}

void WWWDestroyWWW(ScriptWWW* self, bool cancel)
{
    WWW* request = static_cast<WWW*>(self->m_Ptr);
    self->m_Ptr = nullptr;
    if (request == nullptr)
        return;
    if (cancel)
        request->Cancel();
    request->Release();
}

managed::String* WWWGetResponseHeadersString(ScriptWWW* self)
{
    const CoreString headers = NativeWWWOrRaise(self)->GetResponseHeaders();
    return ScriptingStringNewLength(headers.c_str(), headers.size());
}

ScriptByteArray* WWWGetBytes(ScriptWWW* self)
{
    WWW* request = NativeWWWOrRaise(self);
    if (request->GetType() == 2)
    {
        RADIR_LOG_ERROR("WWWCached data can only be accessed using the assetBundle property!");
        return nullptr;
    }
    if (request->GetSecurityPolicy() != 1)
        RaiseSecurityException("No valid crossdomain policy available to allow access");
    if (request->GetError().empty() && !request->IsDownloadComplete())
        return NewScriptBytes(nullptr, 0);
    // Complete: the transfer writes no more, so size and data are read together safely.
    return NewScriptBytes(request->GetData(), request->GetSize());
}

managed::String* WWWGetError(ScriptWWW* self)
{
    const CoreString error = NativeWWWOrRaise(self)->GetError();
    if (error.empty())
        return nullptr;
    return ScriptingStringNewLength(error.c_str(), error.size());
}

bool WWWGetIsDone(ScriptWWW* self)
{
    return NativeWWWOrRaise(self)->IsDone();
}

void AddWWWInternalCalls()
{
    ScriptingAddInternalCall("RadirEngine.WWW::InitWWW", reinterpret_cast<const void*>(&WWWInitWWW));
    ScriptingAddInternalCall("RadirEngine.WWW::DestroyWWW", reinterpret_cast<const void*>(&WWWDestroyWWW));
    ScriptingAddInternalCall(
        "RadirEngine.WWW::get_responseHeadersString", reinterpret_cast<const void*>(&WWWGetResponseHeadersString));
    ScriptingAddInternalCall("RadirEngine.WWW::get_bytes", reinterpret_cast<const void*>(&WWWGetBytes));
    ScriptingAddInternalCall("RadirEngine.WWW::get_error", reinterpret_cast<const void*>(&WWWGetError));
    ScriptingAddInternalCall("RadirEngine.WWW::get_isDone", reinterpret_cast<const void*>(&WWWGetIsDone));
}
} // namespace

void InstallPlatformWWW()
{
    WWW::SetCreator(&iPhoneWWW::Make);
}

void RegisterWWWInternalCalls()
{
    InstallPlatformWWW();
    AddEngineInternalCallRegistration(&AddWWWInternalCalls);
}
