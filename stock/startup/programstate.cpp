/*
 * Hands out the single ProgramState, created on first use and shared by every form.
 */
#include "stock/startup/programstate.h"

namespace stock {

ProgramState& programState()
{
    static ProgramState state;
    return state;
}

} // namespace stock
