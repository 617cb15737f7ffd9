/*
 * Produces the contents of a made-up OS/2 machine: its CONFIG.SYS, the files of drives C: and D:,
 * and the entries of the user, system and settings profiles. The file lists are put together by
 * AddFolder and AddNumbered, which take their bytes from FileBytes; the profiles are literal
 * tables. Nothing is random and no state is kept between calls, so each call returns the same
 * data. The parts refer to one another by path and name, so a renamed file or folder may also have
 * to be changed in CONFIG.SYS or a profile.
 */
#include "demo/DemoContent.h"

#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace {

// Code page 850 bytes of the umlauts used in names below.
constexpr char kUe[] = "\x81";  // ü
constexpr char kOe[] = "\x94";  // ö
// The umlauts are separate constants because a \x escape takes in every hex digit after it:
// written in one literal, "\x84" followed by an 'e' would be read as \x84e, which does not fit in
// a char.
constexpr char kAe[] = "\x84";  // ä

// A file's bytes: a recognisable head and a size that varies with the name.
std::string FileBytes(std::string_view name, std::size_t size) {
    // The head holds the file name, so two files of equal size but different names still differ in
    // content.
    std::string bytes = "OS/2 demo file ";
    bytes.append(name);
    bytes.push_back('\n');
    // The size is a lower limit: a head longer than it would be kept whole. The sizes passed in
    // this program part start at 64, well above the longest head, so here they are met exactly.
    while (bytes.size() < size) {
        // The letter follows from the position in the file: the head for CMD.EXE is 23 bytes long,
        // so the filling starts with 'x', 'y', 'z' and goes on with 'a' at position 26.
        bytes.push_back(static_cast<char>('a' + bytes.size() % 26));
    }
    return bytes;
}

// Adds one file per stem, all with the same extension, which brings its own dot or is empty. The
// folder is given relative to the root of the drive, with '/' between its parts.
void AddFolder(std::vector<DemoFile>& files, std::string_view folder,
               std::initializer_list<std::string_view> stems, std::string_view extension) {
    // Each call starts again at 200, so a file's size depends on its place in the list: inserting
    // a stem in the middle changes the size of those after it, while appending one leaves the
    // others alone.
    std::size_t size = 200;
    for (std::string_view stem : stems) {
        std::string name(stem);
        name.append(extension);
        files.push_back({std::string(folder) + "/" + name, FileBytes(name, size)});
        // Spreads the sizes over 64 to 4159 bytes without a random source: 200 gives 1513 + 64 =
        // 1577, and that gives 11152 % 4096 + 64 = 3024.
        size = (size * 7 + 113) % 4096 + 64;
    }
}

// Numbered files such as fonts and code-page tables: prefix01.ext ... prefixNN.ext.
void AddNumbered(std::vector<DemoFile>& files, std::string_view folder, std::string_view prefix,
                 int count, std::string_view extension) {
    // Numbers below 10 get a leading zero, so names keep two digits up to a count of 99:
    // COUR01.FON, then COUR10.FON.
    for (int i = 1; i <= count; ++i) {
        std::string name(prefix);
        name.append(i < 10 ? "0" : "").append(std::to_string(i)).append(extension);
        // Sizes grow by 37 bytes per number, from 133 for the first file to 540 for the twelfth.
        files.push_back({std::string(folder) + "/" + name, FileBytes(name, 96 + i * 37)});
    }
}

// Takes unsigned char so that values above 0x7F can stand in the braces without a narrowing error.
// The bytes are appended one at a time, so zero bytes are kept, where a string literal passed as a
// C string would end at the first.
std::string Binary(std::initializer_list<unsigned char> bytes) {
    std::string value;
    for (unsigned char byte : bytes) {
        value.push_back(static_cast<char>(byte));
    }
    return value;
}

}  // namespace

