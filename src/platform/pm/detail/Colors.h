// Colours of the default colour table and the system colours, as Qt colours.
#pragma once

#include "platform/pm/Types.h"

class QColor;

namespace pm {

// The colour of a CLR_* / SYSCLR_* index; an invalid QColor for an unknown index.
QColor IndexColor(LONG index);
// The colour of an 0xRRGGBB value.
QColor RgbColor(LONG rgb);

}  // namespace pm
