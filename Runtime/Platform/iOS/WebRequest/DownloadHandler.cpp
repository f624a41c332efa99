/*
 * Frees the script wrapper's handle on destruction; fetch_sub returns the old count, so 1 marks
 * the last owner.
 */
#include "Runtime/Platform/iOS/WebRequest/DownloadHandler.h"

#include "Runtime/Mono/ScriptingAPI.h"

DownloadHandler::~DownloadHandler()
{
    if (m_ScriptWrapper != 0)
        ScriptingGCHandleFree(m_ScriptWrapper);
}

void DownloadHandler::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
        delete this;
}
