/*
 * Builds the message catalogue as a map from id to text and hands it to the window layer in one
 * registration. Ids with a message are listed literally and the rest of the range is filled in
 * afterwards.
 */
#include "resources/StringTable.h"

#include "core/Catalogue.h"
#include "platform/pm/Strings.h"

std::map<ULONG, std::string> ProgramStringTable() {
    std::map<ULONG, std::string> table{
        {IDS_ERROR_PREFIX,
         "Bei der Ausführung von QuorinKelno ist folgender Fehler aufgetreten : "},
        {IDS_PROGRAM_ENDS, "QuorinKelno wird beendet !"},
        {IDS_OUT_OF_MEMORY, "Nicht mehr genügend Speicher vorhanden !"},
        {IDS_CANNOT_OPEN, "Folgende Datei kann nicht geöffnet werden : "},
        {IDS_CANNOT_READ, "Aus folgender Datei kann nicht gelesen werden : "},
        {IDS_CANNOT_WRITE, "In folgende Datei kann nicht geschrieben werden : "},
        {IDS_CANNOT_SAVE, "Folgende Datei kann nicht gesichert werden : "},
        {IDS_ANALYSING_DRIVE, "Analysiere Laufwerk "},
        {IDS_CANNOT_DELETE, "Folgende Datei kann nicht gelöscht werden : "},
        {IDS_CANNOT_FIND, "Folgende Datei kann nicht gefunden werden : "},
    };
    // Starts just after the last id with a message and includes IDS_LAST itself, so a lookup of a
    // spare id still finds an entry.
    for (ULONG id = IDS_CANNOT_FIND + 1; id <= IDS_LAST; ++id) {
        table.emplace(id, std::string());
    }
    return table;
}

void RegisterProgramStrings() {
    WinRegisterStringTable(ProgramStringTable());
}
