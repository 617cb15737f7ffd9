// The dialog "Laufwerke", opened with the push-button of the same name on options page 1: the
// drive table of the machine, one line per drive, and push-buttons to add a drive (the next free
// letter, on a folder chosen in the folder dialog), to give the selected drive another folder and
// to remove it. Each change is stored with the program directory (QUORIN.DRV), takes effect at
// once and is what the program starts on next time; the drive boxes of options page 1 follow it,
// a new drive checked. The boot drive and the drive of the program directory keep their folders.
#pragma once

#include "platform/pm/Types.h"

constexpr ULONG IDD_DRIVES = 310;
constexpr USHORT IDB_DRIVES = 1095;  // "Laufwerke..." on options page 1
constexpr USHORT ID_DRIVE_LIST = 1090;
constexpr USHORT IDB_DRIVE_ADD = 1091;
constexpr USHORT IDB_DRIVE_CHANGE = 1092;
constexpr USHORT IDB_DRIVE_REMOVE = 1093;
constexpr USHORT ID_DRIVE_NOTE = 1094;

// Registers the dialog's template; done before the first WinDlgBox or WinLoadDlg of IDD_DRIVES.
void RegisterDrivesDialog();

MRESULT DrivesDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);

// Runs the dialog, owned by `owner`.
void ShowDrivesDialog(HWND owner);
