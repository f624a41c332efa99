// libFuzzer entries over the ShaderDef text parser and the sub-program record reader; built by
// radir_fuzz_target:
//   cmake --build build/fuzz --target ShaderTextFuzzer SubProgramRecordFuzzer
//   build/fuzz/Runtime/ShaderDef/ShaderTextFuzzer -max_total_time=60
// RADIR_FUZZ_RECORD selects the record reader.
#include "Runtime/CoreServices/Utilities/StartupShutdownTable.h"
#include "Runtime/ShaderDef/ShaderErrorList.h"
#include "Runtime/ShaderDef/ShaderParser.h"
#include "Runtime/ShaderDef/SubProgramRecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_Started = (RunStartupCallbacks(), true);
    (void)s_Started;
#if defined(RADIR_FUZZ_RECORD)
    ShaderDef::ReadSubProgramRecord(data, data + size);
    ShaderDef::PeekSubProgramType(data, data + size);
#else
    ShaderErrorList errors;
    ShaderDef::ParseShaderText(reinterpret_cast<const char*>(data), size, ShaderDef::kRendererGLES3, errors);
#endif
    return 0;
}
