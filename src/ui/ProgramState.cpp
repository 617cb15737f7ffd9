/*
 * Keeps the state in a function-local static, built on first call.
 */
#include "ui/ProgramState.h"

ProgramState& Program() {
    static ProgramState state;
    return state;
}