// The DEVICE= and DEVINFO= lines name files that DemoDriveCFiles creates, such as
// C:\OS2\MDOS\VEMM.SYS. Removing a stem there leaves a line here that points to nothing.
std::string DemoConfigSys() {
    // An entry without a comma after it goes on in the next literal: SET PATH and SET DPATH are
    // each one line of the result, though they take two here. A comma put between the halves would
    // split the statement.
    static constexpr std::string_view kLines[] = {
        "IFS=C:\\OS2\\HPFS.IFS /CACHE:2048 /CRECL:4 /AUTOCHECK:C",
        "PROTSHELL=C:\\OS2\\PMSHELL.EXE",
        "SET USER_INI=C:\\OS2\\OS2.INI",
        "SET SYSTEM_INI=C:\\OS2\\OS2SYS.INI",
        "SET OS2_SHELL=C:\\OS2\\CMD.EXE",
        "SET AUTOSTART=PROGRAMS,TASKLIST,FOLDERS",
        "SET RUNWORKPLACE=C:\\OS2\\PMSHELL.EXE",
        "SET COMSPEC=C:\\OS2\\CMD.EXE",
        "LIBPATH=.;C:\\OS2\\DLL;C:\\OS2\\MDOS;C:\\;C:\\OS2\\APPS\\DLL;",
        "SET PATH=C:\\OS2;C:\\OS2\\SYSTEM;C:\\OS2\\MDOS\\WINOS2;C:\\OS2\\INSTALL;C:\\;"
        "C:\\OS2\\MDOS;C:\\OS2\\APPS;C:\\QUORIN;",
        "SET DPATH=C:\\OS2;C:\\OS2\\SYSTEM;C:\\OS2\\MDOS\\WINOS2;C:\\OS2\\INSTALL;C:\\;"
        "C:\\OS2\\BITMAP;C:\\OS2\\MDOS;C:\\OS2\\APPS;",
        "SET PROMPT=$i[$p]",
        "SET HELP=C:\\OS2\\HELP;C:\\OS2\\HELP\\TUTORIAL;",
        "SET GLOSSARY=C:\\OS2\\HELP\\GLOSS;",
        "SET KEYS=ON",
        "SET BOOKSHELF=C:\\OS2\\BOOK",
        "SET EPMPATH=C:\\OS2\\APPS",
        "PRIORITY_DISK_IO=YES",
        "FILES=20",
        "DEVICE=C:\\OS2\\TESTCFG.SYS",
        "DEVICE=C:\\OS2\\DOS.SYS",
        "DEVICE=C:\\OS2\\PMDD.SYS",
        "BUFFERS=90",
        "IOPL=YES",
        "DISKCACHE=D,LW",
        "MAXWAIT=3",
        "MEMMAN=SWAP,PROTECT",
        "SWAPPATH=C:\\OS2\\SYSTEM 2048 4096",
        "BREAK=OFF",
        "THREADS=256",
        "PRINTMONBUFSIZE=134,134,134",
        "COUNTRY=049,C:\\OS2\\SYSTEM\\COUNTRY.SYS",
        "REM SET DELDIR=C:\\DELETE,512;",
        "BASEDEV=PRINT01.SYS",
        "BASEDEV=IBM1FLPY.ADD",
        "BASEDEV=IBM1S506.ADD",
        "BASEDEV=IBMIDECD.FLT",
        "BASEDEV=OS2DASD.DMD",
        "SET SOMIR=C:\\OS2\\ETC\\SOM.IR;C:\\OS2\\ETC\\WPSH.IR;C:\\OS2\\ETC\\WPDSERV.IR",
        "SET SOMDDIR=C:\\OS2\\ETC\\DSOM",
        "PROTECTONLY=NO",
        "SHELL=C:\\OS2\\MDOS\\COMMAND.COM C:\\OS2\\MDOS",
        "FCBS=16,8",
        "RMSIZE=640",
        "DEVICE=C:\\OS2\\MDOS\\VEMM.SYS",
        "DOS=LOW,NOUMB",
        "DEVICE=C:\\OS2\\MDOS\\VXMS.SYS /UMB",
        "DEVICE=C:\\OS2\\MDOS\\VDPMI.SYS",
        "DEVICE=C:\\OS2\\MDOS\\VCDROM.SYS",
        "DEVICE=C:\\OS2\\CDFS.IFS /Q",
        "DEVICE=C:\\OS2\\POINTDD.SYS",
        "DEVICE=C:\\OS2\\MOUSE.SYS TYPE=PCLOGIC$",
        "DEVICE=C:\\OS2\\COM.SYS",
        "CODEPAGE=850,437",
        "DEVINFO=KBD,GR,C:\\OS2\\KEYBOARD.DCP",
        "DEVINFO=SCR,VGA,C:\\OS2\\VIOTBL.DCP",
        "SET VIDEO_DEVICES=VIO_VGA",
        "SET VIO_VGA=DEVICE(BVHVGA)",
    };
    std::string text;
    for (std::string_view line : kLines) {
        // Every line gets CR LF, the last one too, so the text ends with a complete line.
        text.append(line).append("\r\n");
    }
    return text;
}

