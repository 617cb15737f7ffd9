/*
 * Words the delete's questions and turns each pressed button into an answer. A DeleteQuestions
 * object carries two flags from box to box: once asking_ is off or stopped_ is on, later calls
 * answer without opening a box.
 */
#include "workflows/DeleteQuestions.h"

#include "core/NumberText.h"
#include "platform/pm/Controls.h"

namespace {

std::string Counted(std::size_t count, std::string_view one, std::string_view many) {
    return GroupedNumber(count) + ' ' + std::string(count == 1 ? one : many);
}

}  // namespace

const std::vector<MB2D>& EntryQuestionButtons() {
    static const std::vector<MB2D> buttons{{"OK", MBID_OK, static_cast<LONG>(BS_DEFAULT)},
                                           {"Alle löschen", MBID_DELETE_ALL, 0},
                                           {"Abbruch", MBID_CANCEL, 0},
                                           {"Beenden", MBID_STOP, 0}};
    return buttons;
}

std::string WholeDeleteQuestion(std::size_t entries, std::size_t applications, bool configSys,
                                bool backup) {
    std::vector<std::string> parts;
    if (entries != 0) {
        parts.push_back(Counted(entries, "Eintrag", "Einträge"));
    }
    if (applications != 0) {
        parts.push_back(Counted(applications, "Anwendung", "Anwendungen"));
    }
    if (configSys) {
        parts.emplace_back("CONFIG.SYS");
    }
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // The separator depends on what follows: of three parts the second gets a comma and the
        // last "und"; of two, the second gets "und" at once.
        text += i == 0 ? "" : i + 1 == parts.size() ? " und " : ", ";
        text += parts[i];
    }
    text = parts.empty() ? "Nichts ist ausgewählt: nur die Arbeitsdateien löschen ?"
                         : text + " zurücknehmen ?";
    return text + (backup ? "\n\nWas gelöscht wird, kommt in ein Backup."
                          : "\n\nOhne Backup kann nichts wiederhergestellt werden.");
}

DeleteQuestions::Answer DeleteQuestions::Ask(HWND owner, std::string_view name,
                                             std::string_view caption) {
    if (stopped_) {
        return Answer::Stop;
    }
    if (!asking_) {
        return Answer::Delete;
    }
    switch (WinMessageBox2(HWND_DESKTOP, owner, name, caption, 0, MB_OKCANCEL | MB_MOVEABLE,
                           EntryQuestionButtons())) {
        case MBID_OK:
            return Answer::Delete;
        case MBID_DELETE_ALL:
            // Settles this entry as well as the later ones, which return Delete at the test above.
            asking_ = false;
            return Answer::Delete;
        case MBID_STOP:
            stopped_ = true;
            return Answer::Stop;
        // Abbruch lands here, and so does any result that is none of the buttons above: an entry
        // is deleted only on an explicit yes.
        default:
            return Answer::Keep;
    }
}
