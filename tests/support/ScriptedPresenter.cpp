/*
 * Present records a box and takes its answer under one lock, so when several threads ask at once,
 * queued answers are still used up in the order of the recorded boxes. Boxes hands out a copy.
 */
#include "ScriptedPresenter.h"

void ScriptedPresenter::Answer(ULONG id) {
    std::lock_guard lock(mutex_);
    answers_.push_back(id);
}

std::vector<RecordedBox> ScriptedPresenter::Boxes() const {
    std::lock_guard lock(mutex_);
    return boxes_;
}

MessageBoxPresenter ScriptedPresenter::Presenter() {
    return [this](const MessageBoxRequest& request) { return Present(request); };
}

ULONG ScriptedPresenter::Present(const MessageBoxRequest& request) {
    std::lock_guard lock(mutex_);
    boxes_.push_back(RecordedBox{request, std::this_thread::get_id()});
    if (!answers_.empty()) {
        const ULONG answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return request.buttons.empty() ? MBID_OK : request.buttons.front().idButton;
}
