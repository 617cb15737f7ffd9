// Posting, sending and the message loop, with real threads.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>

#include "PmFixture.h"
#include "ScriptedPresenter.h"
#include "platform/pm/Dialog.h"
#include "platform/pm/MessageBox.h"

namespace {

// These ids lie below WMT_TEXT (WM_USER + 100), so the recording procedure stores their mp2 as a
// number and does not read it as a text pointer.
constexpr ULONG WMT_NUMBER = WM_USER + 1;
constexpr ULONG WMT_DONE = WM_USER + 2;
constexpr ULONG WMT_END_LOOP = WM_USER + 3;
constexpr ULONG kEmptyDialog = 900;

class MessageTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        window_ = MakeWindow();
    }

    // The workers post WMT_DONE last, so what they posted before it has been dispatched by the
    // time it is recorded. Recording comes before a test's handler answers, so no handler can hide
    // it.
    void PumpUntilDone() {
        PumpUntil([] { return !ReceivedOf(WMT_DONE).empty(); });
    }

    HWND window_ = NULLHANDLE;
};

TEST_F(MessageTest, PostsOfOneSenderArriveInTheirOrder) {
    constexpr ULONG kPerSender = 300;
    auto sender = [this](ULONG id) {
        for (ULONG i = 0; i < kPerSender; ++i) {
            // mp1 carries the counter in its low half and the sender in its high half: number 5 of
            // sender 2 is 0x00020005, which the check below splits again by shift and mask.
            WinPostMsg(window_, WMT_NUMBER, MPFROM2SHORT(static_cast<USHORT>(i), id), nullptr);
        }
    };
    std::thread first(sender, 1);
    std::thread second(sender, 2);
    first.join();
    second.join();
    // Posted only after both joins, so it queues behind all 600 numbers and the pump can't stop
    // early.
    WinPostMsg(window_, WMT_DONE, nullptr, nullptr);
    PumpUntilDone();

    std::map<ULONG, std::vector<ULONG>> bySender;
    for (const Received& each : ReceivedOf(WMT_NUMBER)) {
        bySender[each.mp1 >> 16].push_back(each.mp1 & 0xFFFF);
    }
    ASSERT_EQ(bySender.size(), 2u);
    for (const auto& [id, sequence] : bySender) {
        ASSERT_EQ(sequence.size(), kPerSender) << "sender " << id;
        // With the size checked, i at place i rules out a gap, a duplicate and a swap. How the two
        // senders interleave is left open.
        for (ULONG i = 0; i < kPerSender; ++i) {
            EXPECT_EQ(sequence[i], i) << "sender " << id;
        }
    }
}

TEST_F(MessageTest, PostedTextIsTheTextAsPostedEvenWhenTheBufferChangesAtOnce) {
    std::thread worker([this] {
        char buffer[32];  // one buffer for every text, as the workers keep theirs
        for (int i = 0; i < 50; ++i) {
            std::snprintf(buffer, sizeof buffer, "line %d", i);
            WinPostMsgText(window_, WMT_TEXT, MPFROMLONG(static_cast<ULONG>(i)), buffer);
            // Overwritten as soon as the post returns: had only the pointer been queued, the
            // recorder would find this word, a later line or, once the worker has ended, a dead
            // stack buffer.
            std::snprintf(buffer, sizeof buffer, "overwritten");
        }
        WinPostMsg(window_, WMT_DONE, nullptr, nullptr);
    });
    PumpUntilDone();
    worker.join();

    const std::vector<Received> texts = ReceivedOf(WMT_TEXT);
    ASSERT_EQ(texts.size(), 50u);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, "line " + std::to_string(i));
    }
}

TEST_F(MessageTest, SendFromWorkerWaitsForTheWindowThreadAndReturnsItsResult) {
    std::atomic<bool> handled{false};
    // Runs on the window's thread while the worker waits in WinSendMsg; 21 comes in and 42 goes
    // back. The flag is atomic because one thread sets it and the other reads it.
    Handle([&handled](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WMT_NUMBER) {
            handled = true;
            return MRFROMLONG(LONGFROMMP(mp1) * 2);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    });
    ULONG result = 0;
    bool handledBeforeReturn = false;
    std::thread worker([&] {
        result = LONGFROMMR(WinSendMsg(window_, WMT_NUMBER, MPFROMLONG(21), nullptr));
        handledBeforeReturn = handled;
        WinPostMsg(window_, WMT_DONE, nullptr, nullptr);
    });
    // The pump must come before the join: the send needs this thread to handle it, so joining
    // first would leave both threads waiting for each other.
    PumpUntilDone();
    worker.join();

    EXPECT_EQ(result, 42u);
    EXPECT_TRUE(handledBeforeReturn);
    ASSERT_EQ(ReceivedOf(WMT_NUMBER).size(), 1u);
    EXPECT_EQ(ReceivedOf(WMT_NUMBER).front().thread, std::this_thread::get_id());
}

