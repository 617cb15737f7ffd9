// quorin-cli profile: the profile comparison of the find-changes step, the live user profile
// against OS2SAVE.INI of the program directory, then "DIFF.INI" printed as `os2ini dump` prints
// a profile.
#include <cstddef>
#include <iostream>
#include <memory>
#include <string>

#include "cli/Commands.h"
#include "cli/ProgressDisplay.h"
#include "core/EscapedText.h"
#include "core/WorkFiles.h"
#include "platform/dos/Paths.h"
#include "platform/pm/MessageBox.h"
#include "platform/prf/ProfileDump.h"
#include "platform/prf/ProfileStore.h"
#include "profiles/ProfileCompare.h"

namespace {

// Counts the boxes shown while it lives, passing each on to the presenter installed before: the
// comparison reports its failures in boxes only.
class BoxCounter {
  public:
    BoxCounter() {
        previous_ = WinSetMessageBoxPresenter([this](const MessageBoxRequest& request) {
            ++count_;
            return previous_ ? previous_(request) : MBID_OK;
        });
    }
    ~BoxCounter() { WinSetMessageBoxPresenter(previous_); }
    BoxCounter(const BoxCounter&) = delete;
    BoxCounter& operator=(const BoxCounter&) = delete;

    std::size_t count() const { return count_; }

  private:
    MessageBoxPresenter previous_;
    std::size_t count_ = 0;
};

// The profile "DIFF.INI" as the comparison left it in the current directory.
std::shared_ptr<prf::SharedProfile> OpenProfileChanges() {
    std::string hostPath;
    if (ResolvePath(kProfileChangesFile, hostPath) != NO_ERROR) {
        return nullptr;
    }
    return prf::SharedProfile::Open(hostPath, prf::MissingFile::Fail);
}

int RunProfileCommand(CliSession& session, const std::vector<std::string>&) {
    const BoxCounter boxes;
    if (!CompareUserProfile(session.hab(),
                            WorkFilePath(session.programDirectory(), kUserProfileCopy))) {
        session.progress().Line("quorin-cli: " + std::string(kProfileChangesFile) +
                                " cannot be written");
        return 1;
    }
    const auto changes = OpenProfileChanges();
    if (!changes) {
        session.progress().Line("quorin-cli: " + std::string(kProfileChangesFile) +
                                " cannot be read");
        return 1;
    }
    const prf::ProfileContents contents = changes->Contents();
    prf::DumpProfile(std::cout, contents, EscapeControls);
    std::cout.flush();
    session.progress().Line("profile done: " + std::to_string(contents.applications.size()) +
                            " applications in " + std::string(kProfileChangesFile));
    return boxes.count() == 0 ? 0 : 1;
}

const CliCommandRegistration kProfileCommand{
    {"profile", "", "compare the user profile with OS2SAVE.INI, write and print DIFF.INI",
     RunProfileCommand}};

}  // namespace
