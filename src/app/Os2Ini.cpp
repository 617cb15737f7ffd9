// os2ini: reads and edits profile files of the OS/2 binary INI format from the command line,
// through the same profile store the program uses. FILE is a path of the host.
//
//   os2ini list FILE                       the applications, one per line
//   os2ini dump FILE                       every application, key and value:
//                                            [APP]
//                                              KEY = "text"
//                                              KEY = hex: 0a 00
//                                          a value of printable bytes ending in one zero byte is
//                                          shown as text in quotes (without the zero), any other
//                                          value as hex bytes ("hex:" alone for an empty value)
//   os2ini get FILE APP KEY                the value's bytes; a text value without its zero
//   os2ini set [--hex] FILE APP KEY VALUE  stores VALUE and a zero byte; with --hex, VALUE is
//                                          hex bytes ("0a 00" or "0a00"), stored as given; a
//                                          missing FILE is created
//   os2ini delete FILE APP [KEY]           deletes a key, or a whole application
//
// Profiles of other programs may hold empty names: get reaches them as "", list and dump show
// them as nothing ("[]", "   = ..."); set and delete take names of 1 to 65534 bytes only.
//
// Exit status: 0 done, 1 a missing, damaged or unwritable file or a missing entry, 2 bad
// arguments. list and dump show the control characters of names and text escaped (\xHH); get
// prints the value's bytes as they are.
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EscapedText.h"
#include "platform/prf/ProfileDump.h"
#include "platform/prf/ProfileStore.h"

namespace {

using prf::Bytes;
using prf::SharedProfile;

constexpr std::string_view kUsage =
    "usage: os2ini list FILE\n"
    "       os2ini dump FILE\n"
    "       os2ini get FILE APP KEY\n"
    "       os2ini set [--hex] FILE APP KEY VALUE\n"
    "       os2ini delete FILE APP [KEY]\n"
    "       os2ini --help | --version\n"
    "FILE is a path of this system, holding a profile in the OS/2 binary INI format.\n";

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

// A usage error: one line saying what was wrong.
int Usage(std::string_view problem) {
    std::cerr << "os2ini: " << problem << " (see os2ini --help)\n";
    return kBadArguments;
}

int Fail(const std::string& file, std::string_view message) {
    std::cerr << "os2ini: " << file << ": " << message << '\n';
    return kFailed;
}

std::string_view OpenFailureText(prf::OpenFailure failure) {
    switch (failure) {
        case prf::OpenFailure::Missing:
            return "no such file";
        case prf::OpenFailure::NotAProfile:
            return "not a profile in the OS/2 binary INI format, or damaged";
        case prf::OpenFailure::Unreadable:
            return "cannot be read";
        case prf::OpenFailure::CannotCreate:
            return "cannot be created";
        case prf::OpenFailure::None:
            break;
    }
    return "cannot be opened";
}

// A link given as FILE is followed here, so that the file it points to is the one read and
// replaced (the store itself never follows links).
std::string HostFile(const std::string& file) {
    std::error_code error;
    const auto resolved = std::filesystem::weakly_canonical(file, error);
    return error ? file : resolved.string();
}

void WriteBytes(std::ostream& out, const Bytes& bytes, std::size_t count) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(count));
}

std::optional<Bytes> ParseHex(std::string_view text) {
    Bytes bytes;
    std::optional<unsigned> high;
    for (const char c : text) {
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else if (c == ' ' && !high) {
            continue;
        } else {
            return std::nullopt;
        }
        if (high) {
            bytes.push_back(static_cast<std::byte>(*high << 4 | digit));
            high.reset();
        } else {
            high = digit;
        }
    }
    if (high) {
        return std::nullopt;
    }
    return bytes;
}

Bytes TextValue(std::string_view text) {
    Bytes value(reinterpret_cast<const std::byte*>(text.data()),
                reinterpret_cast<const std::byte*>(text.data()) + text.size());
    value.push_back(std::byte{0});
    return value;
}

