#include "NativeKits/NewsClient/FNVideoCreative.h"

#include "NativeKits/NewsClient/FNJsonValues.h"

std::shared_ptr<FNVideoCreative> FNVideoCreative::creativeWithDictionary(const nlohmann::json& dictionary)
{
    return makeFromDictionary<FNVideoCreative>(dictionary);
}

void FNVideoCreative::initWithDictionary(const nlohmann::json& dictionary)
{
    FNCreative::initWithDictionary(dictionary);
    _url = FNTextValue(FNMember(dictionary, "video_url"));
    // The video cache does not exist yet: no video is cached, so a video creative is never ready.
}

void FNVideoCreative::tidyVideoCacheDirectory()
{
    // Nothing is cached yet, so there is nothing to tidy.
}
