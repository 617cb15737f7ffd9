/*
 * Tests how a journal of file events is reduced to change records, and which processes count as
 * part of the watched tree. Each reduction case describes a drive by two path lists, before and
 * now; StatesOf turns them into the lookups that ReduceJournal asks, so no real files are needed.
 * The journal says which paths were touched and by whom, while the two states settle what became
 * of them. ProcessTree supplies the membership of each process and has a test of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "trace/JournalReduction.h"

// Found by argument lookup beside TracedChange, so a failing case names the records.
void PrintTo(const TracedChange& change, std::ostream* out) {
    *out << change.kind << ' ' << change.path << (change.inTree ? "" : " (outside)");
}

namespace {

// The root of the watched tree, the child that the reduction test forks from it, and a process
// that stays outside. File and Folder use kChild by default, so an event counts as inside the tree
// unless a case says otherwise.
constexpr int kRoot = 100;
constexpr int kChild = 101;
constexpr int kOther = 900;

using Paths = std::vector<std::string>;

// The entries of a drive at one moment; a folder holds what its path begins, with '\'.
std::vector<std::string> Below(const Paths& paths, std::string_view folder) {
    std::vector<std::string> held;
    for (const std::string& path : paths) {
        // The length test leaves out the folder itself and keeps the index below in range. The
        // separator test keeps siblings apart: "C:\A" holds "C:\A\B" but neither "C:\A-1" nor
        // "C:\A.TXT".
        if (path.size() > folder.size() && path.starts_with(folder) &&
            path[folder.size()] == '\\') {
            held.push_back(path);
        }
    }
    return held;
}

EntryStates StatesOf(const Paths& before, const Paths& now) {
    // The lambdas refer to the caller's path lists instead of copying them, so both lists must
    // outlive the returned EntryStates. ReductionTest passes the lists of its parameter, which
    // lasts through the test.
    auto holds = [](const Paths& paths) {
        return [&paths](std::string_view path) {
            return std::find(paths.begin(), paths.end(), path) != paths.end();
        };
    };
    auto below = [](const Paths& paths) {
        return [&paths](std::string_view folder) { return Below(paths, folder); };
    };
    // The order matters: the two lookups for the state before, then the two for the state now.
    return {holds(before), below(before), holds(now), below(now)};
}

JournalEvent File(std::string path, std::uint32_t mask, int pid = kChild) {
    return {std::move(path), mask, false, pid};
}
JournalEvent Folder(std::string path, std::uint32_t mask, int pid = kChild) {
    return {std::move(path), mask, true, pid};
}

struct ReductionCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    Paths before;
    Paths now;
    std::vector<JournalEvent> journal;
    std::vector<TracedChange> expected;  // in walk order
};

// Makes GoogleTest print a parameter by its name instead of dumping the bytes of the struct.
void PrintTo(const ReductionCase& c, std::ostream* out) {
    *out << c.name;
}

// For a touched path the states decide the kind: only now is 'n', only before is 'd', both is 'c',
// neither gives no record. So APP.NEW, renamed over APP.INI, vanishes and APP.INI is 'c'. A folder
// that came or went brings the entries below it even without events of their own. C:\VAR\MINE
// counts as inside the tree although kOther wrote to it later. In walk order C:\A\B precedes
// C:\A-1, whereas plain byte order would put '-' (0x2D) before '\' (0x5C).
const ReductionCase kReductionCases[] = {
    {"FreshFolderAndFiles",
     {"C:\\APPS"},
     {"C:\\APPS", "C:\\APPS\\TOOL", "C:\\APPS\\TOOL\\TOOL.EXE", "C:\\APPS\\TOOL\\README"},
     {Folder("C:\\APPS\\TOOL", kEntryCreated), File("C:\\APPS\\TOOL\\TOOL.EXE", kEntryCreated),
      File("C:\\APPS\\TOOL\\TOOL.EXE", kEntryModified | kEntryClosedWritten),
      File("C:\\APPS\\TOOL\\README", kEntryCreated | kEntryClosedWritten)},
     {{'n', "C:\\APPS\\TOOL"}, {'n', "C:\\APPS\\TOOL\\README"}, {'n', "C:\\APPS\\TOOL\\TOOL.EXE"}}},
    {"TemporaryFileLeavesNothing",
     {"C:\\TMP"},
     {"C:\\TMP"},
     {File("C:\\TMP\\SETUP.$$$", kEntryCreated), File("C:\\TMP\\SETUP.$$$", kEntryModified),
      File("C:\\TMP\\SETUP.$$$", kEntryDeleted)},
     {}},
    {"MergedCreateDeleteOfAnOldFileIsAChange",
     {"C:\\BIN", "C:\\BIN\\LS"},
     {"C:\\BIN", "C:\\BIN\\LS"},
     {File("C:\\BIN\\LS", kEntryCreated | kEntryDeleted | kEntryModified)},
     {{'c', "C:\\BIN\\LS"}}},
    {"MergedCreateDeleteOfANewNameThatStaysIsNew",
     {"C:\\BIN"},
     {"C:\\BIN", "C:\\BIN\\NEW"},
     {File("C:\\BIN\\NEW", kEntryCreated | kEntryDeleted)},
     {{'n', "C:\\BIN\\NEW"}}},
    {"MergedCreateDeleteOfAnOldFileThatWentIsRemoved",
     {"C:\\BIN", "C:\\BIN\\OLD"},
     {"C:\\BIN"},
     {File("C:\\BIN\\OLD", kEntryCreated | kEntryDeleted)},
     {{'d', "C:\\BIN\\OLD"}}},
    {"WrittenAndChmoddedOldFilesAreChanged",
     {"C:\\ETC", "C:\\ETC\\PROFILE", "C:\\ETC\\HOSTS"},
     {"C:\\ETC", "C:\\ETC\\PROFILE", "C:\\ETC\\HOSTS"},
     {File("C:\\ETC\\PROFILE", kEntryModified), File("C:\\ETC\\HOSTS", kEntryAttributes)},
     {{'c', "C:\\ETC\\HOSTS"}, {'c', "C:\\ETC\\PROFILE"}}},
    {"DeletedOldFileAndFolder",
     {"C:\\OLD", "C:\\OLD\\A.DLL", "C:\\KEEP"},
     {"C:\\KEEP"},
     {File("C:\\OLD\\A.DLL", kEntryDeleted), Folder("C:\\OLD", kEntryDeleted)},
     {{'d', "C:\\OLD"}, {'d', "C:\\OLD\\A.DLL"}}},
    {"RemovedOldFolderTakesWhatItHeldUnseen",
     {"C:\\OLD", "C:\\OLD\\SUB", "C:\\OLD\\SUB\\F"},
     {},
     {Folder("C:\\OLD", kEntryDeleted)},
     {{'d', "C:\\OLD"}, {'d', "C:\\OLD\\SUB"}, {'d', "C:\\OLD\\SUB\\F"}}},
    {"NewFolderBringsWhatItHoldsUnseen",
     {},
     {"C:\\NEW", "C:\\NEW\\F"},
     {Folder("C:\\NEW", kEntryCreated)},
     {{'n', "C:\\NEW"}, {'n', "C:\\NEW\\F"}}},
    {"FolderRenamedOnTheDriveIsRemovedAndNew",
     {"D:\\V1", "D:\\V1\\LIB", "D:\\V1\\LIB\\X.SO"},
     {"D:\\V2", "D:\\V2\\LIB", "D:\\V2\\LIB\\X.SO"},
     {Folder("D:\\V1", kEntryMovedFrom), Folder("D:\\V2", kEntryMovedTo)},
     {{'d', "D:\\V1"},
      {'d', "D:\\V1\\LIB"},
      {'d', "D:\\V1\\LIB\\X.SO"},
      {'n', "D:\\V2"},
      {'n', "D:\\V2\\LIB"},
      {'n', "D:\\V2\\LIB\\X.SO"}}},
    {"FolderMovedInFromOutsideTheDrivesBringsItsTree",
     {"C:\\OPT"},
     {"C:\\OPT", "C:\\OPT\\PKG", "C:\\OPT\\PKG\\BIN", "C:\\OPT\\PKG\\BIN\\RUN"},
     {Folder("C:\\OPT\\PKG", kEntryMovedTo)},
     {{'n', "C:\\OPT\\PKG"}, {'n', "C:\\OPT\\PKG\\BIN"}, {'n', "C:\\OPT\\PKG\\BIN\\RUN"}}},
    {"FolderMovedOutOfTheDrivesTakesItsTree",
     {"C:\\CACHE", "C:\\CACHE\\1", "C:\\CACHE\\1\\BLOB"},
     {},
     {Folder("C:\\CACHE", kEntryMovedFrom)},
     {{'d', "C:\\CACHE"}, {'d', "C:\\CACHE\\1"}, {'d', "C:\\CACHE\\1\\BLOB"}}},
    {"FileRenamedOverAnOldOne",
     {"C:\\CFG", "C:\\CFG\\APP.INI"},
     {"C:\\CFG", "C:\\CFG\\APP.INI"},
     {File("C:\\CFG\\APP.NEW", kEntryCreated | kEntryClosedWritten),
      File("C:\\CFG\\APP.NEW", kEntryMovedFrom), File("C:\\CFG\\APP.INI", kEntryMovedTo)},
     {{'c', "C:\\CFG\\APP.INI"}}},
    {"FolderMovedAwayAndItsFilesDeletedThere",
     {"C:\\A", "C:\\A\\F"},
     {},
     {Folder("C:\\A", kEntryMovedFrom), Folder("C:\\B", kEntryMovedTo),
      File("C:\\B\\F", kEntryDeleted), Folder("C:\\B", kEntryDeleted)},
     {{'d', "C:\\A"}, {'d', "C:\\A\\F"}}},
    {"OtherProcessesAreListedApart",
     {"C:\\VAR"},
     {"C:\\VAR", "C:\\VAR\\LOG", "C:\\VAR\\MINE"},
     {File("C:\\VAR\\LOG", kEntryCreated, kOther), File("C:\\VAR\\MINE", kEntryCreated, kRoot),
      File("C:\\VAR\\MINE", kEntryModified, kOther)},
     {{'n', "C:\\VAR\\LOG", false}, {'n', "C:\\VAR\\MINE", true}}},
    {"WalkOrderPutsAFolderBeforeItsSiblingsWithLongerNames",
     {"C:\\"},
     {"C:\\A", "C:\\A\\B", "C:\\A.TXT", "C:\\A-1"},
     {File("C:\\A.TXT", kEntryCreated), File("C:\\A-1", kEntryCreated),
      File("C:\\A\\B", kEntryCreated), Folder("C:\\A", kEntryCreated)},
     {{'n', "C:\\A"}, {'n', "C:\\A\\B"}, {'n', "C:\\A-1"}, {'n', "C:\\A.TXT"}}},
};

class ReductionTest : public ::testing::TestWithParam<ReductionCase> {};

TEST_P(ReductionTest, RecordsFollowTheJournalAndTheStates) {
    const ReductionCase& c = GetParam();
    const ProcessTree tree(kRoot);
    ProcessTree forked = tree;
    // Without this fork kChild would be a stranger, and the cases that rely on the default process
    // would expect the wrong side.
    forked.Forked(kRoot, kChild);
    // Compares whole vectors, so the order of the records is checked as well as their content.
    EXPECT_EQ(ReduceJournal(c.journal, forked, StatesOf(c.before, c.now)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReductionTest, ::testing::ValuesIn(kReductionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessTreeTest, TheTreeIsTheRootAndEveryDescendantWhateverItsSession) {
    // Forks are reported parent first. 400 belongs to the tree through 300, 200 and the root 100,
    // while 600 leads back through 500 to 900 and stays outside.
    ProcessTree tree(kRoot);
    tree.Forked(1, 50);        // before the command, elsewhere
    tree.Forked(kRoot, 200);   // sh -c
    tree.Forked(200, 300);     // setsid's process, detached later
    tree.Forked(300, 400);     // its child, writing after the root exited
    tree.Forked(kOther, 500);  // a service started meanwhile
    tree.Forked(500, 600);
    for (const int member : {kRoot, 200, 300, 400}) {
        EXPECT_TRUE(tree.Holds(member)) << member;
    }
    // Process 1 and kOther appear only as parents of forks, which must not make them members.
    for (const int stranger : {1, 50, kOther, 500, 600}) {
        EXPECT_FALSE(tree.Holds(stranger)) << stranger;
    }
}

}  // namespace
