// The job of the two file-system workers, filled by the workflow that starts them and only read
// by the worker while it runs.
#pragma once

#include <string>
#include <string_view>

#include "core/Settings.h"
#include "platform/pm/Types.h"

struct ScanJob {
    HWND owner = NULLHANDLE;   // receives every notification and owns every message box
    ULONG findAttributes = 0;  // mask of the drive walks, as FindAttributesFor gives it
    Options options;           // copy taken when the job was filled
    USHORT version = 0;        // snapshot format version from the settings file
    std::string directory;     // the program directory, without trailing backslash
};

// The find-attribute mask that the options ask for: kQuickScanMask (directories only) when
// Quickscan is 1, else kFullScanMask (files and directories).
ULONG FindAttributesFor(const Options& options);

// Fills a job as the save and find-changes workflows do: the directory, then the format version
// read now from the settings file of that directory, then owner, options and mask.
ScanJob FillScanJob(HWND owner, ULONG findAttributes, const Options& options,
                    std::string_view directory);
