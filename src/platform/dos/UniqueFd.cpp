#include "platform/dos/detail/UniqueFd.h"

#include <cerrno>

#include <unistd.h>

using namespace dos;

UniqueFd& dos::UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.release();
    }
    return *this;
}

dos::UniqueFd::~UniqueFd() {
    Close();
}

int dos::UniqueFd::Close() {
    if (fd_ < 0)
        return 0;
    // Linux releases the descriptor even when close reports an error, so it is never retried.
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}
