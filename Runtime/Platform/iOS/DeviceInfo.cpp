/*
 * Answers the engine's questions about the device and caches most of the answers in process-wide
 * globals. Text queries pass through one helper that keeps the first non-empty result. The model
 * text is mapped to a generation code, and that code in turn decides the screen density and stylus
 * support, so a change to the model table reaches both. The globals have no lock, so calls must
 * stay on one thread. The advertising identifier and its tracking flag are the exceptions that are
 * asked for on every call.
 */
#include "Runtime/Platform/iOS/DeviceInfo.h"

#include "Platform/AppKit/PlatformDevice.h"
#include "Platform/System/ProcessorCount.h"
#include "Runtime/Mono/ScriptingStartup.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Process-wide answers, never freed.
std::string* gVendorIdentifier = nullptr;
std::string* gSystemName = nullptr;
std::string* gSystemVersion = nullptr;
std::string* gDeviceModel = nullptr;
std::string* gPreferredLanguage = nullptr;
int gProcessorCount = -1;
// Zero means both "not looked up yet" and "not recognised", so an unrecognised model is looked up
// again on each call.
int gDeviceGeneration = 0;
// Negative means not computed yet, since 0 is a real answer for a generation without a known
// density.
float gScreenDPI = -1.0f;

// Keeps the first non-empty answer; null until there is one.
const char* KeepFirstAnswer(std::string*& kept, std::string (*query)())
{
    if (kept == nullptr)
    {
        std::string answer = query();
        if (answer.empty())
            return nullptr;
        // The string is never replaced once stored, so the pointer handed out below stays valid
        // for the rest of the process.
        kept = new std::string(std::move(answer));
    }
    return kept->c_str();
}

std::string FirstPreferredLanguage()
{
    const std::vector<std::string> languages = PlatformPreferredLanguages();
    // An empty list becomes an empty string, which KeepFirstAnswer treats as no answer and does
    // not store.
    return languages.empty() ? std::string() : languages.front();
}

bool ModelStartsWith(const char* model, const char* prefix)
{
    // Prefixes that end in a comma keep model families apart: "iPad2," does not match "iPad20,1".
    return std::strncmp(model, prefix, std::strlen(prefix)) == 0;
}

// The decimal number after the prefix's comma.
int ModelNumber(const char* model, const char* prefix)
{
    // Call this only after ModelStartsWith has matched the same prefix, or the pointer may run
    // past the end of the text. "iPad2,5" gives 5, and text without a leading number gives 0.
    return std::atoi(model + std::strlen(prefix));
}

// The generic rows, for models no specific row knows.
int GenericDeviceGeneration(const char* model)
{
    if (ModelStartsWith(model, "iPhone"))
        return 10001;
    if (ModelStartsWith(model, "iPad"))
        return 10002;
    if (ModelStartsWith(model, "iPod"))
        return 10003;
    return 0;
}

int32_t DeviceGetGenerationBinding()
{
    return GetDeviceGeneration();
}
} // namespace

const char* GetAdvertisingIdentifier()
{
    // The identifier changes when the user resets it or limits tracking: asked afresh each time.
    static std::string identifier;
    // Each call overwrites the one static string, so a pointer from an earlier call must not be
    // used after the next one.
    identifier = PlatformAdvertisingIdentifier();
    return identifier.empty() ? nullptr : identifier.c_str();
}

bool IsAdvertisingTrackingEnabled()
{
    return PlatformAdvertisingTrackingEnabled();
}

const char* GetVendorIdentifier()
{
    return KeepFirstAnswer(gVendorIdentifier, &PlatformIdentifierForVendor);
}

const char* GetDeviceIdentifier()
{
    return GetVendorIdentifier();
}

const char* GetSystemName()
{
    return KeepFirstAnswer(gSystemName, &PlatformSystemName);
}

const char* GetSystemVersion()
{
    return KeepFirstAnswer(gSystemVersion, &PlatformSystemVersion);
}

const char* GetDeviceModel()
{
    return KeepFirstAnswer(gDeviceModel, &PlatformMachineName);
}

int QueryProcessorCount()
{
    if (gProcessorCount <= 0)
        gProcessorCount = GetProcessorCount();
    return gProcessorCount;
}

const char* GetPreferredLanguage()
{
    return KeepFirstAnswer(gPreferredLanguage, &FirstPreferredLanguage);
}

