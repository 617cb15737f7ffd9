// A lived-in fixture machine (the cycle's settings and furniture) on which a test runs quorin-cli
// as a user would, as a separate process.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "CliRun.h"
#include "CycleMachine.h"

class CliMachineTest : public ::testing::Test {
  protected:
    CliMachineTest() {
        WriteCycleSettings(machine);
        FurnishMachine(machine);
    }

    CliRun Run(const std::string& arguments, const CliPlace& place = {}) const {
        return RunQuorinCli(machine, arguments, place);
    }

    // Drive C: without the user profile, which the cycle changes on purpose.
    HostTree Drive() const {
        HostTree tree = TreeOf(machine.DriveFolder('C'));
        tree.erase("OS2/OS2.INI");
        return tree;
    }

    FixtureMachine machine;
};
