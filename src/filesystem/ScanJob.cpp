/*
 * Turns the options into a find mask and fills a worker's job; FillScanJob takes the mask as given
 * and does not check it against the options.
 */
#include "filesystem/ScanJob.h"

#include "filesystem/DirectoryWalk.h"

ULONG FindAttributesFor(const Options& options) {
    return options.Quickscan == 1 ? kQuickScanMask : kFullScanMask;
}

ScanJob FillScanJob(HWND owner, ULONG findAttributes, const Options& options,
                    std::string_view directory) {
    ScanJob job;
    job.directory = directory;
    job.version = ReadFormatVersion(owner, job.directory);
    job.owner = owner;
    job.options = options;
    job.findAttributes = findAttributes;
    return job;
}
