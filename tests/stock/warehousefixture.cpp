#include "tests/stock/warehousefixture.h"

#include "stock/database/warehouseconnection.h"
#include "stock/database/warehousefiles.h"
#include "stock/startup/programend.h"
#include "stock/startup/programstate.h"
#include "stock/rules/voucherrecord.h"
#include "stock/views/viewstate.h"
#include "stock/vouchers/catalogue.h"
#include "stockry/config.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

WarehouseFixture::WarehouseFixture()
{
    if (!QFile::copy(QStringLiteral(STOCKRY_TEMPLATE_PATH), path(QStringLiteral("ck.mdb"))))
        qFatal("cannot copy the warehouse template %s", STOCKRY_TEMPLATE_PATH);
    stock::setApplicationFolder(dir_.path());
    stock::setProgramEndHandler([this] { ++programEnds; });
    resetModuleValues();
}

WarehouseFixture::~WarehouseFixture()
{
    stock::closeWarehouse();
    stock::setProgramEndHandler({});
    stock::setApplicationFolder({});
    resetModuleValues();
}

void WarehouseFixture::resetModuleValues()
{
    stock::programState() = {};
    stock::viewState() = {};
    stock::voucherState() = {};
    stock::catalogueState() = {};
}

QString WarehouseFixture::path(const QString& fileName) const
{
    return dir_.filePath(fileName);
}

QStringList WarehouseFixture::files() const
{
    return QDir(dir_.path()).entryList(QDir::Files, QDir::Name);
}

QString WarehouseFixture::defaultPassword()
{
    QFile file(QStringLiteral(STOCKRY_DEFAULT_PASSWORD_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", STOCKRY_DEFAULT_PASSWORD_FILE);
    return QString::fromUtf8(file.readAll());
}

QByteArray WarehouseFixture::templateBytes()
{
    QFile file(QStringLiteral(STOCKRY_TEMPLATE_PATH));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", STOCKRY_TEMPLATE_PATH);
    return file.readAll();
}

void typeInto(QLineEdit* box, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClicks(box, QString(c));
        } else {
            // The rest arrives as one commit, as from an input method; stop here.
            QInputMethodEvent commit;
            commit.setCommitString(text.mid(text.indexOf(c)));
            QApplication::sendEvent(box, &commit);
            return;
        }
    }
}

void signInWith(const QStringList& passwords, QStringList* userNames)
{
    if (passwords.isEmpty())
        return;
    const QStringList rest = passwords.mid(1);
    const QString& password = passwords.first();
    whenModalShown([password, rest, userNames](QWidget* dialog) {
        auto* user = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
        auto* box = dialog->findChild<QLineEdit*>(QStringLiteral("Text2"));
        if (!user || !box) {
            qWarning("signInWith: the modal dialog is not the sign-in dialog");
            return;
        }
        if (userNames)
            userNames->append(user->text());
        signInWith(rest, userNames); // armed before this dialog closes and the next one opens
        if (password.isNull()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Tab);
        typeInto(box, password);
        QTest::keyClick(box, Qt::Key_Return);
    });
}
