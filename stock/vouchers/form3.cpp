/*
 * A modal dialog for adding a catalogue name: a code field and a name field, with 取消 and 保存
 * buttons. 保存 stores both texts at fixed widths in catalogueState().newNameRecord and sets
 * newNameSaved; 取消 and Esc clear newNameSaved. showAddNameDialog keeps a single instance in a
 * guarded pointer, so later openings reuse the fields as they were left. The closing_ flag is
 * raised only around accept and reject, which lets closeEvent tell the close box apart, so that
 * showAddNameDialog can destroy the dialog afterwards.
 */
#include "stock/vouchers/form3.h"

#include "platform/formgeometry.h"
#include "stock/database/blanks.h"
#include "stock/rules/voucherrecord.h"
#include "stock/vouchers/catalogue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace stock {

using platform::placeInTwips;
using platform::setClientSizeInTwips;

namespace {

// Lives from its first opening to the end of the run, unless its close box destroys it.
QPointer<Form3> addNameDialog;

} // namespace

// The fields are loaded only here, so a reused dialog keeps its own texts instead of reloading
// newNameRecord.
Form3::Form3(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("添加名称"));
    setClientSizeInTwips(this, 4560, 3030);

    Label1 = new QLabel(QStringLiteral("编码："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    placeInTwips(Label1, 480, 840, 1095, 255);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    placeInTwips(Text2, 1560, 840, 1215, 270);
    Label2 = new QLabel(QStringLiteral("名称："), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    placeInTwips(Label2, 480, 1320, 1095, 255);
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    placeInTwips(Text3, 1560, 1320, 1215, 270);
    Command1 = new QPushButton(QStringLiteral("取消"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    placeInTwips(Command1, 600, 2040, 1335, 375);
    Command2 = new QPushButton(QStringLiteral("保存"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    placeInTwips(Command2, 2520, 2040, 1215, 375);
    // No default button: Enter presses a button only when it has the focus (eventFilter).
    for (QPushButton* b : {Command1, Command2}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }

    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Command1);
    setTabOrder(Command1, Command2);
    Text2->setFocus();
    Text2->installEventFilter(this);
    Text3->installEventFilter(this);

    // Load: the fields show what addmc has just blanked.
    Text2->setText(trimBlanks(catalogueState().newNameRecord.code));
    Text3->setText(trimBlanks(catalogueState().newNameRecord.name));

    connect(Command1, &QPushButton::clicked, this, &Form3::reject);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
}

// Enter is consumed everywhere it is filtered: on a button it presses that button, in Text2 it
// moves to Text3, and in Text3 it moves to Command2.
bool Form3::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto* button = qobject_cast<QPushButton*>(watched))
                button->click();
            else
                (watched == Text2 ? static_cast<QWidget*>(Text3) : Command2)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// closing_ is raised around accept so that closeEvent does not take this hiding for the close box.
void Form3::Command2_Click()
{
    CatalogueState& added = catalogueState();
    added.newNameRecord.code = fixedWidth(Text2->text(), NewName::CodeWidth);
    added.newNameRecord.name = fixedWidth(Text3->text(), NewName::NameWidth);
    added.newNameSaved = true;
    closing_ = true;
    accept();
    closing_ = false;
}

void Form3::reject()
{
    // Reached by 取消 and by Esc alike, so both leave newNameSaved false.
    catalogueState().newNameSaved = false;
    closing_ = true;
    QDialog::reject();
    closing_ = false;
}

void Form3::closeEvent(QCloseEvent* event)
{
    // Any close outside a 保存 or 取消 hiding counts as the close box.
    if (!closing_)
        closedByBox_ = true;
    QDialog::closeEvent(event);
}

void showAddNameDialog()
{
    // The QPointer turns null once the dialog is deleted, so the next call builds a fresh one that
    // loads newNameRecord again.
    if (!addNameDialog) {
        addNameDialog = new Form3;
        // It has no parent to take it along: it goes with the program.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, addNameDialog, &QObject::deleteLater);
    }
    addNameDialog->exec();
    // The pointer is checked again because the dialog may already have been deleted while exec was
    // running.
    if (addNameDialog && addNameDialog->closedByBox())
        delete addNameDialog;
}

} // namespace stock