// Folders have no entries of their own and exist only as part of a file's path, so an empty folder
// cannot be expressed here. A folder may appear in several calls, one for each extension; a pair
// of stem and extension must not be repeated within it, or two entries would claim the same path.
std::vector<DemoFile> DemoDriveCFiles() {
    std::vector<DemoFile> files;
    AddFolder(files, "OS2",
              {"PMSHELL", "CMD",      "ATTRIB", "CHKDSK",  "FORMAT", "XCOPY", "BACKUP",
               "RESTORE", "DISKCOPY", "FDISK",  "PSTAT",   "START",  "MODE",  "PRINT",
               "TREE",    "SORT",     "FIND",   "COMP",    "LABEL",  "KEYB",  "UNPACK",
               "SETBOOT", "EAUTIL",   "HELP",   "REPLACE", "RECOVER"},
              ".EXE");
    AddFolder(files, "OS2",
              {"TESTCFG", "DOS", "PMDD", "POINTDD", "MOUSE", "COM", "CLOCK01", "KBD01", "SCREEN01",
               "PRINT01", "LOG", "ANSICALL"},
              ".SYS");
    AddFolder(files, "OS2", {"HPFS", "CDFS"}, ".IFS");
    AddFolder(files, "OS2", {"KEYBOARD", "VIOTBL"}, ".DCP");
    AddFolder(files, "OS2/DLL",
              {"PMWIN",    "PMGPI",    "PMSHAPI",  "HELPMGR",  "PMCTLS",   "PMDRAG",   "PMMERGE",
               "PMSPL",    "PMVIOP",   "PMWP",     "PMATM",    "PMBIND",   "PMGRE",    "PMPIC",
               "PMPRE",    "PMSDMRI",  "PMSEI",    "PMTKT",    "PMVDMP",   "PMMLE",    "PMCLIP",
               "SESMGR",   "MSG",      "NLS",      "NAMPIPES", "QUECALLS", "VIOCALLS", "KBDCALLS",
               "MOUCALLS", "MONCALLS", "BVSCALLS", "BKSCALLS", "BMSCALLS", "DISPLAY",  "SPL1B",
               "SOM",      "SOMU",     "WPCONFIG", "WPPRINT",  "WPPWNDRV", "WPDSERV",  "WPCONMRI",
               "WPMSG",    "WPPRTMRI", "PMSHLTKT", "UCONV",    "LIBUNI",   "LOCALE",   "REXX",
               "REXXAPI",  "REXXUTIL", "REXXINIT", "EPMMRI",   "ETKE603",  "ETKR603",  "ETKTHNK",
               "MMPM",     "MDM",      "SSM",      "SW",       "AUDIOIF",  "MCIAPI",   "CONFIG",
               "PMNETAPI", "NETAPI",   "HELPMGR2", "PMVIOTM",  "TCPIP32",  "SO32DLL",  "TCP32DLL"},
              ".DLL");
    // DemoUserProfile names the first file of each of these three series in "PM_Fonts", so the
    // prefixes and the two-digit numbering must match the paths there.
    AddNumbered(files, "OS2/DLL", "COUR", 12, ".FON");
    AddNumbered(files, "OS2/DLL", "HELV", 10, ".FON");
    AddNumbered(files, "OS2/DLL", "TNR", 10, ".FON");
    AddFolder(files, "OS2/HELP",
              {"CMDREF",   "WPHELP",   "WPINDEX", "PMREXX",   "EPMHELP",  "CLOCK",    "PULSE",
               "SEEK",     "TUNE",     "STICKY",  "CALENDAR", "DATABASE", "SPREADSH", "NOTEPAD",
               "CHESS",    "SOLITAIR", "REVERSI", "SCRAMBLE", "JIGSAW",   "CATS",     "PMCHKDSK",
               "PMFORMAT", "FDISKPM",  "PMSPOOL", "DRVHELP",  "MOUSE",    "KEYBOARD", "SCHEME",
               "FONTPAL",  "COLRPAL",  "SYSTEM",  "SOUND",    "COUNTRY",  "SETUP",    "MIGRATE"},
              ".HLP");
    AddFolder(files, "OS2/HELP/GLOSS", {"WPGLOSS", "MMGLOSS"}, ".HLP");
    AddFolder(files, "OS2/HELP/TUTORIAL", {"TUTORIAL", "TUTDLL", "TUTMRI"}, ".HLP");
    AddFolder(files, "OS2/BOOK",
              {"CMDREF", "REXX", "MMREF", "WARPGUIDE", "INSTALL", "PRINTING", "NETWORK", "TROUBLE",
               "README"},
              ".INF");
    AddFolder(files, "OS2/SYSTEM",
              {"COUNTRY", "HARDERR", "LOGDAEM", "TRAPDUMP", "CLOCK01", "KBD01", "SCREEN01", "DOS",
               "OSO001", "OSO001H"},
              ".SYS");
    AddFolder(files, "OS2/SYSTEM", {"OSO001", "OSO001H", "COUNTRY", "KEYBOARD"}, ".MSG");
    AddFolder(files, "OS2/SYSTEM/TRACE", {"TRACE", "TRC0001", "TRC0002", "TRC0003"}, ".TFF");
    AddFolder(files, "OS2/APPS",
              {"EPM",     "PMSEEK",   "PULSE",    "CLOCK",   "TUNE",    "PMCHESS", "KLONDIKE",
               "REVERSI", "SCRAMBLE", "JIGSAW",   "CATS",    "PMDIARY", "PMDCALC", "PMDNOTE",
               "PMDTODO", "PMSTICKY", "PMDALARM", "PMDLIST", "PMMBOX",  "FAXPM",   "ICONEDIT",
               "PICVIEW", "TERMINAL", "PMSPREAD", "PMDBASE"},
              ".EXE");
    AddFolder(files, "OS2/APPS/DLL", {"EPMMRI", "ETKE603", "PMDIARY", "PMSPREAD", "FAXDLL"},
              ".DLL");
    AddFolder(files, "OS2/BITMAP",
              {"OS2LOGO", "WARPSANS", "CLOUDS", "BLUEGRAY", "MARBLE", "CHESS", "SUNSET", "SWIRL",
               "WINDOWS", "BRICKS", "WEAVE", "CAT"},
              ".BMP");
    AddFolder(files, "OS2/MDOS",
              {"COMMAND", "EDLIN", "DEBUG", "MEM", "QBASIC", "SETVER", "APPEND", "DOSKEY",
               "GRAPHICS", "LH", "EMM386", "VEMM"},
              ".COM");
    AddFolder(files, "OS2/MDOS",
              {"VEMM", "VXMS", "VDPMI", "VCDROM", "VMOUSE", "VCOM", "VKBD", "VVGA"}, ".SYS");
    AddFolder(files, "OS2/MDOS/WINOS2",
              {"WINOS2", "PROGMAN", "WINFILE", "CONTROL", "NOTEPAD", "WRITE", "PBRUSH", "CLIPBRD",
               "SOL", "WINMINE"},
              ".EXE");
    AddFolder(files, "OS2/INSTALL", {"INSTALL", "DDINSTAL", "SELECT", "FIXPAK"}, ".EXE");
    AddFolder(files, "OS2/INSTALL", {"DDINSTAL", "SYSLEVEL"}, ".LOG");
    AddFolder(files, "OS2/ETC", {"SOM", "WPSH", "WPDSERV"}, ".IR");
    // The empty extension gives names without a dot, such as OS2/ETC/HOSTS.
    AddFolder(files, "OS2/ETC", {"HOSTS", "SERVICES", "PROTOCOL", "NETWORKS"}, "");
    AddFolder(files, "OS2/ETC/DSOM", {"SOMENV", "SOMDD"}, ".INI");
    // These three are added directly because they carry readable text of their own instead of the
    // generated filling.
    files.push_back({"OS2/BOOT/README.TXT", "Startdateien des Systems.\r\n"});
    files.push_back({"STARTUP.CMD", "@ECHO OFF\r\nREM Beim Start ausgeführt\r\n"});
    files.push_back({"AUTOEXEC.BAT", "@ECHO OFF\r\nPROMPT $P$G\r\nPATH C:\\OS2\\MDOS\r\n"});
    return files;
}

