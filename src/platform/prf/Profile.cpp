/*
 * Implements the profile calls on top of shared in-memory profiles. Queries and writes turn their
 * handle into a SharedProfile through ProfileFor: a live handle leads to a copy cached for its
 * environment variable, any other to the table that PrfOpenProfile fills and PrfCloseProfile
 * empties. An edit of a live profile is written within the call, while one of an opened profile
 * waits for the flush at the close. The mutexes here cover only the table, the live copies and the
 * test hook; none is held while a profile is queried, edited or flushed.
 */
#include "platform/prf/Profile.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/dos/Machine.h"
#include "platform/dos/Paths.h"
#include "platform/prf/FaultInjection.h"
#include "platform/prf/ProfileStore.h"

using prf::Bytes;
using prf::ProfileEdit;
using prf::SharedProfile;

namespace {

// Guards openedProfiles and nextHandle.
std::mutex handlesMutex;
std::unordered_map<HINI, std::shared_ptr<SharedProfile>> openedProfiles;
// Counts up and is not reset, so a closed handle does not come to mean another profile. It starts
// at 1 because 0 reports a failed open; the live handles are negative.
HINI nextHandle = 1;

// A live profile is the file its environment variable names in the machine booted now; its copy
// is kept while that stays the same file, so a newly booted machine gets its own.
struct LiveProfile {
    std::string hostPath;
    std::shared_ptr<SharedProfile> profile;
};
// Guards liveUser and liveSystem.
std::mutex liveMutex;
LiveProfile liveUser;
LiveProfile liveSystem;

std::atomic<int> writesBeforeFailure{-1};

std::mutex afterSizeMutex;
std::function<void(const char*, const char*)> afterSizeHook;
// Lets RunAfterSizeHook return without taking the mutex when no hook is set.
std::atomic<bool> afterSizeHookSet{false};

bool IsLive(HINI hini) {
    return hini == HINI_USERPROFILE || hini == HINI_SYSTEMPROFILE;
}

std::optional<std::string> HostPathOf(std::string_view os2Path) {
    std::string hostPath;
    if (ResolvePath(os2Path, hostPath) != NO_ERROR) {
        return std::nullopt;
    }
    return hostPath;
}

std::shared_ptr<SharedProfile> OpenLive(HINI hini) {
    std::string os2Path;
    // The variable is looked up at each call, so a changed path is noticed at the next use of the
    // live handle.
    if (DosScanEnv(hini == HINI_USERPROFILE ? "USER_INI" : "SYSTEM_INI", os2Path) != NO_ERROR) {
        return nullptr;
    }
    const auto hostPath = HostPathOf(os2Path);
    if (!hostPath) {
        return nullptr;
    }
    std::lock_guard lock(liveMutex);
    LiveProfile& live = hini == HINI_USERPROFILE ? liveUser : liveSystem;
    // A failed open leaves the profile null, so the next call tries again. Opening under the lock
    // keeps two threads from both filling the same entry.
    if (!live.profile || live.hostPath != *hostPath) {
        live = {*hostPath, SharedProfile::Open(*hostPath, prf::MissingFile::Create)};
    }
    return live.profile;
}

std::shared_ptr<SharedProfile> ProfileFor(HINI hini) {
    if (IsLive(hini)) {
        return OpenLive(hini);
    }
    std::lock_guard lock(handlesMutex);
    const auto found = openedProfiles.find(hini);
    // The caller gets its own reference, so the profile outlives a PrfCloseProfile on another
    // thread during the call.
    return found != openedProfiles.end() ? found->second : nullptr;
}

// Counts a write against the allowance set for tests; false once it is used up.
bool WriteAllowed() {
    int left = writesBeforeFailure.load();
    // A failed exchange reloads `left`; a successful one leaves the value from before the
    // decrement in it. With an allowance of 2, the calls see 2, 1 and 0, so the third is refused.
    // -1 skips the loop and allows the write.
    while (left > 0 && !writesBeforeFailure.compare_exchange_weak(left, left - 1)) {
    }
    return left != 0;
}

void RunAfterSizeHook(const char* app, const char* key) {
    if (!afterSizeHookSet) {
        return;
    }
    std::function<void(const char*, const char*)> hook;
    {
        // The hook is copied so that it runs without the lock; it may then call
        // PrfQueryProfileSize or set another hook without a deadlock.
        std::lock_guard lock(afterSizeMutex);
        hook = afterSizeHook;
    }
    if (hook) {
        hook(app, key);
    }
}

}  // namespace

void PrfFailWritesAfterForTesting(int n) {
    writesBeforeFailure = n;
}

void PrfAfterQuerySizeForTesting(std::function<void(const char* app, const char* key)> hook) {
    std::lock_guard lock(afterSizeMutex);
    // Must come before the move, after which `hook` no longer tells whether it held a function.
    afterSizeHookSet = static_cast<bool>(hook);
    afterSizeHook = std::move(hook);
}

