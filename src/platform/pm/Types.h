// Basic types of the emulated Presentation Manager: window handles, message parameters and the
// packing helpers, rectangles, and the system message ids the program uses.
#pragma once

#include <cstdint>

#include "platform/dos/Types.h"

using HWND = std::uintptr_t;
using HMQ = std::uintptr_t;
using HMODULE = ULONG;
using SHORT = std::int16_t;
using MPARAM = void*;
using MRESULT = void*;

constexpr HWND NULLHANDLE = 0;
constexpr HWND HWND_DESKTOP = 1;

using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

// Packing of message parameters, as PM defines it: a parameter is a pointer-sized value that
// holds a pointer, a 32-bit number, or two 16-bit numbers (low word first).
inline MPARAM MPFROMP(const void* p) {
    return const_cast<void*>(p);
}
inline MPARAM MPFROMLONG(ULONG l) {
    return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l));
}
inline MPARAM MPFROMSHORT(USHORT s) {
    return MPFROMLONG(s);
}
inline MPARAM MPFROM2SHORT(USHORT low, USHORT high) {
    return MPFROMLONG(static_cast<ULONG>(low) | (static_cast<ULONG>(high) << 16));
}
inline ULONG LONGFROMMP(MPARAM mp) {
    return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp));
}
inline void* PVOIDFROMMP(MPARAM mp) {
    return mp;
}
inline USHORT SHORT1FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp) & 0xFFFF);
}
inline USHORT SHORT2FROMMP(MPARAM mp) {
    return static_cast<USHORT>(LONGFROMMP(mp) >> 16);
}
inline UCHAR CHAR1FROMMP(MPARAM mp) {
    return static_cast<UCHAR>(LONGFROMMP(mp) & 0xFF);
}
inline MRESULT MRFROMLONG(ULONG l) {
    return MPFROMLONG(l);
}
inline ULONG LONGFROMMR(MRESULT mr) {
    return LONGFROMMP(mr);
}
inline MRESULT MRFROMSHORT(USHORT s) {
    return MPFROMLONG(s);
}
inline USHORT SHORT1FROMMR(MRESULT mr) {
    return SHORT1FROMMP(mr);
}
inline MRESULT MRFROMP(const void* p) {
    return MPFROMP(p);
}

// A point and a rectangle in PM coordinates: origin at the bottom left, y upwards. A rectangle
// includes its left and bottom edges and excludes its right and top edges.
struct POINTL {
    LONG x = 0;
    LONG y = 0;
};
struct RECTL {
    LONG xLeft = 0;
    LONG yBottom = 0;
    LONG xRight = 0;
    LONG yTop = 0;
};

// System messages.
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_SIZE = 0x0007;
constexpr ULONG WM_COMMAND = 0x0020;
constexpr ULONG WM_CONTROL = 0x0030;
constexpr ULONG WM_CLOSE = 0x0029;
constexpr ULONG WM_QUIT = 0x002A;
constexpr ULONG WM_PAINT = 0x0023;
constexpr ULONG WM_ERASEBACKGROUND = 0x004F;
constexpr ULONG WM_CHAR = 0x007A;
constexpr ULONG WM_INITDLG = 0x003B;
constexpr ULONG WM_HELP = 0x0022;
constexpr ULONG WM_USER = 0x1000;
