/*
 * One ViewState for the whole program, made on first use.
 */
#include "stock/views/viewstate.h"

namespace stock {

ViewState& viewState()
{
    static ViewState state;
    return state;
}

} // namespace stock
