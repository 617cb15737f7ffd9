// The fatal error box: prefix, message and closing text of the catalogue in one box owned by the
// main client window, then WM_QUIT to that window so the program ends when its loop takes it.
#pragma once

#include <new>
#include <utility>

#include "core/Catalogue.h"
#include "platform/pm/Types.h"

void FatalError(HWND window, ULONG textId);

// Runs a worker's body; when memory runs out anywhere inside, shows the fatal error box for
// IDS_OUT_OF_MEMORY and returns, so the worker gives up its work and its thread ends without
// using anything it failed to allocate and without its completion message.
template <typename Body>
void RunUntilOutOfMemory(HWND window, Body&& body) {
    bool outOfMemory = false;
    try {
        std::forward<Body>(body)();
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    // The box is shown outside the handler: showing it needs memory the handler may not have.
    if (outOfMemory) {
        FatalError(window, IDS_OUT_OF_MEMORY);
    }
}