// Goes from specific rules to general ones. A model that matches a family but none of its numbers
// falls through to the generic rows instead of failing.
int DeviceGenerationFromModel(const char* model)
{
    if (model == nullptr)
        return 0;
    struct PrefixRow
    {
        const char* prefix;
        int generation;
    };
    // Tested in this order; "iPhone7,2" before "iPhone7,1" as the table gives them.
    static constexpr PrefixRow kFixedRows[] = {{"iPhone3,", 8}, {"iPhone4,", 11}, {"iPhone6,", 18},
        {"iPhone7,2", 21}, {"iPhone7,1", 22}, {"iPhone8,1", 25}, {"iPhone8,2", 26}, {"iPhone8,4", 29},
        {"iPod5,", 14}};
    // These two are compared whole, so another "iPod4," model gets the generic 10003.
    if (std::strcmp(model, "iPhone2,1") == 0)
        return 3;
    if (std::strcmp(model, "iPod4,1") == 0)
        return 9;
    // This family spans two generations, so it cannot be a fixed row: "iPhone5,2" gives 13 and
    // "iPhone5,3" gives 17.
    if (ModelStartsWith(model, "iPhone5,"))
        return ModelNumber(model, "iPhone5,") > 2 ? 17 : 13;
    for (const PrefixRow& row : kFixedRows)
    {
        if (ModelStartsWith(model, row.prefix))
            return row.generation;
    }
    if (ModelStartsWith(model, "iPad2,"))
        return ModelNumber(model, "iPad2,") > 4 ? 15 : 10;
    if (ModelStartsWith(model, "iPad3,"))
        return ModelNumber(model, "iPad3,") > 3 ? 16 : 12;
    if (ModelStartsWith(model, "iPad4,"))
    {
        const int n = ModelNumber(model, "iPad4,");
        // Numbers up to 3 give 19, 4 to 6 give 20, and 7 upwards give 23.
        return n >= 7 ? 23 : (n >= 4 ? 20 : 19);
    }
    if (ModelStartsWith(model, "iPad5,"))
    {
        const int n = ModelNumber(model, "iPad5,");
        if (n == 1 || n == 2)
            return 28;
        if (n >= 3)
            return 24;
    }
    if (ModelStartsWith(model, "iPad6,"))
    {
        // Only 3, 4, 7 and 8 are known here; "iPad6,11" leaves the block and becomes the generic
        // 10002.
        const int n = ModelNumber(model, "iPad6,");
        if (n == 7 || n == 8)
            return 27;
        if (n == 3 || n == 4)
            return 30;
    }
    return GenericDeviceGeneration(model);
}

float ScreenDPIForGeneration(int generation)
{
    // A generation added to the model table needs a case here too, or its density is 0. For
    // example, "iPad2,5" is generation 15 and gives 163, while "iPad2,1" is generation 10 and
    // gives 132.
    switch (generation)
    {
    case 3:
    case 15:
        return 163.0f;
    case 10:
        return 132.0f;
    case 8: case 9: case 11: case 13: case 14: case 17: case 18: case 20: case 21: case 23: case 25: case 28:
    case 29: case 10001: case 10003:
        return 326.0f;
    case 12: case 16: case 19: case 24: case 27: case 30: case 10002:
        return 264.0f;
    case 22:
    case 26:
        return 401.0f;
    default:
        return 0.0f;
    }
}

int GetDeviceGeneration()
{
    if (gDeviceGeneration == 0)
        gDeviceGeneration = DeviceGenerationFromModel(GetDeviceModel());
    return gDeviceGeneration;
}

bool DeviceSupportsStylus()
{
    const int generation = GetDeviceGeneration();
    // By the model table these are "iPad6,7" and "iPad6,8" (27) and "iPad6,3" and "iPad6,4" (30).
    return generation == 27 || generation == 30;
}

float GetScreenDPI()
{
    if (gScreenDPI < 0.0f)
        gScreenDPI = ScreenDPIForGeneration(GetDeviceGeneration());
    return gScreenDPI;
}

void RegisterDeviceInternalCalls()
{
    AddEngineInternalCallRegistration(
        [] { ScriptingAddInternalCall("RadirEngine.iOS.Device::get_generation", reinterpret_cast<const void*>(&DeviceGetGenerationBinding)); });
}
