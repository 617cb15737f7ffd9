/*
 * Builds the machine the cycle tests run on and measures what a cycle did to it.
 * WriteCycleSettings and FurnishMachine set up the state before the installation, Install then
 * changes files, CONFIG.SYS and the user profile and returns the lines a find should print for
 * them. TreeOf turns a folder into a map of paths and contents, and Differences compares two such
 * maps, so a test can take one before a step and one after it. Install relies on the furniture
 * being in place: it removes one of those files and links to another.
 */
#include "CycleMachine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Reads in binary so that contents compare byte for byte. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string Read(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

// Serves both as the live profile before the installation and as the expected profile after a
// delete. Install adds its applications to a copy of it.
const ProfileMap kUserProfileBefore = {
    {"PM_Workplace", {{"Version", Sz("4.5")}}},
    {"PM_Colors", {{"Background", Sz("255 255 255")}}},
};

// Modes and times are not recorded, so a file that only lost its write bit compares as equal;
// ReadOnlyEntries covers that bit. The walk does not descend into linked folders.
HostTree TreeOf(const std::string& hostFolder) {
    HostTree tree;
    for (auto it = fs::recursive_directory_iterator(hostFolder);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = it->path().lexically_relative(hostFolder).string();
        // Links are tested first because is_directory follows them. Otherwise a link to a file
        // would be recorded with that file's bytes, and replacing the link by a copy would go
        // unnoticed.
        if (it->is_symlink()) {
            tree[relative] = "link:" + fs::read_symlink(it->path()).string();
        } else if (it->is_directory()) {
            tree[relative] = "dir";
        } else {
            tree[relative] = "file:" + Read(it->path());
        }
    }
    return tree;
}

