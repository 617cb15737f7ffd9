#include "backup/ApplicationCopy.h"

#include "profiles/NameList.h"
#include "profiles/ProfileTransfer.h"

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
        const ValueCopy copied = CopyValue(source, target, application, key, true);
        if (copied != ValueCopy::Copied && copied != ValueCopy::Absent) {
            return false;
        }
    }
    return true;
}
