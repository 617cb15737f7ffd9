#include "TestTree.h"

#include <climits>
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void MakeEntry(const FixtureMachine& machine, std::string_view os2Path) {
    if (!os2Path.empty() && os2Path.back() == '\\') {
        machine.Mkdir(os2Path);
        return;
    }
    std::filesystem::create_directories(
        std::filesystem::path(machine.HostPath(os2Path)).parent_path());
    machine.WriteHostFile(os2Path, "x");
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);  // the failing write reports the error instead
    getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limited = previous_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &previous_);
}

namespace {

// Opens `name` below the folder `at` and closes `at`.
int Descend(int at, const std::string& name) {
    const int below = openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    close(at);
    return below;
}

}  // namespace

FolderBeyondPathLimit::FolderBeyondPathLimit(const FixtureMachine& machine,
                                             std::string_view os2Parent, std::string_view name)
    : parentHost_(machine.HostPath(os2Parent)), name_(name), walkedPath_(os2Parent) {
    std::filesystem::create_directories(parentHost_);
    // The folder's host path is PATH_MAX bytes long, one more than a path may hold with its zero
    // byte; its parent can still be opened.
    constexpr std::size_t kLongName = 200;
    std::size_t remaining = PATH_MAX - (1 + name_.size()) - parentHost_.size();
    while (remaining > 0) {
        const std::size_t length = remaining > 256 ? kLongName : remaining - 1;
        chain_.push_back(std::string(length, 'f'));
        remaining -= length + 1;
    }
    int at = open(parentHost_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const std::string& folder : chain_) {
        mkdirat(at, folder.c_str(), 0755);
        at = Descend(at, folder);
        walkedPath_ += "\\" + folder;
    }
    if (at < 0 || mkdirat(at, name_.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot build the folder beyond the path limit");
    }
    close(at);
    walkedPath_ += "\\" + name_;
}

FolderBeyondPathLimit::~FolderBeyondPathLimit() {
    // Every folder of the chain is removed through a handle on its parent.
    std::vector<int> folders = {open(parentHost_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    for (const std::string& folder : chain_) {
        folders.push_back(
            openat(folders.back(), folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    unlinkat(folders.back(), name_.c_str(), AT_REMOVEDIR);
    for (std::size_t i = chain_.size(); i > 0; --i) {
        close(folders[i]);
        unlinkat(folders[i - 1], chain_[i - 1].c_str(), AT_REMOVEDIR);
    }
    close(folders.front());
}