std::set<std::string> ReadOnlyEntries(const std::string& hostFolder) {
    std::set<std::string> readOnly;
    for (const auto& entry : fs::recursive_directory_iterator(hostFolder)) {
        // Takes the status of the entry itself, not of what it points to, so that links can be
        // recognised and left out.
        const fs::file_status status = fs::symlink_status(entry.path());
        if (!fs::is_symlink(status) &&
            (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
            readOnly.insert(entry.path().lexically_relative(hostFolder).string());
        }
    }
    return readOnly;
}

void WriteCycleSettings(const FixtureMachine& machine) {
    // Drivemap has one bit per drive starting with A: at bit 0, so 1 << 2 = 4 selects C: alone.
    const ProfileMap settings = {
        {"Path", {{"programPath", Sz("c:\\quorin")}}},
        {"Program", {{"Version", U16Le(10)}}},
        {"Optionen",
         {{"Askfordelete", U32Le(1)},
          {"Quickscan", U32Le(0)},
          {"Drivemap", U32Le(1u << 2)},
          {"Delete", U32Le(0)},
          {"Alldrives", U32Le(0)}}},
    };
    WriteProfile(machine, "QUORIN.INI", settings);
    WriteProfile(machine, "C:\\QUORIN\\QUORIN.INI", settings);
}

// a1.txt and newX.dll exist before the installation and match a*.txt and new?.dll, the literal
// names Install creates later. A delete that treated those names as patterns would remove these
// two as well.
void FurnishMachine(const FixtureMachine& machine) {
    machine.WriteHostFile("C:\\APPS\\OLD\\a1.txt", "kept: a name the pattern a*.txt would match");
    machine.WriteHostFile("C:\\APPS\\OLD\\newX.dll", "kept: a name the pattern new?.dll matches");
    machine.WriteHostFile("C:\\DATA\\existing.txt", "removed by the installation");
    machine.WriteHostFile("C:\\DATA\\letter.txt", "kept");
    WriteLiveProfiles(machine, kUserProfileBefore, {{"PM_System", {{"Drivers", Sz("x")}}}});
    // Created first because opening a stream for writing does not create missing folders.
    fs::create_directories(machine.root() + "/outside");
    std::ofstream(OutsideTarget(machine)) << "a file outside every drive";
}

std::string OutsideTarget(const FixtureMachine& machine) {
    return machine.root() + "/outside/target.txt";
}

// The returned lists are written out by hand, not derived from the calls above them. A file added
// here needs a line in both spellings, and tests that count entries must follow.
Installation Install(const FixtureMachine& machine) {
    machine.WriteHostFile("C:\\NEWAPP\\BIN\\App.exe", "program");
    machine.WriteHostFile("C:\\NEWAPP\\BIN\\PLUGINS\\p1.dll", "plugin 1");
    machine.WriteHostFile("C:\\NEWAPP\\BIN\\PLUGINS\\p2.dll", "plugin 2");
    machine.WriteHostFile("C:\\NEWAPP\\README.TXT", "read me");
    chmod(machine.HostPath("C:\\NEWAPP\\README.TXT").c_str(), 0444);
    fs::create_symlink(OutsideTarget(machine), machine.HostPath("C:\\NEWAPP\\target.lnk"));
    machine.WriteHostFile("C:\\APPS\\OLD\\a*.txt", "a star in a Linux name");
    machine.WriteHostFile("C:\\APPS\\OLD\\new?.dll", "a question mark in a Linux name");
    fs::remove(machine.HostPath("C:\\DATA\\existing.txt"));

    std::string config = machine.ReadHostFile("C:\\CONFIG.SYS");
    // Appended as it stands, so the existing text must end with a line break for SET NEWAPP to
    // begin a line of its own.
    config += "SET NEWAPP=C:\\NEWAPP\r\nDEVICE=C:\\NEWAPP\\BIN\\APP.SYS\r\n";
    machine.WriteHostFile("C:\\CONFIG.SYS", config);

    // Starts from the constant, not from the live file, so changes a test made to the user profile
    // before this call are lost.
    ProfileMap user = kUserProfileBefore;
    user["NewApp"] = {{"Path", Sz("C:\\NEWAPP")}, {"Version", U32Le(3)}};
    user["NewApp Plugins"] = {{"p1", Sz("C:\\NEWAPP\\BIN\\PLUGINS\\p1.dll")}};
    WriteProfile(machine, kUserProfile, user);

    // The values follow the member order of Installation. Both entry lists hold the same ten
    // entries, 7 files and 3 folders. The removed existing.txt is in neither, so a test that
    // expects its line adds it.
    return {{"neu : c:\\apps\\old\\a*.txt", "neu : c:\\apps\\old\\new?.dll", "neu : c:\\newapp",
             "neu : c:\\newapp\\bin", "neu : c:\\newapp\\bin\\app.exe",
             "neu : c:\\newapp\\bin\\plugins", "neu : c:\\newapp\\bin\\plugins\\p1.dll",
             "neu : c:\\newapp\\bin\\plugins\\p2.dll", "neu : c:\\newapp\\readme.txt",
             "neu : c:\\newapp\\target.lnk"},
            {"SET NEWAPP=C:\\NEWAPP", "DEVICE=C:\\NEWAPP\\BIN\\APP.SYS"},
            {"NewApp", "NewApp Plugins"},
            {"neu : c:\\APPS\\OLD\\a*.txt", "neu : c:\\APPS\\OLD\\new?.dll", "neu : c:\\NEWAPP",
             "neu : c:\\NEWAPP\\BIN", "neu : c:\\NEWAPP\\BIN\\App.exe",
             "neu : c:\\NEWAPP\\BIN\\PLUGINS", "neu : c:\\NEWAPP\\BIN\\PLUGINS\\p1.dll",
             "neu : c:\\NEWAPP\\BIN\\PLUGINS\\p2.dll", "neu : c:\\NEWAPP\\README.TXT",
             "neu : c:\\NEWAPP\\target.lnk"}};
}

std::set<std::string> WorkFilesPresent(const FixtureMachine& machine) {
    const std::set<std::string> workFiles = {"DIRDATA.DAT", "DIFFDATA.DAT", "CONFIG.SAV",
                                             "CONFIG.DIF",  "OS2SAVE.INI",  "OS2SSAVE.INI"};
    std::set<std::string> present;
    // The program writes some of them in lower case; lookups ignore case.
    for (const auto& entry : fs::directory_iterator(machine.HostPath("C:\\QUORIN"))) {
        std::string name = entry.path().filename().string();
        // Upper-casing makes diffdata.dat count as DIFFDATA.DAT; names outside the list, such as
        // QUORIN.INI, are ignored.
        std::transform(name.begin(), name.end(), name.begin(),
                       [](char c) { return static_cast<char>(std::toupper(c)); });
        if (workFiles.count(name) != 0) {
            present.insert(name);
        }
    }
    if (fs::exists(machine.HostPath("DIFF.INI"))) {
        present.insert("DIFF.INI");
    }
    return present;
}

// The result is empty exactly when the trees are equal. Missing and changed entries come first in
// path order, then the added ones. A file replaced by a folder counts as changed, because the kind
// is part of the compared text.
std::vector<std::string> Differences(const HostTree& expected, const HostTree& actual) {
    std::vector<std::string> differences;
    for (const auto& [path, entry] : expected) {
        const auto found = actual.find(path);
        if (found == actual.end()) {
            differences.push_back("missing: " + path);
        } else if (found->second != entry) {
            differences.push_back("changed: " + path);
        }
    }
    for (const auto& [path, entry] : actual) {
        if (expected.count(path) == 0) {
            differences.push_back("added: " + path);
        }
    }
    return differences;
}