// The folders BUCHHALT and PMVIEW are the ones that DemoUserProfile records as D:\BUCHHALT and
// D:\PMVIEW; rename them in both places.
std::vector<DemoFile> DemoDriveDFiles() {
    std::vector<DemoFile> files;
    AddFolder(files, "TEXTE", {"BRIEF01", "BRIEF02", "ANGEBOT", "RECHNUNG", "NOTIZEN"}, ".TXT");
    AddFolder(files, "TEXTE/ARCHIV", {"1994", "1995", "1996"}, ".TXT");
    AddFolder(files, "SPIELE/GALAXIS", {"GALAXIS", "SETUP"}, ".EXE");
    AddFolder(files, "SPIELE/GALAXIS", {"LEVEL1", "LEVEL2", "LEVEL3", "LEVEL4"}, ".DAT");
    AddFolder(files, "SPIELE/SCHACH", {"SCHACH"}, ".EXE");
    AddFolder(files, "SPIELE/SCHACH", {"ERÖFFN", "ENDSPIEL"}, ".BIB");
    AddFolder(files, "BUCHHALT", {"BUCHHALT", "IMPORT", "EXPORT"}, ".EXE");
    AddFolder(files, "BUCHHALT/DATEN", {"KONTEN", "BUCHUNG", "KUNDEN", "LIEFER"}, ".DBF");
    AddFolder(files, "BUCHHALT/DLL", {"BHKERN", "BHDRUCK"}, ".DLL");
    AddFolder(files, "PMVIEW", {"PMVIEW", "PMVIEWPM"}, ".EXE");
    AddFolder(files, "PMVIEW", {"PMVIEW"}, ".HLP");
    AddFolder(files, "PMVIEW", {"README", "LIESMICH"}, ".TXT");
    AddFolder(files, "TOOLS", {"ZIP", "UNZIP", "GREP", "LESS", "DIFF"}, ".EXE");
    return files;
}

