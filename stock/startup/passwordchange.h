#pragma once

class QWidget;

namespace stock {

// 修改密码: shows the password-change dialog for the open warehouse's account, whose 确定
// stores the new digest in 账号. Database failures are reported ("错误提示") and change
// nothing; a failed update keeps the dialog open with what was typed.
void changePassword(QWidget* owner);

} // namespace stock
