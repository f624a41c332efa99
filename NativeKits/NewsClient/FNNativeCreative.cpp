/*
 * Keeps the "data" member as the creative's contents and turns the game's report of a viewing into
 * the base show followed by one action.
 */
#include "NativeKits/NewsClient/FNNativeCreative.h"

#include "NativeKits/NewsClient/FNJsonValues.h"

std::shared_ptr<FNNativeCreative> FNNativeCreative::creativeWithDictionary(const nlohmann::json& dictionary)
{
    return makeFromDictionary<FNNativeCreative>(dictionary);
}

void FNNativeCreative::initWithDictionary(const nlohmann::json& dictionary)
{
    FNCreative::initWithDictionary(dictionary);
    // Copied, so the contents do not depend on the dictionary's lifetime.
    if (const nlohmann::json* data = FNMember(dictionary, "data"))
        _contents = *data;
}

void FNNativeCreative::viewed(bool positive)
{
    // The base show: a native creative has no screen of its own.
    FNCreative::show();
    if (positive)
        doPositiveAction();
    else
        doNegativeAction();
}
