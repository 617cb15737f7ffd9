// The help instance for "Quorin.HLP" in the program directory, tied to the main frame. Without
// one the program runs on and the help commands do nothing.
#pragma once

// Makes the help instance; when that fails, says "Hilfe nicht nutzbar !" and goes on without.
void CreateHelp();
void DestroyHelp();
