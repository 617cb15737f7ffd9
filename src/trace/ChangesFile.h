// DIFFDATA.DAT from the records of a watched session, written as the change scan writes it: the
// records of the watched tree in walk order, each new and changed one also sent to the owner as
// its line; WMU_ANALYSIS_DONE once the file is in place.
#pragma once

#include <vector>

#include "filesystem/ScanJob.h"
#include "trace/JournalReduction.h"

// Thread procedure in the place of the change scan. After an error its box has been shown and
// WMU_ANALYSIS_DONE does not come.
void WriteWatchedChanges(const ScanJob& job, const std::vector<TracedChange>& changes);
