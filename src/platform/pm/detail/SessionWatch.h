// The end of WinEndWithSession's watch, at the watching thread's last WinTerminate: from then on
// the signals end the process as they do by default, and an exit runs its destructors.
#pragma once

namespace pm {

void StopSessionWatch();

}  // namespace pm