std::vector<DemoValue> DemoUserProfile() {
    // Application names with umlauts are built once and reused, so that their keys are sure to
    // land under one and the same application.
    const std::string office = std::string("B") + kUe + "rozubeh" + kOe + "r";
    const std::string fonts = std::string("Schriftarten f") + kUe + "r Druck";
    // Text and number entries go through helpers; entries with raw bytes are written out as
    // application, key and value.
    return {
        TextValue("PM_National", "iCountry", "49"),
        TextValue("PM_National", "sCurrency", "DM"),
        TextValue("PM_National", "sDate", "."),
        TextValue("PM_National", "iDate", "1"),
        TextValue("PM_National", "sThousand", "."),
        TextValue("PM_National", "sDecimal", ","),
        TextValue("PM_Colors", "Background", "204 204 204"),
        TextValue("PM_Colors", "ActiveTitle", "64 0 128"),
        TextValue("PM_Colors", "Window", "255 255 255"),
        TextValue("PM_Colors", "WindowText", "0 0 0"),
        TextValue("PM_ControlPanel", "Beep", "1"),
        TextValue("PM_ControlPanel", "CursorBlinkRate", "530"),
        NumberValue("PM_ControlPanel", "DoubleClickTime", 500),
        TextValue("PM_Fonts", "COURIER", "C:\\OS2\\DLL\\COUR01.FON"),
        TextValue("PM_Fonts", "HELV", "C:\\OS2\\DLL\\HELV01.FON"),
        TextValue("PM_Fonts", "TNR", "C:\\OS2\\DLL\\TNR01.FON"),
        {"PM_Workplace:Location", "<WP_DESKTOP>", Binary({0x3A, 0x4F, 0x01, 0x00})},
        {"PM_Workplace:Location", "<WP_OS2SYS>", Binary({0x3C, 0x4F, 0x01, 0x00})},
        {"PM_Workplace:Location", "<WP_CONFIG>", Binary({0x41, 0x4F, 0x01, 0x00})},
        {"PM_Workplace:Location", "<WP_PROMPTS>", Binary({0x44, 0x4F, 0x01, 0x00})},
        {"PM_Workplace:Location", "<WP_GAMES>", Binary({0x47, 0x4F, 0x01, 0x00})},
        {"FolderWorkareaRunningObjects", "C:\\DESKTOP",
         Binary({0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x19, 0xA3, 0x7F, 0x0C, 0xFF, 0xEE,
                 0x10, 0x00, 0x3D, 0x00})},
        {"PM_Abstract:FldrContent", "14F3A",
         Binary({0x3A, 0x4F, 0x01, 0x00, 0x3C, 0x4F, 0x01, 0x00, 0x41, 0x4F, 0x01, 0x00})},
        TextValue("PM_DISPLAYDRIVERS", "CURRENTDRIVER", "IBMVGA32"),
        TextValue("EPM", "EPMIniPath", "C:\\OS2\\APPS\\EPM.INI"),
        TextValue("EPM", "DefaultFont", "10.System VIO"),
        NumberValue("EPM", "Margins", 0x00500001),
        TextValue("PMDiary", "Datei", "D:\\TEXTE\\TERMINE.DAT"),
        TextValue(office, "Pfad", "D:\\BUCHHALT"),
        TextValue(office, std::string("Gr") + kOe + kAe + "e", "Mittel"),
        NumberValue(office, "Fensterlage", 0x00C80064),
        TextValue(fonts, "Standard", "Helvetica"),
        TextValue(fonts, std::string("Gr") + kOe + "sse", "10"),
        TextValue("PMVIEW", "LastDir", "D:\\PMVIEW"),
        {"PMVIEW", "Settings", Binary({0x01, 0x00, 0x00, 0x00, 0x80, 0x02, 0xE0, 0x01})},
        TextValue("Galaxis", "Spieler", "J" + std::string(kUe) + "rgen"),
        NumberValue("Galaxis", "Rekord", 48210),
    };
}