std::shared_ptr<SharedProfile> Open(const std::string& file, prf::MissingFile missing) {
    prf::OpenFailure failure = prf::OpenFailure::None;
    auto profile = SharedProfile::Open(HostFile(file), missing, &failure);
    if (!profile) {
        Fail(file, OpenFailureText(failure));
    }
    return profile;
}

int List(const std::string& file) {
    const auto profile = Open(file, prf::MissingFile::Fail);
    if (!profile) {
        return kFailed;
    }
    for (const auto& application : profile->Contents().applications) {
        std::cout << EscapeControls(application.name) << '\n';
    }
    return kDone;
}

int Dump(const std::string& file) {
    const auto profile = Open(file, prf::MissingFile::Fail);
    if (!profile) {
        return kFailed;
    }
    prf::DumpProfile(std::cout, profile->Contents(), EscapeControls);
    return kDone;
}

int Get(const std::string& file, const std::string& application, const std::string& key) {
    const auto profile = Open(file, prf::MissingFile::Fail);
    if (!profile) {
        return kFailed;
    }
    const auto value = profile->Query(application.c_str(), key.c_str());
    if (!value) {
        return Fail(file, "no key \"" + key + "\" in application \"" + application + "\"");
    }
    WriteBytes(std::cout, *value, prf::IsTextValue(*value) ? value->size() - 1 : value->size());
    return kDone;
}

int Write(const std::string& file, const prf::ProfileEdit& edit, prf::MissingFile missing) {
    if (!prf::IsStorable(edit)) {
        std::cerr << "os2ini: names must be 1 to 65534 bytes without zero bytes, values at most "
                     "65535 bytes\n";
        return kBadArguments;
    }
    const auto profile = Open(file, missing);
    if (!profile) {
        return kFailed;
    }
    const char* key = edit.key ? edit.key->c_str() : nullptr;
    if (!edit.value && !profile->Query(edit.application.c_str(), key)) {
        return Fail(file,
                    key ? "no key \"" + *edit.key + "\" in application \"" + edit.application + "\""
                        : "no application \"" + edit.application + "\"");
    }
    if (!profile->EditAndWrite(edit)) {
        return Fail(file, "cannot be written");
    }
    return kDone;
}

int Set(std::vector<std::string> args) {
    const bool hex = !args.empty() && args.front() == "--hex";
    if (hex) {
        args.erase(args.begin());
    }
    if (args.size() != 4) {
        return Usage("set takes [--hex] FILE APP KEY VALUE");
    }
    const auto value = hex ? ParseHex(args[3]) : TextValue(args[3]);
    if (!value) {
        std::cerr << "os2ini: not hex bytes: " << args[3] << '\n';
        return kBadArguments;
    }
    return Write(args[0], {args[1], args[2], *value}, prf::MissingFile::Create);
}

int Delete(const std::vector<std::string>& args) {
    if (args.size() != 2 && args.size() != 3) {
        return Usage("delete takes FILE APP [KEY]");
    }
    prf::ProfileEdit edit{args[1], std::nullopt, std::nullopt};
    if (args.size() == 3) {
        edit.key = args[2];
    }
    return Write(args[0], edit, prf::MissingFile::Fail);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return Usage("a command is missing");
    }
    const std::string_view command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "--help" || command == "-h") {
        std::cout << kUsage;
        return kDone;
    }
    if (command == "--version") {
        std::cout << "os2ini " QUORIN_VERSION "\n";
        return kDone;
    }
    if (command == "list" || command == "dump") {
        return args.size() == 1 ? (command == "list" ? List(args[0]) : Dump(args[0]))
                                : Usage(std::string(command) + " takes FILE");
    }
    if (command == "get") {
        return args.size() == 3 ? Get(args[0], args[1], args[2]) : Usage("get takes FILE APP KEY");
    }
    if (command == "set") {
        return Set(args);
    }
    if (command == "delete") {
        return Delete(args);
    }
    return Usage("unknown command '" + std::string(command) + "'");
}
