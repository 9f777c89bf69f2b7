#pragma once

#include <functional>

namespace stock {

// Ends the program at once, without unloading any window (退出, or -1 at the warehouse
// prompt). While a handler is set (tests), the handler runs instead and endProgram()
// returns; its caller then returns too.
void endProgram();
void setProgramEndHandler(std::function<void()> handler); // empty: end for real

} // namespace stock
