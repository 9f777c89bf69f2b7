#pragma once

#include <QString>

namespace stock {

// The module-level values the forms hand each other: the caller clears a flag, shows a
// dialog modally, and reads what the dialog left once it has closed.
struct ProgramState {
    QString accountUser;    // 用户 of the open warehouse's account row, shown at sign-in
    QString passwordBuffer; // sign-in: the password as typed; password change: digests
    bool passwordChanged = false;
};

ProgramState& programState();

} // namespace stock
