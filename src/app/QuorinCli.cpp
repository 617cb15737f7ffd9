// quorin-cli: the steps of Quorin without its window, on the same code and the same machine
// configuration (drive table, CONFIG.SYS environment, QUORIN.INI in the current directory).
// Each subcommand lives in its own file under cli/ (see cli/Commands.h).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/ConsolePresenter.h"
#include "cli/ProgressDisplay.h"
#include "demo/DemoMachine.h"
#include "platform/pm/Console.h"
#include "platform/pm/MessageBox.h"
#include "platform/pm/PmConnection.h"
#include "resources/StringTable.h"

namespace {

// The exit statuses that the usage text promises. RunCommand passes on what a command's boot or
// run returns, so those functions have to keep to the same three values.
constexpr int kCompleted = 0;
constexpr int kFailed = 1;
constexpr int kUsageError = 2;

// Each command takes one line, its name and arguments padded to a column of at least 16 characters
// and followed by at least two blanks. "config" (6) is padded to 16; "delete [--yes] [--dry-run]"
// (26) grows to 28, which pushes its summary to the right instead of cutting the name.
void PrintUsage(std::FILE* out, const std::vector<CliCommand>& commands) {
    std::string usage =
        "usage: quorin-cli COMMAND [ARGUMENTS]\n"
        "       quorin-cli --help | --version\n"
        "\n"
        "Runs one step of Quorin without its window, with the settings file QUORIN.INI of the\n"
        "current directory, on the OS/2 machine that OS2_DRIVES and OS2_BOOTDRIVE describe, or\n"
        "else on the drive table stored there by init --map (QUORIN.DRV).\n"
        "\n"
        "commands:\n";
    for (const CliCommand& command : commands) {
        std::string name(command.name);
        if (!command.arguments.empty()) {
            name.append(" ").append(command.arguments);
        }
        name.resize(std::max<std::size_t>(name.size() + 2, 16), ' ');
        usage.append("  ").append(name).append(command.summary).append("\n");
    }
    usage +=
        "\n"
        "Results go to standard output; progress and every message box (\"caption: text\") go to\n"
        "standard error. Control characters in printed names appear as \\xHH (hex).\n"
        "Exit status: 0 when the step completed, 1 when it stopped on an error,\n"
        "2 for a usage error.\n";
    std::fputs(usage.c_str(), out);
}

bool AsksForHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h" || argument == "help";
}

// Boots the machine and the window layer, then runs the command in a session.
int RunCommand(const CliCommand& command, const std::vector<std::string>& arguments) {
    UseOffscreenDisplayUnlessSet();
    std::string error;
    // A command with its own boot function picks its machine from its arguments. Either way 0
    // means booted, and any other value becomes the exit status.
    const int booted = command.boot != nullptr ? command.boot(arguments, error)
                                               : (BootProgramMachine(&error) ? 0 : kFailed);
    if (booted != 0) {
        std::fprintf(stderr, "quorin-cli: %s\n", error.c_str());
        return booted;
    }
    RegisterProgramStrings();
    // This presenter stays in place for the whole run. A command that makes a ConsolePresenter
    // replaces it for a while, and that object's destructor puts it back.
    WinSetMessageBoxPresenter(EscapingStderrPresenter());

    // Declared outside the block below, so that the connection outlives the session, whose window
    // and anchor block depend on it.
    const PmConnection connection;
    if (!connection.Connected()) {
        std::fputs("quorin-cli: the window layer cannot be started\n", stderr);
        return kFailed;
    }
    // Starts as failed, so that a ReadSettings that returns false gives exit status 1 without the
    // command having run.
    int status = kFailed;
    {
        // The session keeps a reference to the progress display, so the display has to be declared
        // first and is destroyed last.
        ProgressDisplay progress(StandardErrorIsTerminal());
        CliSession session(connection.hab(), progress);
        if (!command.readsSettings || session.ReadSettings()) {
            status = command.run(session, arguments);
        }
        progress.Finish();
    }
    std::fflush(stdout);
    return status;
}

// A usage error: one line saying what was wrong.
int UsageError(const std::string& problem) {
    std::fprintf(stderr, "quorin-cli: %s (see quorin-cli --help)\n", problem.c_str());
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    // With an argc of 0 the range is empty instead of starting past the end; with 3 it holds
    // argv[1] and argv[2].
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const std::vector<CliCommand> commands = RegisteredCommands();
    if (arguments.empty()) {
        return UsageError("a command is missing");
    }
    if (AsksForHelp(arguments.front())) {
        PrintUsage(stdout, commands);
        return kCompleted;
    }
    if (arguments.front() == "--version") {
        std::puts("quorin-cli " QUORIN_VERSION);
        return kCompleted;
    }
    const auto command = std::find_if(commands.begin(), commands.end(), [&](const CliCommand& c) {
        return c.name == arguments.front();
    });
    if (command == commands.end()) {
        return UsageError("unknown command '" + arguments.front() + "'");
    }
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    // Tested before the argument check below, so "config --help" prints the usage and not the
    // complaint that config takes no arguments. No command ever receives one of the help words.
    if (std::any_of(rest.begin(), rest.end(), AsksForHelp)) {
        PrintUsage(stdout, commands);
        return kCompleted;
    }
    // Only commands that declare no arguments are checked here; the others judge theirs in their
    // run function, as delete does by returning 2.
    if (command->arguments.empty() && !rest.empty()) {
        return UsageError("'" + arguments.front() + "' takes no arguments");
    }
    return RunCommand(*command, rest);
}
