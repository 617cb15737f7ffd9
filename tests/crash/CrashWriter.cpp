// The child of the crash-consistency test: writes one kind of work file again and again, as the
// program writes it, switching its input between two states before each run, until it is killed.
// With "once STATE" it writes the file once for that state and ends, which gives the test the two
// complete contents. It runs on the machine that OS2_DRIVES describes, in the test's folder.
//
//   crash-writer KIND [once STATE]      KIND: dirdata, diffdata, configdif, diffini, os2save
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include "CrashInputs.h"
#include "config/ConfigCompare.h"
#include "filesystem/ChangeScan.h"
#include "filesystem/DirectoryWalk.h"
#include "filesystem/Snapshot.h"
#include "platform/dos/FileOps.h"
#include "platform/dos/Machine.h"
#include "platform/dos/Paths.h"
#include "platform/pm/MessageBox.h"
#include "profiles/ProfileCompare.h"

namespace {

std::string HostPath(std::string_view os2Path) {
    std::string host;
    ResolvePath(os2Path, host);
    return host;
}

// Replaces a host file whole, so that a kill never leaves an input half-switched.
void SwitchInput(std::string_view os2Path, const std::string& bytes) {
    const std::string host = HostPath(os2Path);
    const std::string staged = host + ".staged";
    std::ofstream(staged, std::ios::binary) << bytes;
    std::filesystem::rename(staged, host);
}

ScanJob Job() {
    ScanJob job;
    job.findAttributes = kFullScanMask;
    job.options.Drivemap = 4;
    job.version = 10;
    job.directory = "c:\\quorin";
    return job;
}

// The file system workers connect their own thread to the window layer, as in the program.
void RunWorker(void (*worker)(const ScanJob&)) {
    const ScanJob job = Job();
    std::thread([&job, worker] { worker(job); }).join();
}

void SetState(const std::string& kind, int state) {
    if (kind == "dirdata") {
        const std::string mark = HostPath(kCrashTree) + "/mark";
        if (state == 0) {
            std::filesystem::remove(mark);
        } else {
            std::ofstream(mark) << "x";
        }
    } else if (kind == "diffdata") {
        const std::string more = HostPath(kCrashTree) + "/more";
        if (state == 0) {
            std::filesystem::remove_all(more);
        } else {
            MakeCrashFiles(more);
        }
    } else if (kind == "configdif") {
        SwitchInput("C:\\CONFIG.SYS", CrashConfigSys(state));
    } else {
        SwitchInput("C:\\OS2\\OS2.INI", CrashUserProfile(state));
    }
}

void Write(const std::string& kind) {
    if (kind == "dirdata") {
        RunWorker(SnapshotFileSystem);
    } else if (kind == "diffdata") {
        RunWorker(ScanForChanges);
    } else if (kind == "configdif") {
        CompareConfigSys("C:\\CONFIG.SYS", "C:\\QUORIN\\CONFIG.SAV", "C:\\QUORIN", NULLHANDLE);
    } else if (kind == "diffini") {
        DosDelete("DIFF.INI");  // the comparison adds to it: each run starts from none
        CompareUserProfile(0, "C:\\QUORIN\\OS2SAVE.INI");
    } else {
        DosCopy("C:\\OS2\\OS2.INI", "C:\\QUORIN\\OS2SAVE.INI", DCPY_EXISTING);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 1 ? argv[1] : "";
    std::string error;
    if (!BootMachineFromEnvironment(&error)) {
        std::fprintf(stderr, "crash-writer: %s\n", error.c_str());
        return 1;
    }
    WinSetMessageBoxPresenter([](const MessageBoxRequest&) { return MBID_OK; });
    if (argc == 4 && std::string_view(argv[2]) == "once") {
        SetState(kind, std::stoi(argv[3]));
        Write(kind);
        return 0;
    }
    for (int run = 0;; ++run) {
        SetState(kind, run % 2);
        Write(kind);
    }
}
