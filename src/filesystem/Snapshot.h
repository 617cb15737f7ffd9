// The snapshot worker: records every file and directory of the selected drives in DIRDATA.DAT
// of the program directory, and posts WMU_SAVE_DONE to the job's owner when all is written.
#pragma once

#include <functional>

#include "filesystem/ScanJob.h"

// Thread procedure; the job must stay unchanged until the thread ends. After an error the box
// has been shown and WMU_SAVE_DONE does not come.
void SnapshotFileSystem(const ScanJob& job);
// The same; `beforeDone` runs on the worker's thread once the snapshot is written and before
// WMU_SAVE_DONE is posted (the save waits there for the other workers of its run).
void SnapshotFileSystem(const ScanJob& job, const std::function<void()>& beforeDone);
