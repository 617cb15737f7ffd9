/*
 * Maps OS/2 paths onto folders below one temp dir and boots the platform on the result. HostPath
 * translates the paths for the file helpers, so the constructor sets root_, cwd_ and the boot
 * drive before it calls them. The host current directory belongs to the whole process: machines
 * that live at the same time must end in the reverse order of their making, or one would return to
 * a folder already removed.
 */
#include "FixtureMachine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string MakeUniqueRoot() {
    // Canonical, so that host paths compare equal to what the host reports as current directory.
    const fs::path temp = fs::canonical(fs::temp_directory_path());
    std::random_device random;
    // create_directory gives false when the name is already taken, so a clash only costs another
    // draw; other errors throw.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = temp / ("quorin-test-" + std::to_string(random()));
        if (fs::create_directory(candidate))
            return candidate.string();
    }
    throw std::runtime_error("cannot create a temp dir for the fixture machine");
}

std::string ConfigSys(char boot, const std::vector<std::string>& setLines) {
    const std::string b(1, boot);
    const std::vector<std::string> lines = {
        "IFS=" + b + ":\\OS2\\HPFS.IFS /CACHE:2048 /CRECL:4 /AUTOCHECK:" + b,
        "LIBPATH=.;" + b + ":\\OS2\\DLL;" + b + ":\\OS2\\MDOS;" + b + ":\\;",
        "SET PATH=" + b + ":\\OS2;" + b + ":\\OS2\\SYSTEM;" + b + ":\\OS2\\INSTALL;" + b + ":\\;" +
            b + ":\\OS2\\MDOS;" + b + ":\\OS2\\APPS;",
        "SET DPATH=" + b + ":\\OS2;" + b + ":\\OS2\\SYSTEM;" + b + ":\\OS2\\INSTALL;" + b + ":\\;",
        "SET USER_INI=" + b + ":\\OS2\\OS2.INI",
        "SET SYSTEM_INI=" + b + ":\\OS2\\OS2SYS.INI",
        "PROTSHELL=" + b + ":\\OS2\\PMSHELL.EXE",
        "SET RUNWORKPLACE=" + b + ":\\OS2\\PMSHELL.EXE",
    };
    // Each line ends in CR LF, and the caller's lines come last. For boot drive 'C' the two
    // profile lines name the same paths as kUserProfile and kSystemProfile.
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    for (const std::string& line : setLines)
        text += line + "\r\n";
    return text;
}

}  // namespace

FixtureMachine::FixtureMachine(FixtureOptions options)
    : previousCwd_(fs::current_path().string()), root_(MakeUniqueRoot()) {
    std::vector<FixtureDrive> drives = {FixtureDrive{'C'}};
    drives.insert(drives.end(), options.drives.begin(), options.drives.end());
    // With the default options C: is found and nothing is added; bootDrive 'E' with no listed E:
    // appends one. Letters are compared as given, case included.
    if (std::none_of(drives.begin(), drives.end(),
                     [&](const FixtureDrive& d) { return d.letter == options.bootDrive; })) {
        drives.push_back(FixtureDrive{options.bootDrive});
    }
    config_.bootDrive = options.bootDrive;
    for (const FixtureDrive& drive : drives) {
        config_.drives.push_back(
            DriveMapping{drive.letter, DriveFolder(drive.letter), drive.fileSystem, drive.remote});
        if (drive.hasMedium)
            fs::create_directories(DriveFolder(drive.letter));
    }

    cwd_ = (fs::path(root_) / "cwd").string();
    fs::create_directories(cwd_);
    fs::current_path(cwd_);
    const std::string boot(1, options.bootDrive);
    Mkdir(boot + ":\\OS2");
    Mkdir(kProgramDirectory);
    WriteHostFile(boot + ":\\CONFIG.SYS", ConfigSys(options.bootDrive, options.setLines));
    // Comes last, because booting reads the CONFIG.SYS written just above.
    Reboot();
}

FixtureMachine::~FixtureMachine() {
    // The error_code forms keep the destructor from throwing, and a failed step does not stop the
    // next. The process leaves cwd_ first, since that folder is about to be removed.
    std::error_code ignored;
    fs::current_path(previousCwd_, ignored);
    // Tests may leave read-only folders behind; give them back their write bit first.
    for (auto it = fs::recursive_directory_iterator(root_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // is_directory follows links, so links are ruled out separately: permissions would
        // otherwise change the link's target, which may lie outside root_. The bits are added
        // before the iterator descends into the folder.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(root_, ignored);
}

std::string FixtureMachine::DriveFolder(char letter) const {
    const char lower = static_cast<char>(letter >= 'A' && letter <= 'Z' ? letter + 32 : letter);
    return root_ + "/drive_" + lower;
}

std::string FixtureMachine::HostPath(std::string_view os2Path) const {
    std::string folder = cwd_;
    // "C:\OS2\OS2.INI" loses "C:", turns into "/OS2/OS2.INI", then "OS2/OS2.INI", and is joined to
    // drive_c. "C:" alone gives the bare drive folder. "D:X" counts from the top of D:, as no
    // current directory is kept for each drive.
    if (os2Path.size() >= 2 && os2Path[1] == ':') {
        folder =
            DriveFolder(static_cast<char>(std::toupper(static_cast<unsigned char>(os2Path[0]))));
        os2Path.remove_prefix(2);
    } else if (!os2Path.empty() && (os2Path[0] == '\\' || os2Path[0] == '/')) {
        folder = DriveFolder(config_.bootDrive);
    }
    std::string rest(os2Path);
    std::replace(rest.begin(), rest.end(), '\\', '/');
    while (!rest.empty() && rest.front() == '/')
        rest.erase(0, 1);
    return rest.empty() ? folder : folder + "/" + rest;
}

void FixtureMachine::WriteHostFile(std::string_view os2Path, std::string_view bytes) const {
    const fs::path host = HostPath(os2Path);
    fs::create_directories(host.parent_path());
    std::ofstream file(host, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out a write error that the stream's destructor would swallow; a failed
    // open is caught here too.
    if (!file.flush())
        throw std::runtime_error("cannot write " + HostPath(os2Path));
}

std::string FixtureMachine::ReadHostFile(std::string_view os2Path) const {
    std::ifstream file(HostPath(os2Path), std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + HostPath(os2Path));
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void FixtureMachine::Mkdir(std::string_view os2Path) const {
    fs::create_directories(HostPath(os2Path));
}

void FixtureMachine::Reboot() const {
    BootMachine(config_);
}
