#include <QtTest>

#include "PhonebookKit.h"
#include "CAddFixedIP.h"
#include "TypedText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

// Renaming in place, adding fixed-IP contacts ("59$") and deleting contacts
// ("60$"), from the phonebook's own buttons and menus against the stand-in engine.
class TstContactEditing : public QObject
{
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<PhonebookBench> pb;

    struct Entry {
        QString ip, port, name;
    };

    // "+" with "Fixed IP": the operator types into the dialog and presses Add; the
    // dialog's state right after the press is kept.
    struct AddOutcome {
        QString error;
        bool errorShown = false;
        bool stillOpen = false;
        QString autoName;   // the name the address and port wrote
    };
    AddOutcome addFixedIp(const Entry &e)
    {
        AddOutcome out;
        ScriptedDialogs *dialogs = current;
        dialogs->onExec([&](QDialog *d) {
            auto *dialog = dynamic_cast<CAddFixedIP *>(d);
            if (!dialog)
                return;   // a message box of the engine exchange
            dialog->show();
            QVERIFY(dialog->m_pNameEdit->isVisible());
            QTest::keyClicks(dialog->m_pIPEdit, e.ip);
            QTest::keyClicks(dialog->m_pPortEdit, e.port);
            out.autoName = dialog->m_pNameEdit->text();
            retypeText(dialog->m_pNameEdit, e.name);
            QTest::mouseClick(dialog->m_pAddButton, Qt::LeftButton);
            out.error = dialog->m_pErrorLine->text();
            out.errorShown = !dialog->m_pErrorLine->isHidden();
            out.stillOpen = dialog->isVisible() && pb->w->ActiveAddFixedIpDialog == dialog;
            if (out.stillOpen)
                QTest::mouseClick(dialog->m_pCancelButton, Qt::LeftButton);
        });
        QTest::mouseClick(g_MainForm.qAddFixedIPRadioButton, Qt::LeftButton);
        QTest::mouseClick(g_MainForm.addContactTb, Qt::LeftButton);
        dialogs->onExec(nullptr);
        return out;
    }
    ScriptedDialogs *current = nullptr;

    QByteArray lastCommand(const QByteArray &code) const
    {
        QByteArray last;
        for (const QByteArray &c : pb->engine().commands()) {
            if (EngineStandin::codeOf(c) == code)
                last = c;
        }
        return last;
    }

    QStringList names() const
    {
        QStringList out;
        for (const friendsProfile &c : pb->w->PhonebookContacts)
            out << c.Name;
        return out;
    }
    QStringList fixedIpNames() const
    {
        QStringList out;
        for (const FixedIpContact &c : pb->w->FixedIpContacts)
            out << c.Name;
        return out;
    }

    // The "59$" and "60$" texts sent, in order.
    QStringList sentEdits() const
    {
        QStringList sent;
        for (const QByteArray &c : pb->engine().commands()) {
            if (c.startsWith("59$") || c.startsWith("60$"))
                sent << QString::fromLatin1(c);
        }
        return sent;
    }
    // What the dialogs said, the delete question left out.
    static QStringList saidBesidesRemove(const ScriptedDialogs &dialogs)
    {
        QStringList shown;
        for (const QString &t : dialogs.texts()) {
            if (!t.startsWith("Remove ") && !t.isEmpty())
                shown << t;
        }
        return shown;
    }
    // The rows as the engine numbers them: what a new sign-in shows.
    QStringList engineNames() const
    {
        const QStringList parts = QString::fromLatin1(pb->bench->demo.loginData()).split("?*JUX*?");
        QStringList out;
        for (const QString &item : parts.at(1).split('#', Qt::SkipEmptyParts))
            out << (item.section('$', 1, 1) + ' ' + item.section('$', 2, 2));
        for (const QString &item : parts.at(0).section('$', 8).split('#', Qt::SkipEmptyParts))
            out << item.section(',', 0, 0);
        return out;
    }

private slots:
    void init() { pb = std::make_unique<PhonebookBench>(); }
    void cleanup() { pb.reset(); }

