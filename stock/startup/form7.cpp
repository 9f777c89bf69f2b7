/*
 * Builds the sign-in dialog in code. Each control is a child of the dialog, placed in twips and
 * given its object name. The constructor fills the user name from the shared program state, and 确定
 * hands the typed password back through that same state.
 */
#include "stock/startup/form7.h"

#include "platform/formgeometry.h"
#include "stock/startup/passwordbox.h"
#include "stock/startup/programstate.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace stock {

using platform::moveInTwips;
using platform::placeInTwips;
using platform::setClientSizeInTwips;

Form7::Form7(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("账号验证"));
    setClientSizeInTwips(this, 4560, 3030);

    Label1 = new QLabel(QStringLiteral("用户名："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    moveInTwips(Label1, 360, 600);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    placeInTwips(Text1, 1320, 600, 1935, 270);
    Label2 = new QLabel(QStringLiteral("密码："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    moveInTwips(Label2, 360, 1320);
    Text2 = makePasswordBox(this, QStringLiteral("Text2"));
    placeInTwips(Text2, 1320, 1320, 1935, 270);
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    placeInTwips(Command1, 1440, 2160, 1455, 255);
    // Enter in either text box presses 确定.
    Command1->setDefault(true);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    Text1->setFocus();

    // Load
    Text1->setText(programState().accountUser);
    connect(Command1, &QPushButton::clicked, this, &Form7::Command1_Click);
}

void Form7::Command1_Click()
{
    // The password is kept as typed, not as a digest. The dialog closes accepted whatever was
    // entered, including an empty box.
    programState().passwordBuffer = Text2->text();
    accept();
}

} // namespace stock
