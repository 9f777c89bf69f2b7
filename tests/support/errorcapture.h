#pragma once

#include "platform/automationerror.h"

#include <optional>
#include <utility>

// Runs `call` and returns the kind of automation error it raised, or nothing.
template <typename Call>
std::optional<platform::ErrorKind> errorOf(Call&& call)
{
    try {
        std::forward<Call>(call)();
    } catch (const platform::AutomationError& e) {
        return e.kind();
    }
    return std::nullopt;
}
