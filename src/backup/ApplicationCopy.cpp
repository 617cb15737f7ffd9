/*
 * Works key by key through the name list of one application. The restore compares first, copies
 * only when the user profile lacks the application, and clears a partial copy itself.
 */
#include "backup/ApplicationCopy.h"

#include "profiles/NameList.h"
#include "profiles/ProfileTransfer.h"

// A size of 1 is the list's closing zero alone, so it counts as no keys.
bool HasApplication(HINI profile, const std::string& application) {
    ULONG size = 0;
    return PrfQueryProfileSize(profile, application.c_str(), nullptr, &size) && size > 1;
}

// Names are compared in list order, and two applications without keys are not the same.
bool SameApplication(HINI first, HINI second, const std::string& application) {
    const NameList keys = ReadNameList(first, application.c_str());
    const NameList others = ReadNameList(second, application.c_str());
    if (keys.status != NameListStatus::Read || others.status != NameListStatus::Read ||
        keys.names.empty() || keys.names != others.names) {
        return false;
    }
    for (const std::string& key : keys.names) {
        const ValueRead value = ReadValue(first, application.c_str(), key.c_str());
        const ValueRead other = ReadValue(second, application.c_str(), key.c_str());
        // Two empty values match; two values that both failed to read do not.
        if ((value.status != ValueStatus::Read && value.status != ValueStatus::Empty) ||
            value.status != other.status || value.bytes != other.bytes) {
            return false;
        }
    }
    return true;
}

bool CopyApplication(HINI source, HINI target, const std::string& application) {
    const NameList keys = ReadNameList(source, application.c_str());
    if (keys.status != NameListStatus::Read) {
        return false;
    }
    for (const std::string& key : keys.names) {
        const ValueCopy copied = CopyValue(source, target, application, key, true);
        // A key gone since the list was read is skipped, not a failure.
        if (copied != ValueCopy::Copied && copied != ValueCopy::Absent) {
            return false;
        }
    }
    return true;
}
