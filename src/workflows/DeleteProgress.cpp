/*
 * Turns the count of finished entries into two posted texts, at most one pair per interval.
 */
#include "workflows/DeleteProgress.h"

#include <string>

#include "core/Notifications.h"
#include "core/NumberText.h"

namespace {

constexpr std::chrono::milliseconds kInterval{100};

}  // namespace

void DeleteProgress::Reached(std::size_t done, std::string_view path) {
    const auto now = std::chrono::steady_clock::now();
    // lastPost_ holds no real time before the first post, so posted_ alone lets that one through.
    if (posted_ && now - lastPost_ < kInterval) {
        return;
    }
    PostStatusText(owner_, "Lösche " + GroupedNumber(done) + " von " + GroupedNumber(total_) +
                               (total_ == 1 ? " Eintrag" : " Einträgen"));
    PostDetailText(owner_, path);
    lastPost_ = now;
    posted_ = true;
}