// The printer entries hang together by name: PRINTER1 is a value under "PM_SPOOLER" and a key
// under both the printer and the queue application, and LPT1 is a key of the port application.
// "IBMVGA32" is likewise the driver that DemoUserProfile selects.
std::vector<DemoValue> DemoSystemProfile() {
    return {
        TextValue("PM_SPOOLER", "DIR", "C:\\SPOOL;"),
        TextValue("PM_SPOOLER", "PRINTER", "PRINTER1;"),
        TextValue("PM_SPOOLER", "QUEUE", "PRINTER1;"),
        TextValue("PM_SPOOLER_PRINTER", "PRINTER1", "LPT1;IBMNULL;PRINTER1;;"),
        TextValue("PM_SPOOLER_QUEUE", "PRINTER1", "Drucker 1;"),
        TextValue("PM_SPOOLER_PORT", "LPT1", "1;"),
        TextValue("PM_SPOOLER_PORT", "COM1", "9600;0;8;1;0;"),
        TextValue("PM_DISPLAYDRIVERS", "IBMVGA32", "IBMVGA32"),
        TextValue("PM_DISPLAYDRIVERS", "DEFAULTDRIVER", "IBMVGA32"),
        TextValue("SYS_DLLS", "Load", "PMCTLS PMDRAG"),
        TextValue("PM_INSTALL", "Version", "Warp 3 DE"),
        {"PM_INSTALL", "Date", Binary({0xCA, 0x07, 0x0B, 0x14})},
        TextValue("PM_SystemFonts", "DefaultFont", "10.System Proportional"),
    };
}

// These are the entries that Settings.cpp reads. All five keys of "Optionen" must be present,
// since LoadOptions reports an error and resets them when one cannot be read. Backup needs its
// explicit 1: beside stored options a missing key counts as off. The program path has no backslash
// at its end because WorkFilePath adds one, giving c:\quorin\DIRDATA.DAT. Drivemap comes to 4 + 8
// = 12.
std::vector<DemoValue> DemoSettings() {
    return {
        TextValue("Path", "programPath", "c:\\quorin"),
        ShortValue("Program", "Version", 11),  // "Veränderte Dateien erkennen" checked
        NumberValue("Optionen", "Askfordelete", 1),
        NumberValue("Optionen", "Quickscan", 0),
        NumberValue("Optionen", "Drivemap", (1u << 2) | (1u << 3)),  // C: and D:
        NumberValue("Optionen", "Delete", 0),
        NumberValue("Optionen", "Alldrives", 0),
        NumberValue("Erweitert", "Backup", 1),  // a delete can be taken back
    };
}
