#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine
{
// A web request made by a script: its one field is the native request, of which the script
// object holds one reference until Dispose (or the finalizer) drops it.
struct WWW : managed::Object
{
    void* m_Ptr;

    // headers: names and values alternating; postData null for a GET.
    void InitWWW(managed::String* url, managed::ArrayOf<uint8_t>* postData, managed::ArrayOf<managed::String*>* headers);
    void DestroyWWW(bool cancel);
    bool get_isDone();
    managed::String* get_error();
    managed::ArrayOf<uint8_t>* get_bytes();
    managed::String* get_responseHeadersString();

    // Cancels the transfer and releases the request.
    void Dispose() { DestroyWWW(true); }
    void Finalize() { DestroyWWW(false); }
};
RADIR_MANAGED_TYPE(WWW);
} // namespace RadirEngine
