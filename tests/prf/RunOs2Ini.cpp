/*
 * Starts the os2ini executable with the given arguments, waits for it to end and returns its exit
 * code with what it wrote to standard output and standard error. Both streams are redirected into
 * files of a temporary directory and read back after the wait, when their content is complete.
 */
#include "RunOs2Ini.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "PrfTestFiles.h"

extern char** environ;

namespace prftest {
namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ProgramRun RunOs2Ini(const std::vector<std::string>& args) {
    // Output goes to files, so a program printing much never blocks on a full pipe.
    const TempDir outputs;
    const std::string out = outputs.File("out");
    const std::string err = outputs.File("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> command{OS2INI_PATH};
    command.insert(command.end(), args.begin(), args.end());
    // The pointers refer into the strings of command, so command must not change once this is
    // filled.
    std::vector<char*> argv;
    for (std::string& arg : command) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, OS2INI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn reports failure by its return value; there is then no child to wait for.
    if (spawned != 0) {
        throw std::runtime_error("cannot start " OS2INI_PATH);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

}  // namespace prftest