// A nested loop on the window's thread (a modal dialog or a message box) handles what workers
// post and send meanwhile: the message itself ends the loop, so the loop returns only if it did.
enum class Delivery { kPost, kSend };
enum class Loop { kDialog, kMessageBox };
struct NestedCase {
    const char* name;
    Delivery delivery;
    Loop loop;
};

HWND runningDialog = NULLHANDLE;

MRESULT EmptyDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        runningDialog = hwnd;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// A dialog takes precedence over a message box; with neither up, nothing is ended. The 7 becomes
// the result of WinDlgBox, and an MB_OK box has one button, so the first one is OK.
void EndRunningLoop() {
    if (runningDialog != NULLHANDLE) {
        WinDismissDlg(runningDialog, 7);
    } else if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        box->buttons().front()->click();
    }
}

class NestedLoopTest : public MessageTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedLoopTest, WorkerMessageIsHandledInsideTheLoop) {
    // Shared by all parameter runs: a handle left from an earlier dialog case would make a message
    // box case dismiss that dialog instead of clicking the box.
    runningDialog = NULLHANDLE;
    WinRegisterDialog(
        kEmptyDialog,
        DLGTEMPLATE{"Leer", kEmptyDialog, FS_DLGBORDER, FCF_TITLEBAR, 0, 0, 0, 100, 60, "", {}});
    const ScopedPresenter qtBoxes{MessageBoxPresenter()};
    // Ends the loop first and answers afterwards: a sender must still get its 5 although the modal
    // loop has already been told to stop.
    Handle([](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WMT_END_LOOP) {
            EndRunningLoop();
            return MRFROMLONG(5);
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    });
    ULONG sendResult = 0;
    std::thread worker([this, &sendResult] {
        if (GetParam().delivery == Delivery::kSend) {
            sendResult = LONGFROMMR(WinSendMsg(window_, WMT_END_LOOP, nullptr, nullptr));
        } else {
            WinPostMsg(window_, WMT_END_LOOP, nullptr, nullptr);
        }
    });
    // Blocks this thread until EndRunningLoop acts. If the nested loop left the worker's message
    // alone, the test would hang here rather than fail a check.
    const ULONG loopResult =
        GetParam().loop == Loop::kDialog
            ? WinDlgBox(HWND_DESKTOP, window_, EmptyDialogProc, 0, kEmptyDialog, nullptr)
            : WinMessageBox(HWND_DESKTOP, window_, "Warten", "Test", 0, MB_OK);
    worker.join();

    EXPECT_EQ(loopResult, GetParam().loop == Loop::kDialog ? 7u : MBID_OK);
    EXPECT_EQ(ReceivedOf(WMT_END_LOOP).size(), 1u);
    if (GetParam().delivery == Delivery::kSend) {
        EXPECT_EQ(sendResult, 5u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loops, NestedLoopTest,
    ::testing::Values(NestedCase{"PostDuringDialog", Delivery::kPost, Loop::kDialog},
                      NestedCase{"SendDuringDialog", Delivery::kSend, Loop::kDialog},
                      NestedCase{"PostDuringMessageBox", Delivery::kPost, Loop::kMessageBox},
                      NestedCase{"SendDuringMessageBox", Delivery::kSend, Loop::kMessageBox}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageTest, WorkerMessageBoxGoesThroughThePresenterOnTheWorkerThread) {
    ScriptedPresenter script;
    const ScopedPresenter installed(script);
    script.Answer(MBID_CANCEL);
    ULONG answer = 0;
    std::thread::id workerThread;
    // Joined without pumping: the scripted presenter has to answer on the calling thread, since a
    // box handed over to this thread would wait for a loop that does not run.
    std::thread worker([&] {
        workerThread = std::this_thread::get_id();
        answer = WinMessageBox(HWND_DESKTOP, window_, "Text", "Quorin Kelno", 0, 0x4040);
    });
    worker.join();

    EXPECT_EQ(answer, MBID_CANCEL);
    const std::vector<RecordedBox> boxes = script.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].thread, workerThread);
    EXPECT_EQ(boxes[0].request.text, "Text");
    EXPECT_EQ(boxes[0].request.caption, "Quorin Kelno");
    EXPECT_EQ(boxes[0].request.style, 0x4040u);
    EXPECT_EQ(boxes[0].request.owner, window_);
}

TEST_F(MessageTest, WorkerBoxOfTheQtPresenterIsShownByTheGuiThreadWhileTheWorkerWaits) {
    const ScopedPresenter qtBoxes{MessageBoxPresenter()};
    struct Seen {
        QString title, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool onGuiThread = false;
        QStringList buttons;
    } seen;
    QTimer answerer;  // answers the box once it is up
    // Runs on the GUI thread from within the pump. Ticks before the box is up find no modal
    // QMessageBox and leave it to the next one, 5 ms later.
    QObject::connect(&answerer, &QTimer::timeout, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        seen = Seen{box->windowTitle(),
                    box->text(),
                    box->icon(),
                    box->thread() == QThread::currentThread(),
                    {}};
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
        }
        box->buttons().back()->click();
    });
    answerer.start(5);
    ULONG answer = 0;
    std::thread worker([&] {
        // In code page 850, 0x94 is ö and 0xE1 is ß. The plain e is written as \x65 because a hex
        // escape takes in every hex digit that follows and would swallow a literal e.
        answer = WinMessageBox(HWND_DESKTOP, window_, "Gr\x94\xe1\x65", "Fehler", 0,
                               MB_OKCANCEL | MB_ERROR);
        WinPostMsg(window_, WMT_DONE, nullptr, nullptr);
    });
    PumpUntilDone();
    worker.join();

    EXPECT_EQ(answer, MBID_CANCEL);
    EXPECT_EQ(seen.title, QStringLiteral("Fehler"));
    EXPECT_EQ(seen.text, QStringLiteral("Größe"));  // code page 850 bytes, shown decoded
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_TRUE(seen.onGuiThread);
    EXPECT_EQ(seen.buttons.size(), 2);
}

