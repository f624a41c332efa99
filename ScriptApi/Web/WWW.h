#pragma once

#include "Platform/ScriptingRuntime/Array.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Dictionary.h"
#include "Platform/ScriptingRuntime/ClassLibrary/Encoding.h"
#include "Platform/ScriptingRuntime/Object.h"
#include "Platform/ScriptingRuntime/String.h"

namespace RadirEngine
{
// A web request made by a script: its one field is the native request, of which the script
// object holds one reference until Dispose (or the finalizer) drops it. Read its body and
// headers once isDone is true.
struct WWW : managed::Object
{
    using HeaderDictionary = managed::Dictionary<managed::String*, managed::String*>;

    void* m_Ptr;

    static constexpr const char16_t* kStatusLinePrefix = u"HTTP/";
    static constexpr const char* kStatusKey = "STATUS";
    static constexpr const char* kContentTypeKey = "CONTENT-TYPE";
    static constexpr const char16_t* kCharsetMarker = u"charset";
    static constexpr const char* kHeadersNotDoneMessage
        = "WWW is not finished downloading yet: its response headers cannot be read.";
    static constexpr const char* kTextNotDoneMessage = "WWW is not finished downloading yet: its text cannot be read.";
    static constexpr const char* kNullHeaderBlockMessage = "The response header block is null.";
    static constexpr const char* kUnknownEncodingPrefix = "Unsupported text encoding '";
    static constexpr const char* kUnknownEncodingSuffix = "' in the response; decoding the text as UTF-8.";

    // The script constructor: starts the request. postData null for a GET; headers may be null.
    static WWW* New(managed::String* url, managed::ArrayOf<uint8_t>* postData, HeaderDictionary* headers);
    void Construct(managed::String* url, managed::ArrayOf<uint8_t>* postData, HeaderDictionary* headers);

    // Names and values alternating in enumeration order; null for null.
    static managed::ArrayOf<managed::String*>* FlattenHeaders(HeaderDictionary* headers);
    // One entry per "Name: value" line, the name upper-cased, a later line replacing an earlier
    // one; a first line that is a status line is kept whole under kStatusKey.
    static HeaderDictionary* ParseHeaders(managed::String* block);

    // headers: names and values alternating; postData null for a GET.
    void InitWWW(
        managed::String* url, managed::ArrayOf<uint8_t>* postData, managed::ArrayOf<managed::String*>* headers);
    void DestroyWWW(bool cancel);
    bool get_isDone();
    managed::String* get_error();
    managed::ArrayOf<uint8_t>* get_bytes();
    // The raw response-header block.
    managed::String* ResponseHeaderText();

    // Raise RadirEngine.RadirException before isDone.
    HeaderDictionary* ResponseHeaders();
    managed::String* get_text();
    // The character set the content type names, UTF-8 when it names none or one unknown here.
    managed::Encoding* TextEncoding();

    // Cancels the transfer and releases the request.
    void Dispose() { DestroyWWW(true); }
    // Only releases it: the finalizer thread must not wait on the transfer.
    void Finalize();
};
RADIR_MANAGED_TYPE(WWW);
} // namespace RadirEngine
