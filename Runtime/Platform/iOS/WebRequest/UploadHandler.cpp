#include "Runtime/Platform/iOS/WebRequest/UploadHandler.h"

#include "Runtime/Mono/ScriptingAPI.h"

UploadHandler::~UploadHandler()
{
    if (m_ScriptWrapper != 0)
        ScriptingGCHandleFree(m_ScriptWrapper);
}

void UploadHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}
