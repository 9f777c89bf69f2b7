#include "stock/startup/programend.h"

#include "stock/database/warehouseconnection.h"

#include <cstdlib>

namespace stock {

namespace {

std::function<void()>& handler()
{
    static std::function<void()> h;
    return h;
}

} // namespace

void endProgram()
{
    if (handler()) {
        handler()();
        return;
    }
    // No window is unloaded; only the engine's handle is let go before the process ends.
    closeWarehouse();
    std::exit(0);
}

void setProgramEndHandler(std::function<void()> h)
{
    handler() = std::move(h);
}

} // namespace stock
