// Presentation spaces over QPainter, and font metrics from Qt's.
#include "platform/pm/Paint.h"

#include <QColor>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>
#include <map>
#include <memory>
#include <vector>

#include "platform/pm/detail/Colors.h"
#include "platform/pm/detail/Paint.h"
#include "platform/pm/detail/WindowRecord.h"

namespace pm {
namespace {

// Hands out numbered presentation spaces and draws or measures through them. While a widget's
// paint event runs, a PaintScope keeps it on the activePaints stack; WinBeginPaint looks there and
// gives the space a painter if its window is being painted. Without a painter the space still
// answers font queries, but WinFillRect refuses it. A space stays in the table until WinEndPaint
// or WinReleasePS gives it back, though its painter ends with the paint event at the latest.
struct PresentationSpace {
    HWND hwnd = NULLHANDLE;
    QWidget* widget = nullptr;
    std::unique_ptr<QPainter> painter;  // only while the window's paint event runs
};

// The area is in Qt coordinates. Entries are pushed and popped by PaintScope, so the last one is
// the innermost paint event.
struct ActivePaint {
    HWND hwnd;
    QWidget* widget;
    QRect area;
};

// Painting happens on the GUI thread only, so these need no lock.
std::vector<ActivePaint> activePaints;
// A map keeps its elements in place, so a pointer from FindSpace holds while other spaces come and
// go, until its own is erased.
std::map<HPS, PresentationSpace> spaces;
// Starts at 1 because 0 reports failure.
HPS nextSpace = 1;

// The y axis is flipped at the widget's height. In a widget 300 high, the PM rectangle 10, 20,
// 110, 70 becomes x 10, y 230, width 100, height 50.
QRect QtRect(const QWidget& widget, const RECTL& rect) {
    return QRect(rect.xLeft, widget.height() - rect.yTop, rect.xRight - rect.xLeft,
                 rect.yTop - rect.yBottom);
}

// The inverse of QtRect. It adds width and height to the origin because QRect's right() and
// bottom() lie one pixel short of the exclusive edges PM uses.
RECTL PmRect(const QWidget& widget, const QRect& rect) {
    return RECTL{rect.left(), widget.height() - rect.top() - rect.height(),
                 rect.left() + rect.width(), widget.height() - rect.top()};
}

HPS OpenSpace(HWND hwnd, bool forPainting, RECTL* updateRect) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return 0;
    }
    PresentationSpace space{hwnd, window->widget, nullptr};
    QRect area = window->widget->rect();
    if (forPainting) {
        // Searched from the innermost paint event outwards. The widget must match as well as the
        // handle, since Qt allows a painter on a widget just during that widget's own paint event.
        for (auto paint = activePaints.rbegin(); paint != activePaints.rend(); ++paint) {
            if (paint->hwnd == hwnd && paint->widget == window->widget) {
                space.painter = std::make_unique<QPainter>(window->widget);
                area = paint->area;
                break;
            }
        }
    }
    if (updateRect != nullptr) {
        *updateRect = PmRect(*window->widget, area);
    }
    const HPS hps = nextSpace++;
    spaces.emplace(hps, std::move(space));
    return hps;
}

PresentationSpace* FindSpace(HPS hps) {
    const auto found = spaces.find(hps);
    return found == spaces.end() ? nullptr : &found->second;
}

}  // namespace

// Scopes must nest, because the destructor takes off the last entry rather than looking for its
// own.
PaintScope::PaintScope(HWND hwnd, QWidget* widget, const QRect& updateRect) {
    activePaints.push_back(ActivePaint{hwnd, widget, updateRect});
}

PaintScope::~PaintScope() {
    // A painter must not outlive the paint event, also when WinEndPaint was forgotten.
    for (auto& [hps, space] : spaces) {
        // Just the painter goes; the space stays in the table, so a later WinEndPaint still finds
        // it and font queries still work.
        if (space.widget == activePaints.back().widget) {
            space.painter.reset();
        }
    }
    activePaints.pop_back();
}

}  // namespace pm

