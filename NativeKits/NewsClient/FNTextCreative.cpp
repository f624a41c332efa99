#include "NativeKits/NewsClient/FNTextCreative.h"

#include "NativeKits/NewsClient/FNJsonValues.h"

std::shared_ptr<FNTextCreative> FNTextCreative::creativeWithDictionary(const nlohmann::json& dictionary)
{
    return makeFromDictionary<FNTextCreative>(dictionary);
}

void FNTextCreative::initWithDictionary(const nlohmann::json& dictionary)
{
    FNCreative::initWithDictionary(dictionary);
    _title = FNTextValue(FNMember(dictionary, "title"));
    _message = FNTextValue(FNMember(dictionary, "body"));
}
