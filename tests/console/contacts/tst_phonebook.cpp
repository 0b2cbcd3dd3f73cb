#include <QtTest>

#include "PhonebookKit.h"
#include "CMsgBox.h"
#include "ShownText.h"
#include "TraceLog.h"
#include "UserDetailsFrame.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

// The phonebook rows after a sign-in: their widgets, selection, the contacts'
// presence from the status poll, the search and offline filters, tool tips and
// the picture popup; on the real main window against the stand-in engine.
class TstPhonebook : public QObject
{
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<PhonebookBench> pb;

    static bool sameImage(const QPixmap &a, const QString &file)
    {
        return !a.isNull() && a.toImage() == QPixmap(file).toImage();
    }
    static QPixmap pixmapOf(QWidget *w)
    {
        auto *label = qobject_cast<QLabel *>(w);
        return label ? label->pixmap(Qt::ReturnByValue) : QPixmap();
    }

    // Signs in with one fixed-IP contact beside the demo's four, everyone's
    // presence as given, and waits until the icons show it. `renamed` gives
    // contacts other ids in the engine's contact list ("bob>bob@10.0.0.15").
    bool signInWith(const QByteArray &presence, const QStringList &renamed = {})
    {
        pb->bench->demo.respond("59$Studio$10.0.0.5$9141$Loopback");
        QByteArray data = pb->bench->demo.loginData();
        for (const QString &rename : renamed) {
            const QByteArray from = "#" + rename.section('>', 0, 0).toLatin1() + "$";
            if (!data.contains(from))
                return false;
            data.replace(from, "#" + rename.section('>', 1).toLatin1() + "$");
        }
        if (!renamed.isEmpty())
            pb->engine().script("43", EngineStandin::Response::accept(data));
        pb->reportPresence(presence);
        if (!pb->signIn())
            return false;
        return WaitForStep([this] {
            return LoginBench::presenceOf(pb->w, "alice") == 1 && pb->statusIcon(0)->toolTip() == "Online";
        });
    }

private slots:
    void init() { pb = std::make_unique<PhonebookBench>(); }
    void cleanup()
    {
        pb.reset();
        CriticalLogging = true;
    }

    // One row per contact with its icon, picture, name, buttons and boxes; a
    // fixed-IP contact carries its port and interface and shows online.
    void rowsOfTheSignIn()
    {
        QVERIFY(signInWith("alice$1$0"));
        MainScreen *w = pb->w;
        QVERIFY(pb->aligned());
        QCOMPARE(w->PhonebookContacts.size(), 5);
        QCOMPARE(pb->visibleNames(), (QStringList{"Alice Archer", "Bob Baker", "Carol Cole", "Dave Dunn", "Studio"}));

        const PhonebookRowWidgets &bob = w->PhonebookRows.at(1);
        QCOMPARE(pb->statusIcon(1)->toolTip(), QString("Offline"));
        QVERIFY(sameImage(pixmapOf(pb->statusIcon(1)), ":/ORVI/Images/Invisible.png"));
        QCOMPARE(bob.nameLabel->text(), QString("     Bob Baker"));
        QCOMPARE(bob.chatButton->GetContactKey(), QString("bob"));
        QCOMPARE(bob.callButton->GetContactKey(), QString("bob"));
        QVERIFY(bob.chatButton->isEnabled() && bob.callButton->isEnabled());
        QVERIFY(!bob.chatCheckBox->isEnabled() && !bob.callCheckBox->isEnabled());
        QCOMPARE(bob.chatCheckBox->property("Type").toInt(), 0);
        QCOMPARE(bob.callCheckBox->property("Type").toInt(), 1);
        QCOMPARE(bob.pictureLabel->pixmap(Qt::ReturnByValue).size(), QSize(20, 20));
        QCOMPARE(bob.rowTable->columnCount(), 4);
        QCOMPARE(bob.rowTable->cellWidget(0, 3), bob.actionFrame);

        const int studio = pb->row("Studio");
        const PhonebookRowWidgets &s = w->PhonebookRows.at(studio);
        QCOMPARE(s.callButton->GetContactKey(), QString("10.0.0.5:9141:Loopback"));
        QCOMPARE(s.callCheckBox->property("PortID").toString(), QString("9141"));
        QCOMPARE(s.callCheckBox->property("Interface").toString(), QString("Loopback"));
        QCOMPARE(pb->statusIcon(studio)->toolTip(), QString("Online"));
    }