HINI PrfOpenProfile(HAB /*hab*/, const char* fileName) {
    if (fileName == nullptr) {
        return 0;
    }
    const auto hostPath = HostPathOf(fileName);
    auto profile =
        hostPath ? SharedProfile::Open(*hostPath, prf::MissingFile::CreateAtFlush) : nullptr;
    if (!profile) {
        return 0;
    }
    std::lock_guard lock(handlesMutex);
    const HINI handle = nextHandle++;
    openedProfiles.emplace(handle, std::move(profile));
    return handle;
}

BOOL PrfCloseProfile(HINI hini) {
    std::shared_ptr<SharedProfile> profile;
    {
        std::lock_guard lock(handlesMutex);
        const auto found = openedProfiles.find(hini);
        if (found == openedProfiles.end()) {
            return FALSE;
        }
        // The entry is taken out under the lock and flushed after it, so other handles stay usable
        // during the disk write. The handle is gone even if the flush fails, and a second close
        // finds nothing and returns FALSE.
        profile = std::move(found->second);
        openedProfiles.erase(found);
    }
    return profile->Flush() ? TRUE : FALSE;
}

BOOL PrfQueryProfileSize(HINI hini, const char* app, const char* key, ULONG* size) {
    const auto profile = size != nullptr ? ProfileFor(hini) : nullptr;
    if (!profile) {
        return FALSE;
    }
    const auto data = profile->Query(app, key);
    *size = data ? static_cast<ULONG>(data->size()) : 0;
    // Runs once *size is set, so a change made by the hook does not alter the size already
    // reported.
    RunAfterSizeHook(app, key);
    return TRUE;
}

BOOL PrfQueryProfileData(HINI hini, const char* app, const char* key, void* buffer, ULONG* size) {
    const auto profile = size != nullptr ? ProfileFor(hini) : nullptr;
    const auto data = profile ? profile->Query(app, key) : std::nullopt;
    if (!data) {
        return FALSE;
    }
    // *size is the capacity on entry and the count on return: a value of 10 bytes with *size 4
    // copies 4 and leaves 4, with no sign that more was there.
    const std::size_t count = std::min<std::size_t>(*size, data->size());
    // A null buffer is accepted when there is nothing to copy, as for an empty value or a *size of
    // 0.
    if (count > 0 && buffer == nullptr) {
        return FALSE;
    }
    std::copy_n(data->begin(), count, static_cast<std::byte*>(buffer));
    *size = static_cast<ULONG>(count);
    return TRUE;
}

// A stored string is its bytes without the one zero that ends it; what fits is copied and a zero
// put after it.
ULONG PrfQueryProfileString(HINI hini, const char* app, const char* key, const char* defaultValue,
                            void* buffer, ULONG bufferSize) {
    const auto profile = buffer != nullptr && bufferSize > 0 ? ProfileFor(hini) : nullptr;
    if (!profile) {
        return 0;
    }
    Bytes text;
    if (auto data = profile->Query(app, key)) {
        text = std::move(*data);
        // Removes one zero at most: a value that ends in two keeps the first as part of its text,
        // and one stored without any is taken whole.
        if (!text.empty() && text.back() == std::byte{0}) {
            text.pop_back();
        }
    } else if (defaultValue != nullptr) {
        const auto* first = reinterpret_cast<const std::byte*>(defaultValue);
        text.assign(first, first + std::strlen(defaultValue));
    } else {
        return 0;
    }
    // bufferSize is at least 1 here, so the subtraction cannot wrap. The stored text "ab" with a
    // buffer of 2 copies 'a', adds the zero and returns 2; with a buffer of 10 it returns 3.
    const std::size_t count = std::min<std::size_t>(text.size(), bufferSize - 1);
    auto* out = static_cast<std::byte*>(buffer);
    std::copy_n(text.begin(), count, out);
    out[count] = std::byte{0};
    return static_cast<ULONG>(count + 1);
}

BOOL PrfWriteProfileData(HINI hini, const char* app, const char* key, const void* data,
                         ULONG size) {
    // A key without a value to store only makes sense as a deletion; data without a key is a
    // mistake, not a reason to delete a whole application.
    if (app == nullptr || (key == nullptr && data != nullptr) ||
        (data != nullptr && size > prf::kMaxValueLength)) {
        return FALSE;
    }
    // What stays unset selects the action: no key deletes the application, a key without a value
    // deletes that key, and both together store. A size of 0 with non-null data still sets an
    // empty value, so it stores rather than deletes.
    ProfileEdit edit{app, std::nullopt, std::nullopt};
    if (key != nullptr) {
        edit.key = key;
    }
    if (data != nullptr) {
        const auto* first = static_cast<const std::byte*>(data);
        edit.value = Bytes(first, first + size);
    }
    const auto profile = ProfileFor(hini);
    // WriteAllowed comes last because it uses up the test allowance; a bad handle or an edit that
    // cannot be stored must not count against it.
    if (!profile || !prf::IsStorable(edit) || !WriteAllowed()) {
        return FALSE;
    }
    const bool written = IsLive(hini) ? profile->EditAndWrite(edit) : profile->Edit(edit);
    return written ? TRUE : FALSE;
}
