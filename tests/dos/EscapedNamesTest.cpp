// Host names that a path cannot hold as they stand (a backslash, the escape byte itself): each is
// listed under a spelling that the resolver maps back to exactly that entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "FixtureMachine.h"
#include "core/EscapedText.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Paths.h"
#include "platform/dos/Search.h"

namespace fs = std::filesystem;

namespace {

constexpr ULONG kEverything = FILE_DIRECTORY | FILE_SYSTEM | FILE_HIDDEN;

// The names a search of `pattern` lists, without "." and "..".
std::vector<std::string> Listed(std::string_view pattern) {
    std::vector<std::string> names;
    HDIR handle = HDIR_CREATE;
    FILEFINDBUF3 buffer;
    ULONG count = 1;
    if (DosFindFirst(pattern, &handle, kEverything, &buffer, &count, FIL_STANDARD) != NO_ERROR)
        return names;
    do {
        if (buffer.achName != "." && buffer.achName != "..")
            names.push_back(buffer.achName);
        count = 1;
    } while (DosFindNext(handle, &buffer, &count) == NO_ERROR);
    DosFindClose(handle);
    return names;
}

std::set<std::string> HostNames(const std::string& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Names that hold a backslash, the escape byte 0x10 or what an escape looks like; neighbours
// spelled as another name's escape.
const std::vector<std::string> kOddNames = {
    "\\",
    "a\\b",
    "SUB\\FILE.TXT",
    "a\x10"
    "5Cb",
    "a\x10"
    "10"
    "5Cb",
    "\x10",
    "\x10"
    "5C",
    "\x10"
    "10",
    "\x10"
    "1",
    "\x10"
    "5c",
    "x\\\x10"
    "5C",
    "\\\\",
    "a\\x5Cb",
    "new\nline",
    "\xff\xfe",
};

class EscapedNames : public ::testing::Test {
  protected:
    EscapedNames() : folder(machine.HostPath("C:\\T")) { fs::create_directories(folder); }

    FixtureMachine machine;
    std::string folder;
};

}  // namespace

// Every byte a name may hold, and every odd name: the listing has one line per host entry, and
// deleting the listed path removes exactly that entry and no other.
TEST_F(EscapedNames, EveryListedNameDeletesExactlyItsOwnEntry) {
    std::vector<std::string> names = kOddNames;
    for (int byte = 1; byte <= 0xFF; ++byte) {
        if (byte != '/')
            names.push_back("n" + std::string(1, static_cast<char>(byte)) + "e");
    }
    for (const std::string& name : names)
        std::ofstream(folder + "/" + name) << name;
    ASSERT_EQ(mkfifo((folder + "/pi\\pe").c_str(), 0666), 0);
    std::set<std::string> left = HostNames(folder);
    ASSERT_EQ(left.size(), names.size() + 1);

    const std::vector<std::string> listed = Listed("C:\\T\\*");
    ASSERT_EQ(listed.size(), left.size());
    for (const std::string& name : listed) {
        SCOPED_TRACE(EscapeControls(name));
        EXPECT_EQ(DosDelete("C:\\T\\" + name), NO_ERROR);
        const std::set<std::string> now = HostNames(folder);
        std::vector<std::string> gone;
        std::set_difference(left.begin(), left.end(), now.begin(), now.end(),
                            std::back_inserter(gone));
        EXPECT_EQ(gone.size(), 1u);
        EXPECT_EQ(now.size() + gone.size(), left.size());  // nothing else went, nothing came
        left = now;
    }
    EXPECT_TRUE(left.empty());
}

// A folder whose name holds a backslash is a folder on the way like any other.
TEST_F(EscapedNames, AFolderHoldingABackslashIsWalkedThrough) {
    fs::create_directories(folder + "/SUB\\DIR");
    fs::create_directories(folder + "/SUB/DIR");
    std::ofstream(folder + "/SUB\\DIR/inner.txt") << "inner";
    const std::vector<std::string> listed = Listed("C:\\T\\SUB*");
    ASSERT_EQ(listed.size(), 2u);
    for (const std::string& name : listed) {
        SCOPED_TRACE(EscapeControls(name));
        const std::vector<std::string> inner = Listed("C:\\T\\" + name + "\\*");
        const bool escaped = name != "SUB";
        EXPECT_EQ(inner, escaped ? std::vector<std::string>{"inner.txt"}
                                 : std::vector<std::string>{"DIR"});
        std::string host;
        ASSERT_EQ(ResolvePath("C:\\T\\" + name + "\\inner.txt", host), NO_ERROR);
        EXPECT_EQ(host, escaped ? folder + "/SUB\\DIR/inner.txt" : folder + "/SUB/inner.txt");
    }
}

// What the output shows of a listed name: the escape of a backslash reads as \x5C, the other
// escapes as before.
TEST_F(EscapedNames, APrintedNameShowsEachEscapedByteAsHex) {
    const struct {
        std::string host;
        std::string printed;
    } cases[] = {
        {"SUB\\FILE.TXT", "SUB\\x5CFILE.TXT"},
        {"a\x10"
         "5Cb",
         "a\\x105Cb"},
        {"\x10", "\\x10"},
        {"\x10"
         "1",
         "\\x101"},
        {"\x10" + std::string("5c"), "\\x105c"},
        {"tab\there", "tab\\x09here"},
        {"plain name", "plain name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printed);
        std::ofstream(folder + "/" + c.host) << "x";
        const std::vector<std::string> listed = Listed("C:\\T\\*");
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(EscapeControls(listed.front()), c.printed);
        fs::remove(folder + "/" + c.host);
    }
}