    // Contacts > Rename edits the selected contact's name in its row; Return
    // keeps the new name (an empty one keeps the old), the row stays selected and
    // the search finds it. Nothing reaches the engine.
    void rename_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("server contact") << "Bob Baker" << "Robert" << "Robert";
        QTest::newRow("fixed-IP contact") << "Studio" << "Studio One" << "Studio One";
        QTest::newRow("emptied keeps the name") << "Carol Cole" << "" << "Carol Cole";
    }
    void rename()
    {
        QFETCH(QString, contact);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        pb->bench->demo.respond("59$Studio$10.0.0.5$9141$Loopback");
        QVERIFY(pb->signIn());
        MainScreen *w = pb->w;
        const int r = pb->row(contact);
        pb->select(contact);
        pb->engine().clearLog();
        QVERIFY(PhonebookBench::choose(w->qMenuContacts, "Rename"));
        QLineEdit *editor = w->RenameEditor;
        QVERIFY(editor);
        QCOMPARE(editor->text(), contact);
        editor->selectAll();
        if (typed.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);

        QCOMPARE(w->PhonebookContacts.at(r).Name, name);
        QCOMPARE(w->PhonebookRows.at(r).nameLabel->text(), "     " + name);
        QCOMPARE(w->PhonebookRows.at(r).rowTable->cellWidget(0, 2), w->PhonebookRows.at(r).nameLabel);
        QCOMPARE(SelectedRow, r);
        QVERIFY(w->PhonebookRows.at(r).nameLabel->styleSheet().contains("#AF3434"));
        QVERIFY(!w->RenameEditor);
        for (const QByteArray &c : pb->engine().commands())
            QCOMPARE(c, QByteArray("42"));

        // The renamed label still selects the row (a fixed-IP one by its port).
        pb->select(pb->visibleNames().first());
        QTest::mouseClick(w->PhonebookRows.at(r).nameLabel, Qt::LeftButton);
        QCOMPARE(SelectedRow, r);
        QTest::mouseClick(g_MainForm.searchTextTb, Qt::LeftButton);
        QTest::keyClicks(g_MainForm.searchText, name.left(4));
        QVERIFY(pb->visibleNames().contains(name));
    }

    // F2 opens the rename editor on the selected contact; Escape closes it and
    // drops what was typed, also once the operator goes on elsewhere. The next
    // F2 renames as before.
    void escapeCancelsTheRename()
    {
        QVERIFY(pb->signIn());
        MainScreen *w = pb->w;
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const int r = pb->row("Bob Baker");
        pb->select("Bob Baker");
        QTest::keyClick(w, Qt::Key_F2);
        QPointer<QLineEdit> editor = w->RenameEditor.data();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        editor->selectAll();
        QTest::keyClicks(editor, "Robert");
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!w->RenameEditor);
        QTRY_VERIFY(!editor);
        QTest::mouseClick(g_MainForm.searchTextTb, Qt::LeftButton);
        QTest::mouseClick(g_MainForm.searchText, Qt::LeftButton);
        QTest::keyClicks(g_MainForm.searchText, "Bo");
        QCOMPARE(w->PhonebookContacts.at(r).Name, QString("Bob Baker"));
        QCOMPARE(w->PhonebookRows.at(r).nameLabel->text(), QString("     Bob Baker"));
        QCOMPARE(w->PhonebookRows.at(r).rowTable->cellWidget(0, 2), w->PhonebookRows.at(r).nameLabel);
        QVERIFY(!w->PhonebookRows.at(r).nameLabel->isHidden());

        pb->select("Bob Baker");
        QTest::keyClick(w, Qt::Key_F2);
        QVERIFY(w->RenameEditor);
        w->RenameEditor->selectAll();
        QTest::keyClicks(w->RenameEditor, "Robert");
        QTest::keyClick(w->RenameEditor, Qt::Key_Return);
        QCOMPARE(w->PhonebookContacts.at(r).Name, QString("Robert"));
    }

    // Rename with no row selected opens nothing.
    void renameWithoutSelection()
    {
        QVERIFY(pb->signIn());
        pb->select("Bob Baker");
        QVERIFY(PhonebookBench::choose(PhonebookBench::submenu(pb->w->qMenuContacts, "&Show/Hide"),
                                       "Offline Contacts"));   // clears the selection
        QVERIFY(PhonebookBench::choose(pb->w->qMenuContacts, "Rename"));
        QVERIFY(!pb->w->RenameEditor);
    }

    // The delete question names a server contact by its address without the
    // server's suffix at its end; an address that begins like the server's own
    // stays whole.
    void deleteQuestionKeepsAnAddressThatBeginsLikeTheServers()
    {
        ServerAddress = "@10.0.0.1";
        QByteArray data = pb->bench->demo.loginData();
        QVERIFY(data.contains("#bob$Bob$Baker$"));
        data.replace("#bob$Bob$Baker$", "#bob@10.0.0.15$Bob$Baker$");
        pb->engine().script("43", EngineStandin::Response::accept(data));
        QVERIFY(pb->signIn());
        ScriptedDialogs dialogs;
        QStringList questions;
        for (const char *name : {"Alice Archer", "Bob Baker"}) {
            dialogs.answer(2);
            pb->select(name);
            QVERIFY(PhonebookBench::choose(pb->w->qMenuContacts, "Delete"));
            questions << dialogs.texts().value(0);
            dialogs.clear();
        }
        QCOMPARE(questions, (QStringList{"Remove Alice Archer(alice) from contacts?",
                                         "Remove Bob Baker(bob@10.0.0.15) from contacts?"}));
        QCOMPARE(pb->engine().count("60"), 0);
    }

    // The add dialog's checks run before anything is sent; each failure shows
    // its text in the dialog, which stays open.
    void addRefusedByItsChecks_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("error");
        QTest::newRow("address") << "192.168.1.0" << "9141" << "X" << "Invalid IP";
        QTest::newRow("port") << "10.0.0.9" << "9157" << "X" << "Invalid Port";
        QTest::newRow("comma") << "10.0.0.9" << "9141" << "a,b:c" << ", not allowed in Name";
        QTest::newRow("dollar") << "10.0.0.9" << "9141" << "a$b" << "Name must not contain \"$\".";
        QTest::newRow("hash") << "10.0.0.9" << "9141" << "a#b" << "Name must not contain \"#\".";
        QTest::newRow("beyond Latin-1") << "10.0.0.9" << "9141" << QString::fromUtf8("J\u00fcrgen \u65e5\u672c")
                                        << QString::fromUtf8("Name must not contain \"\u65e5\" (U+65E5).");
        QTest::newRow("existing") << "10.0.0.5" << "9141" << "Other" << "Contact already exists";
    }
    void addRefusedByItsChecks()
    {
        QFETCH(QString, ip);
        QFETCH(QString, port);
        QFETCH(QString, name);
        QFETCH(QString, error);
        pb->bench->demo.respond("59$Studio$10.0.0.5$9141$Loopback");
        QVERIFY(pb->signIn());
        ScriptedDialogs dialogs;
        current = &dialogs;
        const AddOutcome out = addFixedIp({ip, port, name});
        QCOMPARE(out.error, error);
        QVERIFY(out.errorShown && out.stillOpen);
        QCOMPARE(out.autoName, ip + "-" + port);
        QCOMPARE(pb->engine().count("59"), 0);
        QCOMPARE(pb->w->PhonebookContacts.size(), 5);
        QVERIFY(!pb->w->ActiveAddFixedIpDialog);
        QVERIFY(pb->aligned());
    }

    // An engine stopped (kill -STOP) while a fixed-IP contact is added or a
    // contact deleted: the press is not said to have failed, as the engine may
    // still carry it out, and one of the same kind pressed while the engine
    // answers nothing sends nothing and says why. Once it goes on the phonebook
    // follows the engine's login data: at the next press of the kind (an add
    // of the contact it holds closes the form; a contact chosen for a delete
    // stays chosen while the rows move), or at the status display. Login data
    // that tell nothing (refused, cut short) leave it unknown, which the
    // console says, once from the status display, at every press, which sends
    // nothing, until login data tell. Nothing is sent twice, and the engine
    // numbers the rows as the console shows them.
    void lateEditsAreSentOnce_data()
    {
        QTest::addColumn<QString>("edit");      // "add Studio", "delete <name>"
        QTest::addColumn<QString>("goesOn");    // carry out, refuse
        QTest::addColumn<QString>("then");      // press again: the same add, or "delete <name>"; empty: the status display
        QTest::addColumn<bool>("pressedWhileStopped");
        QTest::addColumn<QString>("read");      // its first "43" after: whole, refused once, cut once; refused until the press
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("finalNames");
        const QString addNotAnswered =
            "The ORVI Engine has not answered the Add Fix IP Contact command in time: it may still carry it out.";
        const QString addWaits = "The ORVI Engine has not answered the last Add Fix IP Contact yet: no Add Fix IP "
                                 "Contact is sent before it answers.";
        const QString addNotKnown = "It is not known whether the ORVI Engine has added the fixed IP contact: it "
                                    "answers again, but the Add Fix IP Contact it did not answer in time may or may "
                                    "not have been carried out.";
        const QString deleteNotAnswered =
            "The ORVI Engine has not answered the Delete command in time: it may still carry it out.";
        const QString deleteWaits =
            "The ORVI Engine has not answered the last Delete yet: no Delete is sent before it answers.";
        const QString deleteNotKnown = "It is not known whether the ORVI Engine has deleted the contact: it answers "
                                       "again, but the Delete it did not answer in time may or may not have been "
                                       "carried out.";
        const QString add = "59$Studio$10.0.0.5$9141$Loopback";
        const QStringList all{"Alice Archer", "Bob Baker", "Carol Cole", "Dave Dunn"};
        const QStringList withoutBob{"Alice Archer", "Carol Cole", "Dave Dunn"};
        QTest::newRow("add carried out, pressed again while stopped and after")
            << "add Studio" << "carry out" << "add Studio" << true << "whole" << QStringList{add}
            << QStringList{addNotAnswered, addWaits} << all + QStringList{"Studio"};
        QTest::newRow("add refused, pressed again")
            << "add Studio" << "refuse" << "add Studio" << false << "whole" << QStringList{add, add}
            << QStringList{addNotAnswered} << all + QStringList{"Studio"};
        QTest::newRow("add carried out, the status display")
            << "add Studio" << "carry out" << "" << false << "whole" << QStringList{add} << QStringList{addNotAnswered}
            << all + QStringList{"Studio"};
        QTest::newRow("delete carried out, another pressed while stopped and after")
            << "delete Bob Baker" << "carry out" << "delete Carol Cole" << true << "whole" << QStringList{"60$1", "60$1"}
            << QStringList{deleteNotAnswered, deleteWaits} << QStringList{"Alice Archer", "Dave Dunn"};
        QTest::newRow("delete refused, the status display")
            << "delete Bob Baker" << "refuse" << "" << false << "whole" << QStringList{"60$1"}
            << QStringList{deleteNotAnswered} << all;
        QTest::newRow("delete carried out, the status display")
            << "delete Bob Baker" << "carry out" << "" << false << "whole" << QStringList{"60$1"}
            << QStringList{deleteNotAnswered} << withoutBob;
        QTest::newRow("add carried out, read refused once, pressed again")
            << "add Studio" << "carry out" << "add Studio" << false << "refused once" << QStringList{add}
            << QStringList{addNotAnswered, addNotKnown} << all + QStringList{"Studio"};
        QTest::newRow("add refused, read cut once, pressed again")
            << "add Studio" << "refuse" << "add Studio" << false << "cut once" << QStringList{add, add}
            << QStringList{addNotAnswered, addNotKnown} << all + QStringList{"Studio"};
        QTest::newRow("add carried out, read cut once, the status display")
            << "add Studio" << "carry out" << "" << false << "cut once" << QStringList{add}
            << QStringList{addNotAnswered, addNotKnown} << all + QStringList{"Studio"};
        QTest::newRow("delete carried out, read refused once, the status display")
            << "delete Bob Baker" << "carry out" << "" << false << "refused once" << QStringList{"60$1"}
            << QStringList{deleteNotAnswered, deleteNotKnown} << withoutBob;
        QTest::newRow("delete refused, read cut once, the status display")
            << "delete Bob Baker" << "refuse" << "" << false << "cut once" << QStringList{"60$1"}
            << QStringList{deleteNotAnswered, deleteNotKnown} << all;
        // Row 1 again at the engine would be Carol.
        QTest::newRow("delete carried out, read refused, the same contact deleted again")
            << "delete Bob Baker" << "carry out" << "delete Bob Baker" << false << "refused" << QStringList{"60$1"}
            << QStringList{deleteNotAnswered, deleteNotKnown, deleteNotKnown} << withoutBob;
    }
    void lateEditsAreSentOnce()
    {
        QFETCH(QString, edit);
        QFETCH(QString, goesOn);
        QFETCH(QString, then);
        QFETCH(bool, pressedWhileStopped);
        QFETCH(QString, read);
        QFETCH(QStringList, commands);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, finalNames);
        const ShortReceiveLimit shortLimit(1500);
        QVERIFY(pb->signIn());
        MainScreen *w = pb->w;
        ScriptedDialogs dialogs;
        const QByteArray code = edit.startsWith("add") ? "59" : "60";
        auto deleteRow = [&](const QString &name) {
            pb->select(name);
            dialogs.answer(1);
            QVERIFY(PhonebookBench::choose(w->qMenuContacts, "Delete"));
        };
        // What the engine makes of the held request and of the first question
        // about its contacts after it, set before it goes on.
        auto goOn = [&] {
            if (goesOn == "refuse")
                pb->engine().scriptOnce(code, EngineStandin::Response::refuse());
            if (read == "refused")
                pb->engine().script("43", EngineStandin::Response::refuse());
            if (read == "refused once")
                pb->engine().scriptOnce("43", EngineStandin::Response::refuse());
            if (read == "cut once") {
                const QByteArray whole = pb->bench->demo.loginData();
                pb->engine().scriptOnce("43", EngineStandin::Response::accept(whole.left(whole.size() / 2)));
            }
            pb->engine().setPaused(false);
            QTRY_COMPARE(pb->engine().count(code), 1);
        };
        const int asked = pb->engine().count("43");
        pb->engine().setPaused(true);
        if (edit.startsWith("add")) {
            dialogs.onExec([&](QDialog *d) {
                auto *dialog = dynamic_cast<CAddFixedIP *>(d);
                if (!dialog)
                    return;
                dialog->show();
                QTest::keyClicks(dialog->m_pIPEdit, "10.0.0.5");
                QTest::keyClicks(dialog->m_pPortEdit, "9141");
                retypeText(dialog->m_pNameEdit, "Studio");
                QTest::mouseClick(dialog->m_pAddButton, Qt::LeftButton);
                if (pressedWhileStopped)
                    QTest::mouseClick(dialog->m_pAddButton, Qt::LeftButton);
                QVERIFY(dialog->isVisible());
                QVERIFY(dialog->m_pErrorLine->isHidden());
                goOn();
                if (then.isEmpty()) {
                    QTest::mouseClick(dialog->m_pCancelButton, Qt::LeftButton);
                } else {
                    // A press that meets login data telling nothing leaves the form as it was.
                    if (read != "whole") {
                        QTest::mouseClick(dialog->m_pAddButton, Qt::LeftButton);
                        QVERIFY(dialog->isVisible());
                        QVERIFY(dialog->m_pErrorLine->isHidden());
                    }
                    QTest::mouseClick(dialog->m_pAddButton, Qt::LeftButton);
                }
                QVERIFY(!dialog->isVisible());
            });
            QTest::mouseClick(g_MainForm.qAddFixedIPRadioButton, Qt::LeftButton);
            QTest::mouseClick(g_MainForm.addContactTb, Qt::LeftButton);
            dialogs.onExec(nullptr);
        } else {
            deleteRow(edit.section(' ', 1));
            if (pressedWhileStopped)
                QVERIFY(PhonebookBench::choose(w->qMenuContacts, "Delete"));
            goOn();
            if (read == "refused") {
                // Said once by the status display, which reads on meanwhile.
                QTRY_COMPARE(saidBesidesRemove(dialogs), texts.mid(0, 2));
                const int reads = pb->engine().count("43");
                QTRY_VERIFY(pb->engine().count("43") > reads + 2);
                QCOMPARE(saidBesidesRemove(dialogs), texts.mid(0, 2));
                QCOMPARE(names(), QStringList({"Alice Archer", "Bob Baker", "Carol Cole", "Dave Dunn"}));
            }
            if (!then.isEmpty())
                deleteRow(then.section(' ', 1));
            if (read == "refused") {
                QCOMPARE(saidBesidesRemove(dialogs), texts);
                pb->engine().clearScripts();
            }
        }
        if (then.isEmpty())
            QTRY_VERIFY2(pb->engine().count("43") > asked, "the status display read nothing");
        QTRY_COMPARE(names(), finalNames);

        QCOMPARE(sentEdits(), commands);
        QCOMPARE(saidBesidesRemove(dialogs), texts);
        QVERIFY(pb->aligned());
        QVERIFY(!w->ActiveAddFixedIpDialog);
        // The engine numbers the rows as the console shows them.
        QCOMPARE(engineNames(), finalNames);
    }

    // Adds and deletes in any order, refusals among them: "59$" adds a last row,
    // "60$" names the row that goes, and rows, lists and the engine's numbering
    // stay in step.
    void addAndDelete_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("commands");   // the "59$" and "60$" texts sent, in order
        QTest::addColumn<QStringList>("finalNames");
        QTest::addColumn<QStringList>("finalFixedIp");
        QTest::addColumn<QStringList>("texts");      // boxes shown besides the delete questions
        QTest::newRow("add then delete it")
            << QStringList{"add Studio 10.0.0.5 9141", "delete Studio"}
            << QStringList{"59$Studio$10.0.0.5$9141$Loopback", "60$4"}
            << QStringList{"Alice Archer", "Bob Baker", "Carol Cole", "Dave Dunn"} << QStringList{}
            << QStringList{};
        QTest::newRow("refused add, then add and delete")
            << QStringList{"refuse 59", "add Lost 10.0.0.9 9141", "allow 59", "add Studio 10.0.0.5 9141",
                           "add Studio 2 10.0.0.5 9142", "delete Studio"}
            << QStringList{"59$Lost$10.0.0.9$9141$Loopback", "59$Studio$10.0.0.5$9141$Loopback",
                           "59$Studio 2$10.0.0.5$9142$Loopback", "60$4"}
            << QStringList{"Alice Archer", "Bob Baker", "Carol Cole", "Dave Dunn", "Studio 2"}
            << QStringList{"Studio 2"} << QStringList{"Add Fix IP Contact command Failed!!!"};
        QTest::newRow("server contact deleted, then a fixed-IP one")
            << QStringList{"add Studio 10.0.0.5 9141", "add Truck 10.0.0.6 9150", "delete Bob Baker",
                           "delete Truck"}
            << QStringList{"59$Studio$10.0.0.5$9141$Loopback", "59$Truck$10.0.0.6$9150$Loopback", "60$1", "60$4"}
            << QStringList{"Alice Archer", "Carol Cole", "Dave Dunn", "Studio"} << QStringList{"Studio"}
            << QStringList{};
        QTest::newRow("refused and declined deletes change nothing")
            << QStringList{"add Studio 10.0.0.5 9141", "refuse 60", "delete Studio", "decline Carol Cole"}
            << QStringList{"59$Studio$10.0.0.5$9141$Loopback", "60$4"}
            << QStringList{"Alice Archer", "Bob Baker", "Carol Cole", "Dave Dunn", "Studio"}
            << QStringList{"Studio"} << QStringList{"Delete command Failed!!!"};
    }
    void addAndDelete()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, commands);
        QFETCH(QStringList, finalNames);
        QFETCH(QStringList, finalFixedIp);
        QFETCH(QStringList, texts);
        QVERIFY(pb->signIn());
        MainScreen *w = pb->w;
        ScriptedDialogs dialogs;
        current = &dialogs;
        QStringList shown;
        for (const QString &step : steps) {
            const QString verb = step.section(' ', 0, 0);
            const QString rest = step.section(' ', 1);
            dialogs.clear();
            if (verb == "refuse") {
                pb->engine().script(rest.toLatin1(), EngineStandin::Response::refuse());
            } else if (verb == "allow") {
                pb->engine().clearScripts();
            } else if (verb == "add") {
                const QStringList f = rest.split(' ');
                const AddOutcome out = addFixedIp({f.at(f.size() - 2), f.last(), f.mid(0, f.size() - 2).join(' ')});
                QVERIFY(!out.errorShown);
            } else {
                const int before = w->PhonebookContacts.size();
                pb->select(rest);
                dialogs.answer(verb == "delete" ? 1 : 2);
                QVERIFY(PhonebookBench::choose(w->qMenuContacts, "Delete"));
                QVERIFY(dialogs.texts().value(0).startsWith("Remove " + rest + "("));
                // A row that went takes the selection with it; one that stayed keeps it.
                QCOMPARE(SelectedRow, w->PhonebookContacts.size() < before ? -1 : pb->row(rest));
            }
            shown += saidBesidesRemove(dialogs);
            QVERIFY2(pb->aligned(), qPrintable(step));
            int fixedIpRows = 0;
            for (const friendsProfile &c : w->PhonebookContacts)
                fixedIpRows += c.Identity.startsWith("10.") ? 1 : 0;
            QCOMPARE(w->FixedIpContacts.size(), fixedIpRows);
        }
        QCOMPARE(sentEdits(), commands);
        QCOMPARE(names(), finalNames);
        QCOMPARE(fixedIpNames(), finalFixedIp);
        QCOMPARE(shown, texts);
        QVERIFY(!w->ActiveAddFixedIpDialog);

        // The engine numbers the rows the same way: a new sign-in shows the same phonebook.
        QCOMPARE(engineNames(), finalNames);
    }
};

QTEST_MAIN(TstContactEditing)
#include "tst_contact_editing.moc"