using namespace pm;

HPS WinBeginPaint(HWND hwnd, HPS /*hps*/, RECTL* updateRect) {
    return OpenSpace(hwnd, true, updateRect);
}

BOOL WinEndPaint(HPS hps) {
    // Erasing the space destroys its painter, which ends the drawing. A second call with the same
    // handle finds nothing and returns FALSE.
    return spaces.erase(hps) > 0 ? TRUE : FALSE;
}

// The space gets no painter even inside WM_PAINT, so it serves for queries and not for drawing.
HPS WinGetPS(HWND hwnd) {
    return OpenSpace(hwnd, false, nullptr);
}

BOOL WinReleasePS(HPS hps) {
    return WinEndPaint(hps);
}

BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color) {
    PresentationSpace* space = FindSpace(hps);
    const QColor fill = IndexColor(color);
    if (space == nullptr || !space->painter || rect == nullptr || !fill.isValid()) {
        return FALSE;
    }
    space->painter->fillRect(QtRect(*space->widget, *rect), fill);
    return TRUE;
}

BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL /*includeChildren*/) {
    const WindowPtr window = OwnWindow(hwnd);
    if (!window) {
        return FALSE;
    }
    if (rect == nullptr) {
        // update() schedules a paint event and returns; nothing is painted during this call, and
        // Qt may merge several requests into one.
        window->widget->update();
    } else {
        window->widget->update(QtRect(*window->widget, *rect));
    }
    return TRUE;
}

BOOL GpiQueryFontMetrics(HPS hps, LONG /*metricsLength*/, FONTMETRICS* metrics) {
    const PresentationSpace* space = FindSpace(hps);
    if (space == nullptr || metrics == nullptr) {
        return FALSE;
    }
    const QFont font = space->widget->font();
    const QFontMetrics qt(font, space->widget);
    // Describes the font Qt really found, which can differ from the one asked for.
    const QFontInfo info(font);
    FONTMETRICS& fm = *metrics;
    fm = FONTMETRICS{};
    fm.szFamilyname = info.family().toStdString();
    fm.szFacename = info.family().toStdString();
    fm.lEmHeight = info.pixelSize();
    fm.lXHeight = qt.xHeight();
    fm.lMaxAscender = qt.ascent();
    fm.lMaxDescender = qt.descent();
    // Qt measures y downwards from the baseline, so the top of 'd' is negative: -11 gives an
    // ascent of 11.
    fm.lLowerCaseAscent = -qt.boundingRect(QLatin1Char('d')).top();
    fm.lLowerCaseDescent = qt.boundingRect(QLatin1Char('p')).bottom();
    fm.lMaxBaselineExt = qt.ascent() + qt.descent();
    // Needs the two values set above. An extent of 17 with an em height of 16 gives 1; a font
    // whose em height exceeds its extent gives 0 instead of a negative number.
    fm.lInternalLeading = std::max(0, fm.lMaxBaselineExt - fm.lEmHeight);
    fm.lExternalLeading = qt.leading();
    fm.lAveCharWidth = qt.averageCharWidth();
    fm.lMaxCharInc = qt.maxWidth();
    fm.lEmInc = qt.horizontalAdvance(QLatin1Char('M'));
    fm.sNominalPointSize = static_cast<SHORT>(info.pointSize() * 10);
    fm.sXDeviceRes = static_cast<SHORT>(space->widget->logicalDpiX());
    fm.sYDeviceRes = static_cast<SHORT>(space->widget->logicalDpiY());
    fm.lUnderscoreSize = qt.lineWidth();
    fm.lUnderscorePosition = qt.underlinePos();
    fm.lStrikeoutSize = qt.lineWidth();
    fm.lStrikeoutPosition = qt.strikeOutPos();
    return TRUE;
}
