#include "platform/dos/detail/UniqueFd.h"

#include <cerrno>

#include <unistd.h>

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.release();
    }
    return *this;
}

UniqueFd::~UniqueFd() {
    Close();
}

int UniqueFd::Close() {
    if (fd_ < 0)
        return 0;
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}
