#include "ScriptApi/Web/WWW.h"

#include "Platform/ScriptingRuntime/ClassBuilder.h"
#include "Platform/ScriptingRuntime/InternalCalls.h"

namespace RadirEngine
{
void WWW::InitWWW(managed::String* url, managed::ArrayOf<uint8_t>* postData, managed::ArrayOf<managed::String*>* headers)
{
    RADIR_INTERNAL_CALL(void (*)(WWW*, managed::String*, managed::ArrayOf<uint8_t>*, managed::ArrayOf<managed::String*>*),
        "RadirEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])")(this, url, postData, headers);
}

void WWW::DestroyWWW(bool cancel)
{
    RADIR_INTERNAL_CALL(void (*)(WWW*, bool), "RadirEngine.WWW::DestroyWWW(System.Boolean)")(this, cancel);
}

bool WWW::get_isDone()
{
    return RADIR_INTERNAL_CALL(bool (*)(WWW*), "RadirEngine.WWW::get_isDone()")(this);
}

managed::String* WWW::get_error()
{
    return RADIR_INTERNAL_CALL(managed::String* (*)(WWW*), "RadirEngine.WWW::get_error()")(this);
}

managed::ArrayOf<uint8_t>* WWW::get_bytes()
{
    return RADIR_INTERNAL_CALL(managed::ArrayOf<uint8_t>* (*)(WWW*), "RadirEngine.WWW::get_bytes()")(this);
}

managed::String* WWW::get_responseHeadersString()
{
    return RADIR_INTERNAL_CALL(managed::String* (*)(WWW*), "RadirEngine.WWW::get_responseHeadersString()")(this);
}

RADIR_MANAGED_CLASS(WWW, managed::Object, "RadirEngine", "WWW")
{
    RADIR_FIELD(m_Ptr).Internal();
    RADIR_METHOD(InitWWW).Private();
    RADIR_METHOD(DestroyWWW).Private();
    RADIR_METHOD(get_isDone);
    RADIR_METHOD(get_error);
    RADIR_METHOD(get_bytes);
    RADIR_METHOD(get_responseHeadersString);
    RADIR_METHOD(Dispose);
    RADIR_METHOD(Finalize).Override().Family();
}
} // namespace RadirEngine
