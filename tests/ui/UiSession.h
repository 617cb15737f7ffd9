// Quorin started on a fixture machine: QUORIN.INI in the current directory and the program
// directory, empty live profiles, the help file in C:\QUORIN and a scripted presenter recording
// every message box. The session shuts the program down if the test has not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FixtureMachine.h"
#include "ScriptedPresenter.h"
#include "platform/pm/Types.h"

struct UiSessionSetup {
    FixtureOptions machine{};                  // drives besides C:, more CONFIG.SYS lines
    bool settingsFiles = true;                 // QUORIN.INI as an installation leaves it
    std::optional<std::string> helpLibrary{};  // Quorin.HLP's bytes; nothing: the program's own
    bool helpFile = true;                      // false: no Quorin.HLP at all
};

class UiSession {
  public:
    explicit UiSession(UiSessionSetup setup = {});
    ~UiSession();
    UiSession(const UiSession&) = delete;
    UiSession& operator=(const UiSession&) = delete;

    // The start-up sequence; its result.
    int Start();
    // The shutdown sequence (options written, windows destroyed) when the program runs; its
    // result.
    int ShutDown();

    // Handles every message that is waiting; true when WM_QUIT was among them.
    bool Pump();

    FixtureMachine& machine() { return machine_; }
    // Queues the answer of the next message box (see ScriptedPresenter).
    void Answer(ULONG id) { script_.Answer(id); }
    // Every message box shown so far, in order.
    std::vector<MessageBoxRequest> Boxes() const;

  private:
    FixtureMachine machine_;
    ScriptedPresenter script_;
    ScopedPresenter presenter_{script_};
    bool running_ = false;
};

// The settings file with a complete "Optionen" (as a program that ran before leaves it), so that
// the start-up shows no box about options.
void WriteOptions(const FixtureMachine& machine, std::uint32_t quickscan, std::uint32_t drivemap,
                  std::uint32_t alldrives);

// The program's own help file, as the build has it.
std::string ProgramHelpLibrary();

// Texts and states read back through the window layer.
std::string WindowText(HWND window);
bool MenuItemEnabled(USHORT itemId);

// The tab texts of the notebook's pages, first to last (empty for a page without a tab).
std::vector<std::string> NotebookTabs();
// The status text of a page.
std::string PageStatusText(ULONG pageId);
// The items of a list box, first to last.
std::vector<std::string> ListItems(HWND list);
