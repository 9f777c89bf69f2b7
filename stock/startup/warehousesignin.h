#pragma once

#include <optional>

class QWidget;

namespace stock {

// The warehouse choice and sign-in, run at the first activation of the main window and by
// 换库. Asks for a warehouse number until one is opened and signed in to, creating its file
// from the template when it is new. Returns the number of the warehouse signed in to, now
// the warehouse connection; or std::nullopt once the answer -1 has ended the program.
//
// Bad input and faults never end the program: a number outside 0..32767 (other than -1)
// shows "错误的库号！", a file that cannot be made, opened or read shows the reason naming
// the file; then the prompt comes back. A wrong password, or the sign-in dialog closed
// without 确定, brings the prompt back silently with no warehouse open.
std::optional<int> chooseWarehouseAndSignIn(QWidget* owner);

} // namespace stock