// A short text under a long caption: the box is as wide as its bold title with the system menu
// and three title-bar buttons beside it (each about two lines of text square), not cut to "Lösc…".
TEST_F(MessageTest, TheQtBoxIsAtLeastAsWideAsItsTitle) {
    const ScopedPresenter qtBoxes{MessageBoxPresenter()};
    const QString caption =
        QStringLiteral("Lösche Datei : ein Titel, länger als der Text darunter");
    int boxWidth = 0;
    int titleWidth = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        const QFontMetrics metrics(titleFont);
        // Four squares of two text lines each: with a line height of 15 that is 4 * 2 * 15 = 120
        // pixels beside the title.
        titleWidth = metrics.horizontalAdvance(box->windowTitle()) + 4 * 2 * metrics.height();
        boxWidth = box->width();
        box->buttons().back()->click();
    });
    answerer.start(5);
    // Modal on this thread, so the timer fires inside the call and no worker is needed. The short
    // text leaves it to the caption to set the width.
    WinMessageBox(HWND_DESKTOP, window_, "c:\\x", caption.toStdString(), 0, MB_OKCANCEL);

    // Had the timer measured nothing, both widths would be 0 and the comparison below would hold;
    // this check excludes that.
    EXPECT_GT(titleWidth, 0);
    EXPECT_GE(boxWidth, titleWidth);
}

TEST_F(MessageTest, QuitEndsGetMsgAfterTheMessagesPostedBeforeIt) {
    std::thread worker([this] {
        WinPostMsg(window_, WMT_NUMBER, MPFROMLONG(1), nullptr);
        WinPostMsg(window_, WM_QUIT, nullptr, nullptr);
    });
    worker.join();
    QMSG qmsg;
    int dispatched = 0;
    // WinGetMsg returns false for WM_QUIT but still fills qmsg, so the loop ends with the quit
    // message in it, neither dispatched nor counted.
    while (WinGetMsg(hab_, &qmsg, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(hab_, &qmsg);
        ++dispatched;
    }
    EXPECT_EQ(qmsg.msg, WM_QUIT);
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(ReceivedOf(WMT_NUMBER).size(), 1u);
}

TEST_F(MessageTest, MessagesToDestroyedWindowsAndQueuesFail) {
    const HWND other = MakeWindow();
    ASSERT_TRUE(WinDestroyWindow(other));
    EXPECT_FALSE(WinPostMsg(other, WMT_NUMBER, nullptr, nullptr));
    EXPECT_EQ(WinSendMsg(other, WMT_NUMBER, nullptr, nullptr), nullptr);
    EXPECT_FALSE(WinPostQueueMsg(12345, WMT_NUMBER, nullptr, nullptr));
}

TEST(WorkerQueueTest, WorkerLoopEndsWithQuitPostedToItsQueue) {
    std::atomic<HMQ> queue{0};
    std::atomic<int> got{0};
    std::thread worker([&] {
        const HAB hab = WinInitialize(0);
        queue = WinCreateMsgQueue(hab, 0);
        QMSG qmsg;
        // No window takes part, so the loop reads mp1 straight from the message instead of
        // dispatching it. WM_QUIT adds nothing, which leaves the sum at 3.
        while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
            got += static_cast<int>(LONGFROMMP(qmsg.mp1));
        }
        WinDestroyMsgQueue(queue);
        WinTerminate(hab);
    });
    // The worker stores the handle once its queue exists; before that there is nothing to post to.
    while (queue == 0) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(WinPostQueueMsg(queue, WM_USER, MPFROMLONG(3), nullptr));
    EXPECT_TRUE(WinPostQueueMsg(queue, WM_QUIT, nullptr, nullptr));
    worker.join();
    EXPECT_EQ(got, 3);
}

}  // namespace
