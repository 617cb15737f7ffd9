// The product-information dialog: OK and Escape both close it.
#pragma once

#include "platform/pm/Types.h"

MRESULT ProductInfoDlgProc(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2);
