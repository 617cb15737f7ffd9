#include "TestTree.h"

#include <csignal>
#include <filesystem>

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
