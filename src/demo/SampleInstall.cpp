/*
 * Plays an installer against the demo machine and records each step as a line for the user.
 * InstallSampleProgram checks that the machine exists and the program does not, then Install
 * writes the program tree, licence, system DLL, CONFIG.SYS and profile entries, and finally
 * removes a bitmap. File names, sizes and contents are computed, so repeated installs on fresh
 * machines give the same bytes.
 */
#include "demo/SampleInstall.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "demo/DemoMachine.h"
#include "demo/HostFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProgramFolder = "STERNW";

// Filler that depends only on name and size. After the heading, the byte at offset n is 'A' + n %
// 23: for STERNW.INI the heading takes 26 bytes, so the filler starts with 'D'. A size below the
// heading's length does not cut the heading.
std::string Bytes(std::string_view name, std::size_t size) {
    std::string bytes = "Sternwarte 2.1 ";
    bytes.append(name).push_back('\n');
    while (bytes.size() < size) {
        bytes.push_back(static_cast<char>('A' + bytes.size() % 23));
    }
    return bytes;
}

std::string Numbered(std::string_view prefix, int number, std::string_view extension) {
    std::string digits = std::to_string(number);
    // The minimum keeps the unsigned subtraction from wrapping: 7 gets two zeros and becomes 007,
    // while 1234 gets none.
    digits.insert(0, 3 - std::min<std::size_t>(3, digits.size()), '0');
    return std::string(prefix) + digits + std::string(extension);
}

// The program's own tree below D:\STERNW, as relative paths with their sizes.
std::vector<std::pair<std::string, std::size_t>> ProgramFiles() {
    std::vector<std::pair<std::string, std::size_t>> files = {
        {"STERNW.EXE", 48211},  {"STWSETUP.EXE", 20480}, {"STWTIMER.SYS", 3072},
        {"LIESMICH.TXT", 2210}, {"STERNW.INI", 512},
    };
    for (std::string_view dll : {"STWKERN", "STWGRAF", "STWDRUCK", "STWKAT", "STWZEIT", "STWORT",
                                 "STWHORIZ", "STWPLAN", "STWMOND", "STWSONNE"}) {
        // Sizes vary with the length of the name: STWKERN has 7 letters and gets 8000 + 7 * 911 =
        // 14377 bytes.
        files.push_back({"DLL/" + std::string(dll) + ".DLL", 8000 + dll.size() * 911});
    }
    // The 200 here and the 110 below are also stored as numbers by ProfileApplications, which
    // names STERN001.DAT as well; change them together.
    for (int star = 1; star <= 200; ++star) {
        files.push_back({"KATALOG/" + Numbered("STERN", star, ".DAT"), 300 + star * 3});
    }
    for (int object = 1; object <= 110; ++object) {
        files.push_back({"KATALOG/MESSIER/" + Numbered("M", object, ".DAT"), 200 + object});
    }
    for (std::string_view help : {"STERNW", "KATALOG", "HORIZONT", "PLANETEN", "DRUCKEN"}) {
        files.push_back({"HILFE/" + std::string(help) + ".HLP", 4096});
    }
    for (int picture = 1; picture <= 12; ++picture) {
        files.push_back({"BILDER/" + Numbered("HIMMEL", picture, ".BMP"), 1024 + picture * 64});
    }
    return files;
}

// The installer's CONFIG.SYS: its own directory appended to LIBPATH, and three new statements.
std::string ChangedConfigSys(const std::string& config) {
    std::string changed;
    std::size_t start = 0;
    while (start < config.size()) {
        std::size_t end = config.find('\n', start);
        // The line keeps its line break, so untouched lines are copied byte for byte. A last line
        // without a break ends at the end of the text.
        end = end == std::string::npos ? config.size() : end + 1;
        std::string line = config.substr(start, end - start);
        // Matches only capitals at the very start of a line. The insertion goes before the
        // carriage return: LIBPATH=C:\OS2\DLL; becomes LIBPATH=C:\OS2\DLL;D:\STERNW\DLL; with its
        // ending intact. No separator is added, so the existing list must end in a semicolon.
        if (line.rfind("LIBPATH=", 0) == 0) {
            const std::size_t lineEnd = line.find_first_of("\r\n");
            line.insert(lineEnd == std::string::npos ? line.size() : lineEnd, "D:\\STERNW\\DLL;");
        }
        changed += line;
        start = end;
    }
    // Relies on the text ending in a line break; otherwise the first SET would join the last
    // statement.
    changed +=
        "SET STERNW=D:\\STERNW\r\n"
        "SET STW_KATALOG=D:\\STERNW\\KATALOG\r\n"
        "DEVICE=D:\\STERNW\\STWTIMER.SYS /Q\r\n";
    return changed;
}

