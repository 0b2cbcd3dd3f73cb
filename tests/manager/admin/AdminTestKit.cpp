/*
 * Works the administration's widgets with simulated keys and clicks, and runs its modal dialogs
 * from test code. Each dialog that runs goes to the message hook when it has no object name,
 * otherwise to the handler registered under its name. The sign-in helper joins both halves: it
 * registers the panel's handler first, then fills in and confirms the sign-in dialog. The
 * manager's window must be up before the helpers that reach into it are called.
 */
#include "AdminTestKit.h"

#include "AdminPanelDialog.h"
#include "CAdminDetails.h"
#include "CentralDatabase.h"
#include "CentralTestDatabase.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationAdmin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

void enterText(QLineEdit *edit, const QString &text)
{
    // The old content goes first, so an empty `text` leaves the field empty.
    edit->setFocus();
    edit->selectAll();
    edit->del();
    for (const QChar c : text) {
        // A line edit ignores a key press whose text is not printable, so such a character has to
        // go in through insert().
        if (!c.isPrint()) {
            edit->insert(QString(c));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &release);
    }
}

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

void chooseItem(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    // One step per key press, at most count() of them: from entry 0 to entry 2 takes two Downs. A
    // text not in the list gives index -1, so the presses go Up and the loop ends at its bound
    // without reporting anything.
    for (int i = 0; i < combo->count() && combo->currentText() != text; ++i)
        QTest::keyClick(combo, combo->findText(text) > combo->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
}

void setTicked(QCheckBox *box, bool ticked)
{
    // A click toggles, so a box already in the wanted state must be left alone.
    if (box->isChecked() != ticked)
        click(box);
}

void selectItems(QListWidget *list, const QStringList &texts)
{
    bool first = true;
    for (const QString &text : texts) {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        // On failure this returns from the helper only; the calling test runs on with the
        // remaining items unselected.
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        // The click below uses viewport coordinates, so the item has to be scrolled into view
        // first.
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          list->visualItemRect(found.first()).center());
        first = false;
    }
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

AdminDialogs::AdminDialogs()
{
    m_dialogs.onExec([this](QDialog *dialog) {
        if (!dialog)
            return;
        if (dialog->objectName().isEmpty()) {
            if (m_messageHook)
                m_messageHook(dialog);
            return;
        }
        // Noted before the handler runs, so a dialog opened from within it comes later in the
        // list.
        m_run << dialog->objectName();
        // A copy, because the handler may register others or open a further dialog while it runs.
        // Without a handler the dialog is just shown and hidden again.
        auto handler = m_handlers.value(dialog->objectName());
        // The dialog is the active window while it runs, as a modal one is.
        QWidget *previous = QApplication::activeWindow();
        dialog->show();
        QApplication::setActiveWindow(dialog);
        if (handler)
            handler(dialog);
        dialog->hide();
        if (previous)
            QApplication::setActiveWindow(previous);
    });
}

QStringList AdminDialogs::messages() const
{
    QStringList out;
    for (const DialogSeam::Request &r : m_dialogs.requests())
        if (!r.text.isEmpty())
            out << r.text;
    return out;
}

void AdminDialogs::clear()
{
    // Registered handlers and the message hook stay in place.
    m_dialogs.clear();
    m_run.clear();
}

void fillStations(CentralTestDatabase &db, int serverIndex)
{
    // One batch: the server answers it at once.
    QStringList sql{"INSERT INTO Station VALUES ('RadioOne', 'chief'), ('RadioTwo', 'boss')"};
    // Server 1 gets the hash of the password's own hash joined with the salt, the same text the
    // insert below puts in `ha1`.
    const QString password = serverIndex == 1 ? "SHA2(CONCAT(SHA2('%1', 256), 'c0ffee'), 256)" : "'%1'";
    const QList<QStringList> users{{"chief", "chiefpass1", "RadioOne", "Carla", "Chief"},
                                   {"anna", "annapass1", "RadioOne", "Anna", "Field"},
                                   {"benny", "bennypass1", "RadioOne", "Ben", ""},
                                   {"boss", "bosspass1", "RadioTwo", "Bo", "Boss"}};
    for (const QStringList &u : users)
        sql << QString("INSERT INTO subscriber (username, password, ha1, rpid, first_name, last_name, "
                       "email_address) VALUES ('%1', %2, 'c0ffee', '%3', '%4', '%5', '%1@radio.example')")
                   .arg(u[0], password.arg(u[1]), u[2], u[3], u[4]);
    const QString column = CentralDatabase::UserColumn(serverIndex);
    // Only the first three users, those of RadioOne, get a phonebook table, so their order in the
    // list matters. Each holds the other two: anna's has chief and benny.
    for (int i = 0; i < 3; ++i) {
        sql << QString("CREATE TABLE %1(%2 varchar(64), first_name varchar(40), last_name varchar(40), "
                       "addedstatus varchar(2), presence varchar(4), datetimemodified varchar(26), "
                       "PRIMARY KEY(%2))")
                   .arg(users[i][0], column);
        for (int j = 0; j < 3; ++j)
            if (j != i)
                sql << QString("INSERT INTO %1 VALUES ('%2', '%3', '%4', 'Y', '0', '0900')")
                           .arg(users[i][0], users[j][0], users[j][3], users[j][4]);
    }
    QVERIFY(db.exec(sql.join(";\n")));
}

ManagerWindow::Start adminStart(std::function<void(TestEnv &)> files)
{
    ManagerWindow::Start start;
    start.files = std::move(files);
    start.tuningScreen = ManagerWindow::TuningScreen::MadeOnly;
    return start;
}

StationAdmin &managerAdmin()
{
    return *g_pServerDialog->StationAdministration();
}

void chooseTool(const QString &entry)
{
    ManagerWindow::chooseFromMenu(g_StartScreenUi.toolsMenu, entry);
}

void signInAs(AdminDialogs &dialogs, const QString &server, const QString &id, const QString &password, bool remember,
              std::function<void(Ui_qAdminPanelDialog &)> inPanel)
{
    StationAdmin &admin = managerAdmin();
    // The handler stays registered after this function returns, so it holds its own copy of
    // `inPanel`; the next sign-in replaces it.
    dialogs.on("qAdminPanelDialog", [&admin, inPanel](QDialog *) {
        if (inPanel)
            inPanel(admin.AdminPanel()->ui);
    });
    chooseTool("Admin Panel");
    Ui_AdminDetailsSettingDialog &ui = admin.AdminDetails()->ui;
    // Waits for the dialog to show; if it never does, the test fails here and nothing is typed.
    QTRY_VERIFY(admin.AdminDetails()->isVisible());
    enterText(ui.adminIDlineEdit, id);
    enterText(ui.adminPasswordlineEdit, password);
    chooseItem(ui.ServercomboBox, server);
    setTicked(ui.qSaveDetailsCB, remember);
    click(ui.qOkBtn);
}
