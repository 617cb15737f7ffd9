// The subcommands of quorin-cli. A subcommand is one function, registered under its name by a
// CliCommandRegistration object in its own file under app/cli/; every file there is built into
// quorin-cli. The function gets a CliSession: the machine booted from the environment, the
// program's strings, the program directory and options read as the program reads them at
// start-up, and an object window that receives the notifications of workers and comparisons.
//
//   int RunConfigCommand(CliSession& session, const std::vector<std::string>& arguments);
//   const CliCommandRegistration kConfigCommand{{"config", "", "compare CONFIG.SYS ...",
//                                                RunConfigCommand}};
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Settings.h"
#include "platform/pm/Types.h"

class ProgressDisplay;

class CliSession {
  public:
    // Makes the command window on the calling (main) thread, which must have a message queue.
    CliSession(HAB hab, ProgressDisplay& progress);
    ~CliSession();
    CliSession(const CliSession&) = delete;
    CliSession& operator=(const CliSession&) = delete;

    // Reads the program directory from the bare QUORIN.INI and the options from the program
    // directory's QUORIN.INI, as the program does at start-up, and warns about drives without a
    // folder. Unlike the program, it first makes sure that QUORIN.INI is here and that the
    // program directory it names exists, so that it never creates files in a stray folder.
    // False after an error that ends the command (it has been reported).
    bool ReadSettings();

    HAB hab() const { return hab_; }
    // The command window: owner of every box and receiver of every notification. Its procedure
    // prints each WMU_ADD_LINE text on standard output and shows the status and detail texts as
    // progress on standard error.
    HWND window() const { return window_; }
    const std::string& programDirectory() const { return programDirectory_; }
    const Options& options() const { return options_; }
    ProgressDisplay& progress() { return progress_; }
    // Prints one result line on standard output (each WMU_ADD_LINE text goes through here).
    void PrintLine(std::string_view line);
    // The WMU_ADD_LINE lines printed so far.
    std::size_t linesAdded() const { return linesAdded_; }

    // Runs `work` on a thread of its own and handles messages until it has ended. True when
    // `doneMessage` reached the window meanwhile; false when it did not (the worker stopped on
    // an error) or when WM_QUIT ended the loop (a fatal error).
    bool RunWorker(const std::function<void()>& work, ULONG doneMessage);

  private:
    friend MRESULT CliWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    // Handles a notification; false for messages left to the default procedure.
    bool Handle(ULONG msg, MPARAM mp1, MPARAM mp2);

    HAB hab_;
    ProgressDisplay& progress_;
    HWND window_ = NULLHANDLE;
    std::string programDirectory_;
    Options options_;
    ULONG awaited_ = 0;
    ULONG run_ = 0;  // tells this run's end from that of a run which ended on WM_QUIT
    bool done_ = false;
    bool ended_ = false;
    std::size_t linesAdded_ = 0;
};

// Runs a subcommand with the arguments after its name; returns the exit status (0: success).
using CliRunner = int (*)(CliSession& session, const std::vector<std::string>& arguments);

// Boots the machine a subcommand runs on, before its session starts, when its arguments can name
// one: 0 once booted, else the exit status, with the reason in `error`.
using CliBoot = int (*)(const std::vector<std::string>& arguments, std::string& error);

struct CliCommand {
    std::string_view name;
    std::string_view arguments;  // as shown in the usage, e.g. "[FILE]"; empty when none
    std::string_view summary;    // one line for the usage
    CliRunner run = nullptr;
    bool readsSettings = true;  // false: runs without a program directory (init makes one)
    CliBoot boot = nullptr;     // nullptr: the machine of BootProgramMachine
};

// Registers a subcommand when the program starts; define one at namespace scope per command.
class CliCommandRegistration {
  public:
    explicit CliCommandRegistration(const CliCommand& command);
};

// The registered subcommands, sorted by name.
std::vector<CliCommand> RegisteredCommands();
