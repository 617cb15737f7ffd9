// The change-scan worker: walks the drives of the snapshot again and writes every entry that is
// new or gone since then to DIFFDATA.DAT of the program directory; each new entry is also sent to
// the job's owner as a line "neu : " + path. WMU_ANALYSIS_DONE follows when all is done.
#pragma once

#include "filesystem/ScanJob.h"

// Thread procedure; the job must stay unchanged until the thread ends. After an error the box
// has been shown and WMU_ANALYSIS_DONE does not come.
void ScanForChanges(const ScanJob& job);
