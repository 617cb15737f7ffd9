// The inputs of the crash-consistency test, shared by the test and its child: the two states of
// each input between which the child switches, so that each run writes one of two complete files.
#pragma once

#include <string>
#include <string_view>

// The folder below which the tree states differ.
constexpr std::string_view kCrashTree = "C:\\TREE";

// Makes a folder of files there (host path), so that a change record file runs to many records.
void MakeCrashFiles(const std::string& hostFolder);

// CONFIG.SYS with two different sets of added lines, and the user profile with two different sets
// of added applications, against the saved copies CrashConfigSys(-1) and CrashUserProfile(-1).
std::string CrashConfigSys(int state);
std::string CrashUserProfile(int state);