    // A producer's second row for a contact the phonebook holds leaves nothing
    // behind; the same address on another port is a contact of its own.
    void duplicatesAddNoRow_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("added");
        QTest::newRow("server contact again") << "bob" << "9150" << false;
        QTest::newRow("fixed IP again") << "10.0.0.5" << "9141" << false;
        QTest::newRow("fixed IP on another port") << "10.0.0.5" << "9142" << true;
    }
    void duplicatesAddNoRow()
    {
        QFETCH(QString, identity);
        QFETCH(QString, port);
        QFETCH(bool, added);
        QVERIFY(signInWith("alice$1$0"));
        friendsProfile p;
        p.Name = "Again";
        p.Picture = ":/ORVI/Images/Default.png";
        p.Identity = identity;
        p.Port = port;
        pb->table()->insertRow(pb->table()->rowCount());
        QCOMPARE(pb->w->AddPhonebookRow(p), added);
        QCOMPARE(pb->w->PhonebookContacts.size(), added ? 6 : 5);
        QVERIFY(pb->aligned());
    }

    // A press on a row's icon, picture or name selects it; a fixed-IP contact by
    // address and port, so two rows on one address stay apart.
    void clickSelectsTheRow_data()
    {
        QTest::addColumn<int>("part");   // 0 status icon, 1 picture, 2 name
        QTest::addColumn<QString>("name");
        QTest::newRow("icon of a server contact") << 0 << "Carol Cole";
        QTest::newRow("picture of a fixed-IP contact") << 1 << "Studio B";
        QTest::newRow("name of a fixed-IP contact") << 2 << "Studio";
    }
    void clickSelectsTheRow()
    {
        QFETCH(int, part);
        QFETCH(QString, name);
        pb->bench->demo.respond("59$Studio B$10.0.0.5$9142$Loopback");
        QVERIFY(signInWith("alice$1$0"));
        MainScreen *w = pb->w;
        QAction *rename = w->qMenuContacts->actions().at(1);
        QVERIFY(!rename->isEnabled());
        const int r = pb->row(name);
        QTest::mouseClick(w->PhonebookRows.at(r).rowTable->cellWidget(0, part), Qt::LeftButton);
        QCOMPARE(SelectedRow, r);
        for (int i = 0; i < w->PhonebookRows.size(); ++i)
            QCOMPARE(w->PhonebookRows[i].nameLabel->styleSheet().contains("#AF3434"), i == r);
        QVERIFY(rename->isEnabled());
    }

    // The presence thread maps the poll into PresenceMap and the next repaint
    // changes the icon; names the phonebook lacks, short tails and bad digits
    // disturb nothing else.
    void presenceFromThePoll_data()
    {
        QTest::addColumn<QByteArray>("presence");
        QTest::addColumn<QStringList>("toolTips");   // alice, bob, carol, dave
        QTest::newRow("bob busy") << QByteArray("alice$1$0#bob$2$0#carol$3$x")
                                  << QStringList{"Online", "Busy", "On Call", "Offline"};
        QTest::newRow("unknown contact") << QByteArray("mallory$1$0#bob$2$0#alice$1$0")
                                         << QStringList{"Online", "Busy", "Offline", "Offline"};
        QTest::newRow("truncated list") << QByteArray("alice$1$0#bob$2$0#carol$2")
                                        << QStringList{"Online", "Busy", "Offline", "Offline"};
        QTest::newRow("bad digit keeps the presence") << QByteArray("alice$1$0#bob$9$0#carol$busy$0#dave$2$0")
                                                     << QStringList{"Online", "Online", "Offline", "Busy"};
    }
    void presenceFromThePoll()
    {
        QFETCH(QByteArray, presence);
        QFETCH(QStringList, toolTips);
        QVERIFY(signInWith("alice$1$0#bob$1$0"));
        QTRY_COMPARE(pb->statusIcon(1)->toolTip(), QString("Online"));

        // What each repaint shows, recorded after it ran.
        QStringList seen;
        bool mapped = false;
        connect(pb->w->GetPresenceShowTimer, &QTimer::timeout, this, [&] {
            if (!mapped)
                return;
            for (int i = 0; i < 4; ++i)
                seen << pb->statusIcon(i)->toolTip();
        });
        pb->reportPresence(presence);
        const QStringList looks{"Offline", "Online", "Busy", "On Call"};
        const QStringList ids{"alice", "bob", "carol", "dave"};
        QTRY_VERIFY([&] {
            QMutexLocker lock(pb->w->GetPresenceLock());
            for (int i = 0; i < 4; ++i) {
                if (pb->w->PresenceMap.value(ids[i]) != looks.indexOf(toolTips[i]))
                    return false;
            }
            return true;
        }());
        mapped = true;
        QTRY_VERIFY(seen.size() >= 4);
        QCOMPARE(seen.mid(0, 4), toolTips);
        QVERIFY(sameImage(pixmapOf(pb->statusIcon(1)),
                          ":/ORVI/Images/" + (toolTips[1] == "Offline" ? QString("Invisible") : toolTips[1]) + ".png"));
        QCOMPARE(pb->statusIcon(4)->toolTip(), QString("Online"));   // Studio, fixed IP
    }

    // Typing in the search field shows the rows whose name holds the text, in
    // any case; closing the search brings the rows back under the offline filter.
    void searchFilter_data()
    {
        QTest::addColumn<bool>("hideOffline");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("whileTyped");
        QTest::addColumn<QStringList>("afterClose");
        const QStringList all{"Alice Archer", "Bob Baker", "Carol Cole", "Dave Dunn", "Studio"};
        const QStringList online{"Alice Archer", "Bob Baker", "Studio"};
        QTest::newRow("one name") << false << "bob" << QStringList{"Bob Baker"} << all;
        QTest::newRow("any case") << false << "BAKER" << QStringList{"Bob Baker"} << all;
        QTest::newRow("inside names") << false << "ar" << QStringList{"Alice Archer", "Carol Cole"} << all;
        QTest::newRow("no match") << false << "zz" << QStringList{} << all;
        QTest::newRow("leading blanks of the label ignored") << false << "stu" << QStringList{"Studio"} << all;
        QTest::newRow("offline hidden, found anyway") << true << "carol" << QStringList{"Carol Cole"} << online;
    }
    void searchFilter()
    {
        QFETCH(bool, hideOffline);
        QFETCH(QString, typed);
        QFETCH(QStringList, whileTyped);
        QFETCH(QStringList, afterClose);
        QVERIFY(signInWith("alice$1$0#bob$2$0"));
        QTRY_COMPARE(pb->statusIcon(1)->toolTip(), QString("Busy"));
        MainForm &f = g_MainForm;
        if (hideOffline)
            QVERIFY(PhonebookBench::choose(PhonebookBench::submenu(pb->w->qMenuContacts, "&Show/Hide"),
                                           "Offline Contacts"));
        QTest::mouseClick(f.searchTextTb, Qt::LeftButton);
        QVERIFY(f.searchText->isVisible() && f.closeSearchTb->isVisible() && f.searchTextTb->isHidden());
        QTest::keyClicks(f.searchText, typed);
        QCOMPARE(pb->visibleNames(), whileTyped);
        QTest::mouseClick(f.closeSearchTb, Qt::LeftButton);
        QVERIFY(f.searchText->text().isEmpty() && f.searchText->isHidden() && f.searchTextTb->isVisible());
        QCOMPARE(pb->visibleNames(), afterClose);
    }

    // Contacts > Show/Hide > Offline Contacts hides the offline server contacts
    // (never a fixed-IP one) and shows them again; in STL Studio mode showing
    // them shows only the auto-dial list. Either way no row stays selected. A
    // contact's presence is looked up by its address with the server's suffix
    // taken off its end only: an address that begins like the server's is not
    // cut to another contact's ("bob@10.0.0.15" under "@10.0.0.1" is not "bob5").
    void offlineFilter_data()
    {
        QTest::addColumn<QString>("server");        // the server's suffix
        QTest::addColumn<QStringList>("renamed");   // contacts' ids in the engine's list
        QTest::addColumn<bool>("stlStudio");
        QTest::addColumn<QStringList>("autoDial");
        QTest::addColumn<QStringList>("hidden");   // visible rows once offline contacts are hidden
        QTest::addColumn<QStringList>("shown");    // and once they are shown again
        const QStringList all{"Alice Archer", "Bob Baker", "Carol Cole", "Dave Dunn", "Studio"};
        QTest::newRow("plain") << "" << QStringList{} << false << QStringList{}
                               << QStringList{"Alice Archer", "Dave Dunn", "Studio"} << all;
        QTest::newRow("stl studio") << "" << QStringList{} << true << QStringList{"carol", "10.0.0.5"}
                                    << QStringList{"Studio"} << QStringList{"Carol Cole", "Studio"};
        QTest::newRow("stl studio, empty list") << "" << QStringList{} << true << QStringList{} << QStringList{}
                                                << QStringList{};
        QTest::newRow("address beginning like the server's")
            << "@10.0.0.1" << QStringList{"bob>bob@10.0.0.15", "carol>bob5"} << false << QStringList{}
            << QStringList{"Alice Archer", "Carol Cole", "Dave Dunn", "Studio"} << all;
    }
    void offlineFilter()
    {
        QFETCH(QString, server);
        QFETCH(QStringList, renamed);
        QFETCH(bool, stlStudio);
        QFETCH(QStringList, autoDial);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, shown);
        ServerAddress = server;
        // bob5: online where a contact has that id.
        QVERIFY(signInWith("alice$1$0#dave$3$0#bob5$1$0", renamed));
        QTRY_COMPARE(pb->statusIcon(3)->toolTip(), QString("On Call"));
        MainScreen *w = pb->w;
        w->m_nStlMode = stlStudio ? 1 : 0;
        w->AutoDialList = autoDial;
        w->FilterPhonebookByAutoDialList();   // as saving the settings applies it
        QMenu *showHide = PhonebookBench::submenu(w->qMenuContacts, "&Show/Hide");
        pb->select("Bob Baker");
        QVERIFY(PhonebookBench::choose(showHide, "Offline Contacts"));
        QCOMPARE(pb->visibleNames(), hidden);
        QVERIFY(!w->OfflineContactsAction->isChecked());
        QCOMPARE(SelectedRow, -1);
        pb->select("Studio");
        QVERIFY(PhonebookBench::choose(showHide, "Offline Contacts"));
        QCOMPARE(pb->visibleNames(), shown);
        QVERIFY(w->OfflineContactsAction->isChecked());
        QCOMPARE(SelectedRow, -1);
    }

    // With offline contacts hidden a contact that comes online shows again;
    // one that goes offline disappears, a fixed-IP contact too when the server
    // reports it offline (its icon still shows it online).
    void hiddenRowsFollowPresence()
    {
        QVERIFY(signInWith("alice$1$0"));
        QVERIFY(PhonebookBench::choose(PhonebookBench::submenu(pb->w->qMenuContacts, "&Show/Hide"),
                                       "Offline Contacts"));
        QCOMPARE(pb->visibleNames(), (QStringList{"Alice Archer", "Studio"}));
        pb->reportPresence("alice$0$0#carol$1$0");
        QTRY_COMPARE(pb->visibleNames(), (QStringList{"Carol Cole", "Studio"}));
        pb->reportPresence("carol$1$0#10.0.0.5$0$0");
        QTRY_COMPARE(pb->visibleNames(), (QStringList{"Carol Cole"}));
        QCOMPARE(pb->statusIcon(4)->toolTip(), QString("Online"));
        pb->reportPresence("carol$1$0#10.0.0.5$1$0");
        QTRY_COMPARE(pb->visibleNames(), (QStringList{"Carol Cole", "Studio"}));
    }

    // Resting on a row shows its id or address:port; the picture opens the popup
    // with the picture and name of the first contact of that identity.
    void toolTipAndPicturePopup()
    {
        pb->bench->demo.respond("59$Studio B$10.0.0.5$9142$Loopback");
        QVERIFY(signInWith("alice$1$0"));
        MainScreen *w = pb->w;
        for (const auto &[name, tip] : QList<QPair<QString, QString>>{{"Bob Baker", "bob"}, {"Studio", "10.0.0.5:9141"}}) {
            QTableWidget *rt = w->PhonebookRows.at(pb->row(name)).rowTable;
            QTest::mouseMove(rt->viewport(), rt->visualRect(rt->model()->index(0, 2)).center());
            QTRY_COMPARE(rt->toolTip(), tip);
        }

        // Studio B came first from the engine.
        QVERIFY(pb->row("Studio B") < pb->row("Studio"));
        w->PhonebookContacts[pb->row("Studio B")].Picture = env.root() + "/missing.jpg";
        PictureLabel *picture = w->PhonebookRows.at(pb->row("Studio")).pictureLabel;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(picture, &enter);
        QVERIFY(w->UserDetailsPopup->isVisible());
        QCOMPARE(w->UserDetailsPopup->GetNameLabel()->text(), QString("Studio B"));
        QVERIFY(w->UserDetailsPopup->GetPictureLabel()->pixmap(Qt::ReturnByValue).isNull());

        QEvent enterBob(QEvent::Enter);
        QApplication::sendEvent(w->PhonebookRows.at(pb->row("Bob Baker")).pictureLabel, &enterBob);
        QCOMPARE(w->UserDetailsPopup->GetNameLabel()->text(), QString("Bob Baker"));
        QCOMPARE(w->UserDetailsPopup->GetPictureLabel()->pixmap(Qt::ReturnByValue).size(), QSize(80, 80));
    }

    // Other users' names and ids come from the engine and show as written, tags
    // and all: in the row, its tool tip, the picture popup and the delete
    // question. The search finds the name by what it shows.
    void namesFromTheEngineShownAsWritten()
    {
        const QString name = "<b>Alice</b> Archer<!--";
        QByteArray data = pb->bench->demo.loginData();
        QVERIFY(data.contains("alice$Alice$Archer$#bob$Bob$Baker$"));
        data.replace("alice$Alice$Archer$#bob$Bob$Baker$", "alice$<b>Alice</b>$Archer<!--$#<i>bob</i>$Bob$Baker$");
        pb->engine().script("43", EngineStandin::Response::accept(data));
        QVERIFY(signInWith("alice$1$0#<i>bob</i>$1$0"));
        MainScreen *w = pb->w;
        const int alice = pb->row(name);
        QVERIFY(alice >= 0);
        QCOMPARE(ShownText(w->PhonebookRows.at(alice).nameLabel), "     " + name);

        QTableWidget *rt = w->PhonebookRows.at(pb->row("Bob Baker")).rowTable;
        QTest::mouseMove(rt->viewport(), rt->visualRect(rt->model()->index(0, 2)).center());
        QTRY_VERIFY(!rt->toolTip().isEmpty());
        QCOMPARE(ShownText(rt->toolTip()), QString("<i>bob</i>"));

        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w->PhonebookRows.at(alice).pictureLabel, &enter);
        QVERIFY(w->UserDetailsPopup->isVisible());
        QCOMPARE(ShownText(w->UserDetailsPopup->GetNameLabel()), name);

        QTest::mouseClick(g_MainForm.searchTextTb, Qt::LeftButton);
        QTest::keyClicks(g_MainForm.searchText, "</b> arch");
        QTRY_COMPARE(pb->visibleNames(), QStringList{name});
        QTest::mouseClick(g_MainForm.closeSearchTb, Qt::LeftButton);

        ScriptedDialogs dialogs;
        QStringList questions;
        dialogs.onExec([&](QDialog *d) {
            if (auto *box = qobject_cast<CMsgBox *>(d))
                questions << ShownText(box->textLabel());
        });
        for (const QString &contact : {name, QString("Bob Baker")}) {
            dialogs.answer(2);
            pb->select(contact);
            QVERIFY(PhonebookBench::choose(w->qMenuContacts, "Delete"));
        }
        QCOMPARE(questions, (QStringList{"Remove " + name + "(alice) from contacts?",
                                         "Remove Bob Baker(<i>bob</i>) from contacts?"}));
        QCOMPARE(w->PhonebookContacts.size(), 5);
    }

    // The poll's codec becomes the current one without a codec command; leaving
    // a call puts the settings panel back as it was before the call.
    void statusPollOutsideTheContacts()
    {
        QVERIFY(signInWith("alice$1$0"));
        MainForm &f = g_MainForm;
        pb->engine().clearLog();
        pb->engine().script("42", EngineStandin::Response::accept(PhonebookBench::statusReply("alice$1$0", "On Call", "AAC64")));
        QTRY_COMPARE(f.codecCb->currentText(), QString("AAC64"));
        QTRY_COMPARE(pb->w->LastEngineCallState, QString("On Call"));
        QCOMPARE(pb->engine().count("23"), 0);

        // The settings panel as a call display leaves it: compacted into one row.
        auto *column = f.radioStationSettingsGb->layout();
        auto *codecRow = qobject_cast<QBoxLayout *>(column->itemAt(0)->layout());
        auto *deviceRow = qobject_cast<QBoxLayout *>(column->itemAt(1)->layout());
        deviceRow->removeWidget(f.inputDevice1Frame);
        codecRow->removeWidget(f.incomingCodecFrame);
        codecRow->insertWidget(0, f.inputDevice1Frame);
        f.incomingCodecFrame->hide();
        f.outputDeviceFrame->hide();
        f.radioStationSettingsGb->setFixedHeight(60);

        pb->engine().script("42", EngineStandin::Response::accept(PhonebookBench::statusReply("alice$1$0")));
        QTRY_COMPARE(pb->w->LastEngineCallState, QString("Idle"));
        QCOMPARE(codecRow->indexOf(f.incomingCodecFrame), 0);
        QCOMPARE(codecRow->indexOf(f.outgoingCodecFrame), 1);
        QCOMPARE(deviceRow->indexOf(f.inputDevice1Frame), 0);
        QCOMPARE(deviceRow->indexOf(f.outputDeviceFrame), 1);
        QCOMPARE(codecRow->count() + deviceRow->count(), 4);
        QCOMPARE(f.radioStationSettingsGb->minimumHeight(), 100);
        QCOMPARE(f.radioStationSettingsGb->maximumHeight(), 100);
        QVERIFY(f.incomingCodecFrame->isVisible() && f.outputDeviceFrame->isVisible());
    }

    // The phonebook button brings the phonebook page back and ends the
    // add-to-call mode.
    void phonebookButton()
    {
        QVERIFY(signInWith("alice$1$0"));
        MainForm &f = g_MainForm;
        auto *page = new QWidget;
        f.phoneAreaStackWidget->addWidget(page);
        f.phoneAreaStackWidget->setCurrentWidget(page);
        PhoneAreaView = 1;
        f.addToCallApplyTb->show();
        QTest::mouseClick(f.phonebookTb, Qt::LeftButton);
        QCOMPARE(f.phoneAreaStackWidget->currentIndex(), 0);
        QCOMPARE(PhoneAreaView, 2);
        QCOMPARE(f.phoneBookGroupBoxTitle->text(), QString("Phone Book"));
        QCOMPARE(f.shareTabButton->toolTip(), QString("Share"));
        QVERIFY(f.addToCallApplyTb->isHidden() && f.addToCallCancelTb->isHidden());
    }

    // A name from the engine that holds a line feed stays inside its trace
    // entry: the entry is one line, the line feed written as "\n", and no line
    // of the trace is one the name made up.
    void engineNameKeepsItsTraceEntryOneLine()
    {
        const QByteArray made = "This time at 00:00:00 at line number: 1 -> in MainScreen::Forged() forged";
        QByteArray data = pb->bench->demo.loginData();
        QVERIFY(data.contains("alice$Alice$Archer$"));
        data.replace("alice$Alice$Archer$", "alice$Alice\n" + made + "$Archer$");
        pb->engine().script("43", EngineStandin::Response::accept(data));
        QVERIFY(signInWith("alice$1$0"));
        const QString name = "Alice\n" + QString::fromLatin1(made) + " Archer";
        QVERIFY(pb->row(name) >= 0);
        QFile::remove(FrontendLogPath());
        pb->select(name);
        QVERIFY(PhonebookBench::choose(pb->w->qMenuContacts, "Rename"));
        QVERIFY(pb->w->RenameEditor);
        QTest::keyClick(pb->w->RenameEditor, Qt::Key_Escape);
        QFile log(FrontendLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray written = log.readAll();
        QVERIFY2(written.endsWith('\n'), written.constData());
        const QList<QByteArray> lines = written.left(written.size() - 1).split('\n');
        for (const QByteArray &line : lines)
            QVERIFY2(line.startsWith("This time at ") && !line.startsWith(made), line.constData());
        QVERIFY2(written.contains(" renaming of contact Alice\\n" + made + " Archer requested\n"), written.constData());
    }

    // With Help > Logging > Verbose chosen, each trace entry of the phonebook's
    // buttons is a line of its own in the trace file.
    void traceEntriesStayApart()
    {
        QVERIFY(signInWith("alice$1$0"));
        QMenu *logging = PhonebookBench::submenu(pb->w->qMenuHelp, "&Logging");
        QVERIFY(logging);
        QVERIFY(PhonebookBench::choose(logging, "Verbose"));
        QVERIFY(!CriticalLogging);
        QFile::remove(FrontendLogPath());
        MainForm &f = g_MainForm;
        QTest::mouseClick(f.phonebookTb, Qt::LeftButton);
        QTest::mouseClick(f.searchTextTb, Qt::LeftButton);
        QTest::mouseClick(f.closeSearchTb, Qt::LeftButton);
        QFile log(FrontendLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        QCOMPARE(lines.last(), QByteArray());   // the file ends with a line end
        QStringList entries;
        for (const QByteArray &line : lines.mid(0, lines.size() - 1)) {
            QVERIFY2(line.startsWith("This time at ") && line.count("This time at ") == 1, line.constData());
            entries << QString::fromLatin1(line.mid(line.indexOf(") ") + 2));
        }
        for (const char *entry : {"phonebook requested", "search within phonebook requested",
                                  "search within phonebook completed"})
            QVERIFY2(entries.contains(entry), qPrintable(entries.join('|')));
    }
};

QTEST_MAIN(TstPhonebook)
#include "tst_phonebook.moc"
