// The two fixed forms in which catalogue texts reach the user: the file message in its two
// families and the fatal error box.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <thread>
#include <vector>

#include "OwnerWindow.h"
#include "core/Catalogue.h"
#include "core/FatalError.h"
#include "core/FileMessage.h"

namespace {

// Three catalogue texts joined as they are: the first brings its own closing blank, while nothing
// separates the second from the third.
constexpr const char* kFatalText =
    "Bei der Ausführung von QuorinKelno ist folgender Fehler aufgetreten : "
    "Nicht mehr genügend Speicher vorhanden !"
    "QuorinKelno wird beendet !";

// The families differ when the text cannot be loaded: the worker's box then shows the bare file
// name, the main window's a fixed error text without the name. The box itself comes in both cases.
TEST(FileMessageTest, JoinsTextAndNameAndShowsTheFamilysBox) {
    // The drive takes 3 characters and the name 256; the message adds its text in front and must
    // still end with the whole path.
    const std::string path259 = "C:\\" + std::string(256, 'p');
    ASSERT_EQ(path259.size(), 259u);
    const ULONG kEmptyText = 26;  // in the catalogue, but empty: it cannot be loaded
    const ULONG kUnknownText = 99;
    const struct {
        const char* name;
        FileMessageFamily family;
        ULONG textId;
        std::string fileName;
        std::string text;
        const char* caption;
        ULONG style;
    } cases[] = {
        {"worker, full path", FileMessageFamily::Worker, IDS_CANNOT_OPEN, "C:\\QUORIN\\DIRDATA.DAT",
         "Folgende Datei kann nicht geöffnet werden : C:\\QUORIN\\DIRDATA.DAT", "Quorin Kelno",
         16448},
        {"worker, bare name", FileMessageFamily::Worker, IDS_CANNOT_READ, "DIRDATA.DAT",
         "Aus folgender Datei kann nicht gelesen werden : DIRDATA.DAT", "Quorin Kelno", 16448},
        {"main window, a 259-character path in full", FileMessageFamily::MainWindow,
         IDS_CANNOT_DELETE, path259, "Folgende Datei kann nicht gelöscht werden : " + path259,
         "QuorinNuvel", 64},
        {"worker, text missing", FileMessageFamily::Worker, kEmptyText, "DIFFDATA.DAT",
         "DIFFDATA.DAT", "Quorin Kelno", 16448},
        {"main window, text missing", FileMessageFamily::MainWindow, kEmptyText, "C:\\a",
         "Fehler beim Laden einer Nachricht", "QuorinNuvel", 64},
        {"main window, unknown text", FileMessageFamily::MainWindow, kUnknownText, "C:\\a",
         "Fehler beim Laden einer Nachricht", "QuorinNuvel", 64},
    };
    OwnerWindow owner;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ShowFileMessage(entry.family, owner.get(), entry.textId, entry.fileName);
        // One owner serves all cases, so the newest box belongs to this case as long as every call
        // adds exactly one; the count after the loop checks that.
        const MessageBoxRequest box = owner.Boxes().back();
        EXPECT_EQ(box.text, entry.text);
        EXPECT_EQ(box.caption, entry.caption);
        EXPECT_EQ(box.style, entry.style);
        EXPECT_EQ(box.parent, HWND_DESKTOP);
        EXPECT_EQ(box.owner, owner.get());
        EXPECT_EQ(box.windowId, 0u);
        EXPECT_TRUE(box.buttons.empty());
    }
    EXPECT_EQ(owner.Boxes().size(), std::size(cases));
}

// The box has the window as parent and owner, where file messages have the desktop as parent. The
// quit message must wait in the queue of that window, as it is what ends a message loop.
TEST(FatalErrorTest, ShowsPrefixMessageAndEndingInOneBoxThenEndsTheLoop) {
    OwnerWindow owner;
    FatalError(owner.get(), IDS_OUT_OF_MEMORY);
    const std::vector<MessageBoxRequest> boxes = owner.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kFatalText);
    EXPECT_EQ(boxes[0].caption, "QuorinKelno");
    EXPECT_EQ(boxes[0].style, 16448u);
    EXPECT_EQ(boxes[0].parent, owner.get());
    EXPECT_EQ(boxes[0].owner, owner.get());
    EXPECT_EQ(boxes[0].windowId, 0u);
    EXPECT_TRUE(owner.QuitPosted());
}

TEST(FatalErrorTest, AWorkerOutOfMemoryShowsTheBoxFromItsThreadAndEndsTheLoop) {
    OwnerWindow owner;
    // The exception must be caught inside the thread, as one that leaves a thread function ends
    // the whole process.
    std::thread worker([&] { RunUntilOutOfMemory(owner.get(), [] { throw std::bad_alloc(); }); });
    // Joined before the boxes and the queue are read, so that both are complete.
    worker.join();
    const std::vector<MessageBoxRequest> boxes = owner.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kFatalText);
    EXPECT_TRUE(owner.QuitPosted());
}

}  // namespace
