// Ids of the message catalogue, the program's string table (texts in resources/StringTable.cpp).
// The texts that name a file or a drive end in a blank, so the name follows directly.
#pragma once

#include <string>

#include "platform/pm/Types.h"

constexpr ULONG IDS_ERROR_PREFIX = 16;
constexpr ULONG IDS_PROGRAM_ENDS = 17;
constexpr ULONG IDS_OUT_OF_MEMORY = 18;
constexpr ULONG IDS_CANNOT_OPEN = 19;
constexpr ULONG IDS_CANNOT_READ = 20;
constexpr ULONG IDS_CANNOT_WRITE = 21;
constexpr ULONG IDS_CANNOT_SAVE = 22;
constexpr ULONG IDS_ANALYSING_DRIVE = 23;
constexpr ULONG IDS_CANNOT_DELETE = 24;
constexpr ULONG IDS_CANNOT_FIND = 25;
// Ids 26 to 31 belong to the catalogue too and hold empty texts.
constexpr ULONG IDS_LAST = 31;

// Loads a catalogue text into a buffer of `bufferSize` bytes (with its zero), as the window
// system does; empty when the text cannot be loaded.
std::string LoadCatalogueText(HAB hab, ULONG id, LONG bufferSize);
