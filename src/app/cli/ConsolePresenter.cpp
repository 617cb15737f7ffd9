/*
 * Answers the program's message boxes on a console. While a ConsolePresenter exists, each box goes
 * through Present, which counts errors, then either leaves the box to the escaping presenter or
 * answers the question itself. The destructor puts the earlier presenter back, so nested objects
 * have to end in reverse order.
 */
#include "cli/ConsolePresenter.h"

#include <cctype>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/EscapedText.h"

namespace {

// The letter that chooses a button of a box's own on the terminal: its label's first, lowered.
std::string LetterOf(const MB2D& button) {
    // The label must not be empty, which both callers check first. The cast matters because
    // tolower is undefined for negative char values.
    return std::string(
        1, static_cast<char>(std::tolower(static_cast<unsigned char>(button.achText[0]))));
}

}  // namespace

MessageBoxPresenter EscapingStderrPresenter() {
    return [](const MessageBoxRequest& request) {
        MessageBoxRequest escaped = request;
        escaped.caption = EscapeControlsKeepingLineBreaks(request.caption);
        escaped.text = EscapeControlsKeepingLineBreaks(request.text);
        return StderrPresenter()(escaped);
    };
}

ConsolePresenter::ConsolePresenter(QuestionAnswers answers) : answers_(answers) {
    // The installed function holds `this`, so the object must stay where it is; that is why it
    // cannot be copied.
    previous_ = WinSetMessageBoxPresenter(
        [this](const MessageBoxRequest& request) { return Present(request); });
}

ConsolePresenter::~ConsolePresenter() {
    WinSetMessageBoxPresenter(previous_);
}

unsigned ConsolePresenter::errors() const {
    return errors_.load();
}

ULONG ConsolePresenter::Present(const MessageBoxRequest& request) {
    if ((request.style & MB_ERROR) == MB_ERROR) {
        ++errors_;
    }
    // The low four bits of the style select the buttons. A box with any other set is not a
    // question here and is left to the default presenter, even under Yes.
    const bool question = (request.style & 0x000F) == MB_OKCANCEL;
    if (!question || answers_ == QuestionAnswers::Default) {
        return EscapingStderrPresenter()(request);
    }
    std::string asked = EscapeControlsKeepingLineBreaks(request.caption + " " + request.text);
    if (answers_ == QuestionAnswers::Yes) {
        std::fprintf(stderr, "%s\n", asked.c_str());
        return MBID_OK;
    }
    // The box's own answers besides OK and Cancel are chosen by the first letter of their label.
    std::string choices;
    // A button labelled "All" adds ", a = All", which makes the prompt end in "[j/N, a = All]".
    for (const MB2D& button : request.buttons) {
        if (button.idButton != MBID_OK && button.idButton != MBID_CANCEL &&
            !button.achText.empty()) {
            choices += ", " + LetterOf(button) + " = " + button.achText;
        }
    }
    std::fprintf(stderr, "%s [j/N%s] ", asked.c_str(), choices.c_str());
    std::fflush(stderr);
    std::string answer;
    // End of input counts as Cancel, so a closed input confirms nothing. The line feed ends the
    // open prompt line.
    if (!std::getline(std::cin, answer)) {
        std::fputc('\n', stderr);
        return MBID_CANCEL;
    }
    // A box's own buttons are tried before j and y, so a label beginning with one of these takes
    // the letter over. Case does not matter, but the answer must be that single letter; of two
    // labels with the same letter the first wins.
    for (const MB2D& button : request.buttons) {
        if (button.idButton != MBID_OK && button.idButton != MBID_CANCEL &&
            !button.achText.empty() && answer.size() == 1 &&
            LetterOf(button)[0] == std::tolower(static_cast<unsigned char>(answer[0]))) {
            return button.idButton;
        }
    }
    return answer == "j" || answer == "J" || answer == "y" || answer == "Y" ? MBID_OK : MBID_CANCEL;
}
