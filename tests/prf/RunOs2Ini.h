// Runs the built os2ini program as a separate process and collects what it printed.
#pragma once

#include <string>
#include <vector>

namespace prftest {

struct ProgramRun {
    int exitCode = -1;  // -1 when it did not end normally
    std::string out;
    std::string err;
};

ProgramRun RunOs2Ini(const std::vector<std::string>& args);

}  // namespace prftest
