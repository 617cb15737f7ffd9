// The questions of "Programm löschen". Asked one by one (the key Askfordelete on), each entry and
// application has its own box, whose answers may also settle every entry still to come; asked
// once (off), one box names what the whole delete will take back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pm/MessageBox.h"
#include "platform/pm/Types.h"

// The answers of a box of the delete beyond OK (delete this one) and Abbruch (keep this one).
constexpr ULONG MBID_DELETE_ALL = 0x0100;  // "Alle löschen": every entry still to come, unasked
constexpr ULONG MBID_STOP = 0x0101;        // "Beenden": nothing more is asked or done

inline constexpr const char* kFileQuestion = "Lösche Datei :";
inline constexpr const char* kApplicationQuestion = "Lösche Anwendung :";
inline constexpr const char* kWholeDeleteCaption = "Programm löschen";

// The buttons of a box for one entry, OK the default and Abbruch the answer to Escape.
const std::vector<MB2D>& EntryQuestionButtons();

// The text of the one box: "42.205 Einträge, 3 Anwendungen und CONFIG.SYS zurücknehmen ?", and
// whether what goes can be put back.
std::string WholeDeleteQuestion(std::size_t entries, std::size_t applications, bool configSys,
                                bool backup);

// The answers given so far, for the boxes still to come.
class DeleteQuestions {
  public:
    enum class Answer { Delete, Keep, Stop };

    // `askEach`: one box per entry; otherwise every entry counts as confirmed.
    explicit DeleteQuestions(bool askEach) : asking_(askEach) {}

    // The answer for one entry or application, asked in a box with the caption when still asking.
    Answer Ask(HWND owner, std::string_view name, std::string_view caption);

    bool stopped() const { return stopped_; }

  private:
    bool asking_;
    bool stopped_ = false;
};
