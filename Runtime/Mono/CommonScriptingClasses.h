#pragma once

#include "Runtime/Mono/ScriptingTypes.h"

// The core class-library record of the scripting manager: the image that holds the engine's
// Object wrapper, then the "mscorlib.dll" classes and methods the engine tests against.
// Collections and IEnumerator are in "System.Collections", the rest in "System".
struct CommonScriptingClasses
{
    ScriptingImagePtr engineImage = nullptr;
    ScriptingClassPtr enumClass = nullptr;
    ScriptingClassPtr iEnumerator = nullptr;
    ScriptingClassPtr systemObject = nullptr;
    ScriptingClassPtr intPtr = nullptr;
    ScriptingClassPtr uInt16 = nullptr;
    ScriptingClassPtr uInt32 = nullptr;
    ScriptingClassPtr int16 = nullptr;
    ScriptingClassPtr int64 = nullptr;
    ScriptingClassPtr boolean = nullptr;
    ScriptingClassPtr multicastDelegate = nullptr;
    ScriptingClassPtr hashtable = nullptr;
    ScriptingClassPtr arrayList = nullptr;
    ScriptingClassPtr dateTime = nullptr;
    ScriptingClassPtr iDictionary = nullptr;
    ScriptingClassPtr iList = nullptr;
    ScriptingClassPtr byteClass = nullptr;
    ScriptingClassPtr charClass = nullptr;
    ScriptingClassPtr int32 = nullptr;
    ScriptingClassPtr string = nullptr;
    ScriptingClassPtr single = nullptr;
    ScriptingClassPtr singleArray = nullptr;
    ScriptingClassPtr doubleClass = nullptr;
    ScriptingMethodPtr iEnumeratorMoveNext = nullptr;
    ScriptingMethodPtr iEnumeratorCurrent = nullptr;
    ScriptingMethodPtr iDisposableDispose = nullptr;
};
