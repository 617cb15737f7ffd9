#include "backup/ApplicationCopy.h"

#include <vector>

#include "profiles/NameList.h"

bool HasApplication(HINI profile, const std::string& application) {
    ULONG size = 0;
    return PrfQueryProfileSize(profile, application.c_str(), nullptr, &size) && size > 1;
}

bool CopyApplication(HINI source, HINI target, const std::string& application) {
    const NameList keys = ReadNameList(source, application.c_str());
    if (keys.status != NameListStatus::Read) {
        return false;
    }
    for (const std::string& key : keys.names) {
        ULONG size = 0;
        if (!PrfQueryProfileSize(source, application.c_str(), key.c_str(), &size)) {
            return false;
        }
        std::vector<char> value(size);
        ULONG read = size;
        // A query into no room still has to succeed: an empty value is a value.
        char none = 0;
        if (!PrfQueryProfileData(source, application.c_str(), key.c_str(),
                                 size != 0 ? value.data() : &none, &read) ||
            read != size ||
            !PrfWriteProfileData(target, application.c_str(), key.c_str(),
                                 size != 0 ? value.data() : &none, size)) {
            return false;
        }
    }
    return true;
}
