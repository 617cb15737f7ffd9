// The worker threads of the workflows. The program never waits for them (it may end while one
// runs), so each runs detached; the command-line tool and the tests, which must see a run to its
// end, wait until none is left.
#pragma once

#include <functional>

// Runs `body` on a new thread; a stack size asked for by a workflow is met by the default.
void StartWorker(std::function<void()> body);

// Whether a worker started here is still running.
bool WorkersRunning();

// Blocks the calling thread until no worker started here runs.
void WaitForWorkers();
