#pragma once

class QWidget;

namespace stock {

// 修改密码: shows the password-change dialog for the open warehouse's account and, when
// the change was confirmed, stores the new digest in 账号. Database failures are reported
// ("错误提示") and change nothing.
void changePassword(QWidget* owner);

} // namespace stock