std::vector<DemoValue> ProfileApplications() {
    // The binary value needs its explicit length of 12: it contains zero bytes, and a plain
    // literal would end after the first byte.
    return {
        TextValue("Sternwarte", "Pfad", "D:\\STERNW"),
        TextValue("Sternwarte", "Version", "2.1"),
        TextValue("Sternwarte", "Sprache", "Deutsch"),
        {"Sternwarte", "Fenster",
         std::string("\x0A\x00\x14\x00\x80\x02\xE0\x01\x01\x00\x00\x00", 12)},
        TextValue("Sternwarte:Katalog", "Datei", "D:\\STERNW\\KATALOG\\STERN001.DAT"),
        NumberValue("Sternwarte:Katalog", "Sterne", 200),
        NumberValue("Sternwarte:Katalog", "Messier", 110),
    };
}

// Each line in result.changes is added after its step. A failure returns at once and undoes
// nothing, so the lines collected so far tell what is already on the drives.
bool Install(const std::string& driveC, const std::string& driveD, SampleInstallResult& result) {
    const std::string folder = driveD + "/" + std::string(kProgramFolder);
    const auto files = ProgramFiles();
    for (const auto& [path, size] : files) {
        if (!WriteHostFile(folder + "/" + path, Bytes(path, size))) {
            result.error = "cannot write " + folder + "/" + path;
            return false;
        }
    }
    // The table gives 342 files; the six folders are STERNW itself, DLL, KATALOG, KATALOG/MESSIER,
    // HILFE and BILDER. The licence is not in this count.
    result.changes.push_back("D:\\STERNW: " + std::to_string(files.size()) + " files in 6 folders");

    const std::string licence = folder + "/LIZENZ.TXT";
    std::error_code error;
    if (!WriteHostFile(licence, "Lizenzvertrag Sternwarte 2.1\r\n")) {
        result.error = "cannot write " + licence;
        return false;
    }
    // Only the write bits are taken away, and only after the content is in place.
    fs::permissions(licence,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove, error);
    result.changes.push_back("D:\\STERNW\\LIZENZ.TXT: read-only");

    if (!WriteHostFile(driveC + "/OS2/DLL/STWMATH.DLL", Bytes("STWMATH.DLL", 12288))) {
        result.error = "cannot write C:\\OS2\\DLL\\STWMATH.DLL";
        return false;
    }
    result.changes.push_back("C:\\OS2\\DLL\\STWMATH.DLL: added to a system folder");

    const std::string configSys = driveC + "/CONFIG.SYS";
    // The old text is read completely as an argument before WriteHostFile truncates the same file.
    if (!WriteHostFile(configSys, ChangedConfigSys(ReadHostFile(configSys)))) {
        result.error = "cannot write " + configSys;
        return false;
    }
    result.changes.push_back(
        "C:\\CONFIG.SYS: LIBPATH longer; SET STERNW, SET STW_KATALOG, DEVICE=");

    if (!WriteProfileValues(driveC + "/OS2/OS2.INI", ProfileApplications())) {
        result.error = "cannot write C:\\OS2\\OS2.INI";
        return false;
    }
    result.changes.push_back("C:\\OS2\\OS2.INI: applications Sternwarte, Sternwarte:Katalog");

    // A bitmap that is already gone does not make the installation fail.
    fs::remove(driveC + "/OS2/BITMAP/CLOUDS.BMP", error);
    result.changes.push_back("C:\\OS2\\BITMAP\\CLOUDS.BMP: removed");
    return true;
}

}  // namespace

SampleInstallResult InstallSampleProgram(const std::string& root) {
    SampleInstallResult result;
    if (!IsDemoMachine(root)) {
        result.error = "there is no demo machine in " + root;
        return result;
    }
    const MachineConfig machine = DemoMachineConfig(root);
    // These refer into `machine`, which must outlive the call to Install.
    const std::string& driveC = machine.drives[0].hostDirectory;
    const std::string& driveD = machine.drives[1].hostDirectory;
    std::error_code error;
    // The folder alone decides, so one left by an installation that stopped halfway also leads to
    // a refusal. ResetDemoMachine removes it with the rest of the machine.
    if (fs::exists(driveD + "/" + std::string(kProgramFolder), error)) {
        result.error = "Sternwarte 2.1 is installed already (D:\\STERNW exists)";
        return result;
    }
    result.installed = Install(driveC, driveD, result);
    return result;
}
