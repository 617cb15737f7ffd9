#include "cli/ConsolePresenter.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "core/EscapedText.h"

MessageBoxPresenter EscapingStderrPresenter() {
    return [](const MessageBoxRequest& request) {
        MessageBoxRequest escaped = request;
        escaped.caption = EscapeControlsKeepingLineBreaks(request.caption);
        escaped.text = EscapeControlsKeepingLineBreaks(request.text);
        return StderrPresenter()(escaped);
    };
}

ConsolePresenter::ConsolePresenter(QuestionAnswers answers) : answers_(answers) {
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
    const bool question = (request.style & 0x000F) == MB_OKCANCEL;
    if (!question || answers_ == QuestionAnswers::Default) {
        return EscapingStderrPresenter()(request);
    }
    std::string asked = EscapeControlsKeepingLineBreaks(request.caption + " " + request.text);
    if (answers_ == QuestionAnswers::Yes) {
        std::fprintf(stderr, "%s\n", asked.c_str());
        return MBID_OK;
    }
    std::fprintf(stderr, "%s [j/N] ", asked.c_str());
    std::fflush(stderr);
    std::string answer;
    if (!std::getline(std::cin, answer)) {
        std::fputc('\n', stderr);
        return MBID_CANCEL;
    }
    return answer == "j" || answer == "J" || answer == "y" || answer == "Y" ? MBID_OK : MBID_CANCEL;
}
