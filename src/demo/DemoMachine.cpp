/*
 * Builds a practice machine as a folder tree on the host and decides which machine a program
 * boots. BootProgramMachine tries OS2_DRIVES, then a table stored in the current directory, and
 * only then falls back on the tree below DemoMachineRoot. MakeDemoMachine asks IsDemoMachine for
 * the marker file and fills the tree only when it is absent, whereas the help file is brought up
 * to date on each call. DemoMachineConfig describes the same folders as drives, so both sides must
 * go through DriveFolder to agree on names.
 */
#include "demo/DemoMachine.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "demo/DemoContent.h"
#include "demo/HostFiles.h"
#include "platform/dos/StoredDrives.h"

namespace fs = std::filesystem;

namespace {

// Written last: a machine without it was not made completely and is made again.
constexpr const char* kMarker = "demo-machine";

// Expects a capital letter: 'C' - 'A' + 'a' is 'c', which gives root/drive_c.
std::string DriveFolder(const std::string& root, char letter) {
    return root + "/drive_" + static_cast<char>(letter - 'A' + 'a');
}

bool WriteFiles(const std::string& drive, const std::vector<DemoFile>& files) {
    for (const DemoFile& file : files) {
        if (!WriteHostFile(drive + "/" + file.path, file.content)) {
            return false;
        }
    }
    return true;
}

// The program directory carries the help file of the programs that run on it.
void PlaceHelpFile(const std::string& root, const std::string& helpFile) {
    std::error_code error;
    if (helpFile.empty() || !fs::is_regular_file(helpFile, error)) {
        return;
    }
    // A target that does not exist reads as empty and so differs from a help file with content; an
    // equal copy is not written again.
    const std::string target = DemoProgramDirectory(root) + "/Quorin.HLP";
    const std::string content = ReadHostFile(helpFile);
    if (ReadHostFile(target) != content) {
        WriteHostFile(target, content);
    }
}

bool MakeMachine(const std::string& root, std::string* error) {
    const std::string driveC = DriveFolder(root, 'C');
    const std::string driveD = DriveFolder(root, 'D');
    // The chain stops at the first failure, so the marker is reached only after all the other
    // writes succeeded. A second attempt goes over the leftovers of the first: plain files are
    // truncated, while profiles are opened as they are and edited.
    const bool made =
        WriteHostFile(driveC + "/CONFIG.SYS", DemoConfigSys()) &&
        WriteFiles(driveC, DemoDriveCFiles()) && WriteFiles(driveD, DemoDriveDFiles()) &&
        WriteProfileValues(driveC + "/OS2/OS2.INI", DemoUserProfile()) &&
        WriteProfileValues(driveC + "/OS2/OS2SYS.INI", DemoSystemProfile()) &&
        WriteProfileValues(DemoProgramDirectory(root) + "/QUORIN.INI", DemoSettings()) &&
        WriteHostFile(root + "/" + kMarker, "Quorin demo machine\n");
    if (!made && error != nullptr) {
        *error = "the demo machine cannot be made in " + root;
    }
    return made;
}

}  // namespace

std::string DemoMachineRoot() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules ask for an absolute path, so a relative or empty value counts as unset and
    // HOME is used.
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::string(dataHome) + "/quorin";
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : "") + "/.local/share/quorin";
}

MachineConfig DemoMachineConfig(const std::string& root) {
    MachineConfig config;
    // The order matters as well as the letters: InstallSampleProgram takes drives[0] as C: and
    // drives[1] as D:.
    config.drives = {{'C', DriveFolder(root, 'C'), "HPFS", false},
                     {'D', DriveFolder(root, 'D'), "FAT", false},
                     {'E', DriveFolder(root, 'E'), "CDFS", false}};
    config.bootDrive = 'C';
    return config;
}

std::string DemoProgramDirectory(const std::string& root) {
    return DriveFolder(root, 'C') + "/QUORIN";
}

bool IsDemoMachine(const std::string& root) {
    std::error_code error;
    return fs::is_regular_file(root + "/" + kMarker, error);
}

bool MakeDemoMachine(const std::string& root, const std::string& helpFile, std::string* error) {
    // With the marker present MakeMachine is not called, so what the user changed on the drives
    // stays.
    if (!IsDemoMachine(root) && !MakeMachine(root, error)) {
        return false;
    }
    PlaceHelpFile(root, helpFile);
    return true;
}

bool ResetDemoMachine(const std::string& root, const std::string& helpFile, std::string* error) {
    // Removing a root that does not exist is no error, so a reset also works as a first creation.
    // Everything below the root goes, not just the files made here.
    std::error_code removeError;
    // Read-only files (the sample installer leaves one) are removed with their folders.
    fs::remove_all(root, removeError);
    if (removeError) {
        if (error != nullptr) {
            *error = "the demo machine in " + root + " cannot be removed: " + removeError.message();
        }
        return false;
    }
    return MakeDemoMachine(root, helpFile, error);
}

std::string InstalledHelpFile() {
    std::error_code error;
    // On Linux this link names the running program. /usr/bin/quorin leads to
    // /usr/share/quorin/Quorin.HLP; whether that file exists is left to PlaceHelpFile.
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    return (program.parent_path().parent_path() / "share" / "quorin" / "Quorin.HLP").string();
}

bool BootProgramMachine(std::string* error) {
    // Being set is enough: an empty OS2_DRIVES also takes this branch.
    if (std::getenv("OS2_DRIVES") != nullptr) {
        return BootMachineFromEnvironment(error);
    }
    std::string storedError;
    if (auto stored = ReadStoredDrives(".", &storedError)) {
        return BootMachineWithBootVariable(std::move(*stored), error);
    }
    // No table and no message means that nothing is stored here, and the demo machine may follow.
    // A message means the stored table failed, and that ends the boot rather than quietly starting
    // a different machine.
    if (!storedError.empty()) {
        if (error != nullptr) {
            *error = storedError;
        }
        return false;
    }
    const std::string root = DemoMachineRoot();
    if (!MakeDemoMachine(root, InstalledHelpFile(), error)) {
        return false;
    }
    BootMachine(DemoMachineConfig(root));
    std::error_code changeError;
    // Comes after the lookup in ".", which has to see the directory the program was started in.
    // When this step fails the machine has already been booted.
    fs::current_path(DemoProgramDirectory(root), changeError);
    if (changeError && error != nullptr) {
        *error = "cannot enter " + DemoProgramDirectory(root) + ": " + changeError.message();
    }
    return !changeError;
}
