/*
 * Tells from one query for the boot drive's CONFIG.SYS whether the machine is plain, and words
 * what is said then; the three box texts end in the same note.
 */
#include "workflows/PlainMachine.h"

#include "core/WorkFiles.h"
#include "platform/dos/FileOps.h"

namespace {

// "C:", the boot drive.
std::string BootDrive() {
    return BootConfigSysPath().substr(0, 2);
}

std::string Note() {
    return "Auf dem Startlaufwerk " + BootDrive() +
           " gibt es keine CONFIG.SYS\n"
           "und damit kein Profil (OS2.INI, OS2SYS.INI).\n";
}

}  // namespace

bool IsPlainMachine() {
    FILESTATUS3 info;
    const APIRET result = DosQueryPathInfo(BootConfigSysPath(), FIL_STANDARD, &info);
    // Only these two codes mean that the file is absent. Any other error, such as a denied access,
    // counts as a CONFIG.SYS that is there, so the full workflow runs and can report the fault.
    return result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND;
}

std::string PlainSaveText() {
    return "Das System wird gesichert. Dazu gehört\nnur das Dateisystem:\n" + Note();
}

std::string PlainFindText() {
    return "Jetzt werden alle Veränderungen lokalisiert.\n"
           "Dazu wird nur das Dateisystem auf Veränderungen untersucht:\n" +
           Note();
}

std::string PlainDeleteText() {
    return "Gelöscht werden nur Dateien und Verzeichnisse:\n" + Note();
}

std::string PlainConfigPageLine() {
    return "Keine CONFIG.SYS auf Laufwerk " + BootDrive() + " - nichts zu vergleichen";
}

std::string PlainProfilePageLine() {
    return "Kein Profil (keine CONFIG.SYS auf Laufwerk " + BootDrive() +
           ") - nichts zu vergleichen";
}
