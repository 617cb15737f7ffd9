// Colours and presentation parameters.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStringList>
#include <QWidget>
#include <cstring>

#include "platform/pm/Paint.h"
#include "platform/pm/Window.h"
#include "platform/pm/detail/Colors.h"
#include "platform/pm/detail/WindowRecord.h"

namespace pm {
namespace {

// The default colour table, from CLR_BACKGROUND (0) to CLR_PALEGRAY (15).
constexpr QRgb kColorTable[] = {0xFFFFFF, 0x0000FF, 0xFF0000, 0xFF00FF, 0x00FF00, 0x00FFFF,
                                0xFFFF00, 0x000000, 0x808080, 0x000080, 0x800000, 0x800080,
                                0x008000, 0x008080, 0x808000, 0xCCCCCC};

QColor SystemColor(QPalette::ColorRole role) {
    // Read afresh at each call, so a changed application palette shows in the next colour asked
    // for.
    return QApplication::palette().color(role);
}

// PM's font names that the host knows by other names.
QString HostFamily(const QString& family) {
    if (family == QLatin1String("Helv") || family == QLatin1String("WarpSans")) {
        return QStringLiteral("Helvetica");
    }
    if (family == QLatin1String("Tms Rmn")) {
        return QStringLiteral("Times");
    }
    if (family == QLatin1String("System Proportional") || family == QLatin1String("System VIO")) {
        return QApplication::font().family();
    }
    return family;
}

// "8.Helv", "10.Helvetica.Bold": the point size, the face name, then attributes.
bool ParseFontNameSize(const QString& text, QFont& font) {
    QStringList parts = text.split(QLatin1Char('.'));
    bool sized = false;
    // With fewer than two parts `sized` stays false, so the next test stops before it touches
    // parts[1]: "Helv" alone is refused.
    const int points = parts.size() >= 2 ? parts.front().toInt(&sized) : 0;
    if (!sized || points <= 0 || parts[1].isEmpty()) {
        return false;
    }
    // The caller's font is replaced only here, after the checks, so a false return leaves it as it
    // was. "8.Helv" becomes Helvetica at 8 points.
    font = QFont(HostFamily(parts[1]), points);
    // Attributes can come in any order and are compared with their case; an unknown one is skipped
    // and does not fail the parse.
    for (qsizetype i = 2; i < parts.size(); ++i) {
        if (parts[i] == QLatin1String("Bold")) {
            font.setBold(true);
        } else if (parts[i] == QLatin1String("Italic")) {
            font.setItalic(true);
        } else if (parts[i] == QLatin1String("Underscore")) {
            font.setUnderline(true);
        } else if (parts[i] == QLatin1String("Strikeout")) {
            font.setStrikeOut(true);
        }
    }
    return true;
}

void SetColor(QWidget* widget, std::initializer_list<QPalette::ColorRole> roles,
              const QColor& color) {
    // Starts from the widget's present palette, so a background set earlier survives when the
    // foreground is set, and the other way round.
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : roles) {
        palette.setColor(role, color);
    }
    widget->setPalette(palette);
}

}  // namespace

QColor IndexColor(LONG index) {
    if (index >= CLR_BACKGROUND && index <= CLR_PALEGRAY) {
        // The range test above keeps the index inside the table's 16 entries. Index 1, for
        // example, gives 0x0000FF, pure blue.
        return QColor(kColorTable[index]);
    }
    switch (index) {
        case CLR_WHITE:
        case CLR_FALSE:
            return QColor(Qt::white);
        case CLR_BLACK:
        case CLR_TRUE:
        case CLR_DEFAULT:
            return QColor(Qt::black);
        case SYSCLR_WINDOW:
            return SystemColor(QPalette::Base);
        case SYSCLR_WINDOWTEXT:
            return SystemColor(QPalette::WindowText);
        case SYSCLR_BACKGROUND:
        case SYSCLR_DIALOGBACKGROUND:
            return SystemColor(QPalette::Window);
        case SYSCLR_BUTTONMIDDLE:
            return SystemColor(QPalette::Button);
        default:
            // An invalid colour means "no such index": WinQueryColorRGB turns it into -1 and
            // WinSetPresParam into FALSE.
            return QColor();
    }
}

QColor RgbColor(LONG rgb) {
    // The top byte is dropped, so 0x12345678 is read as 0x345678 and the result is a valid colour
    // for every input.
    return QColor(static_cast<QRgb>(rgb) & 0xFFFFFF);
}

}  // namespace pm

using namespace pm;

LONG WinQueryColorRGB(LONG colorIndex) {
    const QColor color = IndexColor(colorIndex);
    // rgb() sets the alpha byte to 0xFF. Without the mask white would be 0xFFFFFFFF, which as a
    // 32-bit LONG is the same as the error value -1.
    return color.isValid() ? static_cast<LONG>(color.rgb() & 0xFFFFFF) : -1;
}

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG size, const void* value) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window || value == nullptr) {
        return FALSE;
    }
    if (id == PP_FONTNAMESIZE) {
        const auto* text = static_cast<const char*>(value);
        QFont font;
        // strnlen stops at `size`, so the text needs no closing zero when it fills the whole
        // value.
        if (!ParseFontNameSize(QString::fromUtf8(text, static_cast<qsizetype>(strnlen(text, size))),
                               font)) {
            return FALSE;
        }
        window->widget->setFont(font);
        return TRUE;
    }
    if (size < sizeof(LONG)) {
        return FALSE;
    }
    LONG number = 0;
    // Copied bytewise because `value` need not be aligned for a LONG.
    std::memcpy(&number, value, sizeof number);
    const bool indexed = id == PP_FOREGROUNDCOLORINDEX || id == PP_BACKGROUNDCOLORINDEX;
    const QColor color = indexed ? IndexColor(number) : RgbColor(number);
    // Only an index can fail here, since RgbColor accepts every number.
    if (!color.isValid()) {
        return FALSE;
    }
    if (id == PP_FOREGROUNDCOLOR || id == PP_FOREGROUNDCOLORINDEX) {
        // Three roles are set together because labels, input fields and buttons draw their text
        // with different ones.
        SetColor(window->widget, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText},
                 color);
    } else if (id == PP_BACKGROUNDCOLOR || id == PP_BACKGROUNDCOLORINDEX) {
        SetColor(window->widget, {QPalette::Window, QPalette::Base, QPalette::Button}, color);
    } else {
        // An id that is neither a font nor a colour ends here, after its value was read as an RGB
        // number, and changes nothing.
        return FALSE;
    }
    return TRUE;
}
