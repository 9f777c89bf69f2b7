/*
 * Builds the password-change dialog in code and handles 确定. The constructor copies the stored
 * digest out of the shared program state once. 确定 compares the old password's digest with that
 * copy, checks that the two new entries agree, and writes the new digest to 账号. Only after that
 * write succeeds does it update the shared state and close the dialog. Each refusal returns with
 * the dialog open and its boxes as typed.
 */
#include "stock/startup/form8.h"

#include "platform/dialogs.h"
#include "platform/formgeometry.h"
#include "stock/database/warehouseconnection.h"
#include "stock/rules/passworddigest.h"
#include "stock/startup/databaseerrormessage.h"
#include "stock/startup/passwordbox.h"
#include "stock/startup/programstate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stock {

using platform::moveInTwips;
using platform::placeInTwips;
using platform::setClientSizeInTwips;

Form8::Form8(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("修改密码"));
    setClientSizeInTwips(this, 4560, 3030);

    Label1 = new QLabel(QStringLiteral("原密码："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    moveInTwips(Label1, 480, 480);
    Text1 = makePasswordBox(this, QStringLiteral("Text1"));
    placeInTwips(Text1, 1560, 480, 2175, 270);
    Label2 = new QLabel(QStringLiteral("新密码："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    moveInTwips(Label2, 480, 1080);
    Text2 = makePasswordBox(this, QStringLiteral("Text2"));
    placeInTwips(Text2, 1560, 1080, 2175, 270);
    Label3 = new QLabel(QStringLiteral("重复新密码："), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    moveInTwips(Label3, 240, 1800);
    Text3 = makePasswordBox(this, QStringLiteral("Text3"));
    placeInTwips(Text3, 1560, 1680, 2175, 270);
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    placeInTwips(Command1, 2400, 2280, 1335, 255);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    placeInTwips(Command2, 840, 2280, 1095, 255);
    // Without auto-default, focus on 取消 does not make it the default button, so Enter still
    // presses 确定.
    Command2->setAutoDefault(false);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Command1);
    setTabOrder(Command1, Command2);
    Text1->setFocus();

    // Load
    StoredDigest = programState().passwordBuffer;
    connect(Command1, &QPushButton::clicked, this, &Form8::Command1_Click);
    // Esc presses 取消 as well: QDialog rejects on Esc.
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);
}

void Form8::Command1_Click()
{
    const QString title = QStringLiteral("错误提示");
    // The old password is checked first, so a wrong one is reported even when the new entries also
    // differ.
    if (PasswordDigest(Text1->text()) != StoredDigest) {
        platform::showMessage(this, QStringLiteral("原密码不对！"), title);
        return;
    }
    // Two identical entries pass here whatever they hold, including two empty ones.
    if (Text3->text() != Text2->text()) {
        platform::showMessage(this, QStringLiteral("两次新密码不一样！"), title);
        return;
    }
    // The new digest is stored before the dialog closes, so that a failed update leaves it open
    // with everything typed.
    const QString digest = PasswordDigest(Text2->text());
    try {
        // No where clause: the table holds the one account.
        warehouse().execute(QStringLiteral("update  账号 set 密码=?"), {platform::Variant(digest)});
    } catch (const DatabaseError& e) {
        // Returning here, before the shared state is touched, leaves passwordChanged false and
        // passwordBuffer as it was.
        showDatabaseError(this, e);
        return;
    }
    ProgramState& state = programState();
    // Set only after the write, so a true passwordChanged means 账号 holds the new digest.
    // passwordBuffer then holds the same digest that a later Form8 would compare against.
    state.passwordChanged = true;
    state.passwordBuffer = digest;
    accept();
}

} // namespace stock
