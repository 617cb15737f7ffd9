// Painting of the emulated Presentation Manager. A window of a program class gets
// WM_ERASEBACKGROUND and then WM_PAINT whenever Qt paints it; inside WM_PAINT, WinBeginPaint
// returns a presentation space that draws on the window (a QPainter underneath). Outside WM_PAINT,
// WinBeginPaint / WinGetPS give a presentation space for queries only (font metrics): drawing
// through it fails. Coordinates are the window's own, PM style (origin bottom left).
#pragma once

#include <string>

#include "platform/pm/Types.h"

using HPS = std::uintptr_t;

// Colour indexes of the default colour table, and system colours.
constexpr LONG CLR_FALSE = -5;
constexpr LONG CLR_TRUE = -4;
constexpr LONG CLR_DEFAULT = -3;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_BACKGROUND = 0;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_PALEGRAY = 15;

constexpr LONG SYSCLR_BUTTONMIDDLE = -40;
constexpr LONG SYSCLR_DIALOGBACKGROUND = -34;
constexpr LONG SYSCLR_BACKGROUND = -24;
constexpr LONG SYSCLR_WINDOW = -20;
constexpr LONG SYSCLR_WINDOWTEXT = -17;

// Returns the 0xRRGGBB value of a CLR_* or SYSCLR_* index (system colours from the Qt palette);
// -1 for an unknown index.
LONG WinQueryColorRGB(LONG colorIndex);

// The metrics of a presentation space's font, from Qt's font metrics of the window's font.
// Lengths in pixels; sNominalPointSize in tenths of a point.
struct FONTMETRICS {
    std::string szFamilyname;
    std::string szFacename;
    LONG lEmHeight = 0;  // the font's pixel size
    LONG lXHeight = 0;
    LONG lMaxAscender = 0;       // ascent
    LONG lMaxDescender = 0;      // descent
    LONG lLowerCaseAscent = 0;   // height of 'd' above the baseline
    LONG lLowerCaseDescent = 0;  // depth of 'p' below the baseline
    LONG lInternalLeading = 0;   // lMaxBaselineExt - lEmHeight
    LONG lExternalLeading = 0;   // leading
    LONG lAveCharWidth = 0;
    LONG lMaxCharInc = 0;      // widest character
    LONG lEmInc = 0;           // advance of 'M'
    LONG lMaxBaselineExt = 0;  // ascent + descent
    SHORT sNominalPointSize = 0;
    SHORT sXDeviceRes = 0;
    SHORT sYDeviceRes = 0;
    LONG lUnderscoreSize = 0;
    LONG lUnderscorePosition = 0;
    LONG lStrikeoutSize = 0;
    LONG lStrikeoutPosition = 0;
};

// `updateRect` (may be null) receives the area to paint, or the whole window outside WM_PAINT.
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* updateRect);
BOOL WinEndPaint(HPS hps);
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
// Fills the rectangle with a CLR_* or SYSCLR_* colour. FALSE outside WM_PAINT.
BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color);
// Asks for the window to be painted again (the whole window when `rect` is null).
BOOL WinInvalidateRect(HWND hwnd, const RECTL* rect, BOOL includeChildren);
BOOL GpiQueryFontMetrics(HPS hps, LONG metricsLength, FONTMETRICS* metrics);
