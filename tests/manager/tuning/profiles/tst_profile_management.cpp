// The profile management dialog: its profile and station tables, the layouts of
// its options, the single station choice and the archive merge through the
// dialog seam; the station version probe and the station profile message
// against the stand-in station over loopback.

#include "ChannelArea.h"
#include "ManageProfilesUi.h"
#include "ProfileBytes.h"
#include "ProfileMgmtController.h"
#include "ScriptedDialogs.h"
#include "StationLists.h"
#include "StationStandin.h"
#include "TestEnv.h"
#include "Timings.h"
#include "TuningRequests.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace ProfileBytes;

namespace {

// Gives an empty array both for a file that cannot be opened and for an empty one, so a comparison
// with expected bytes fails on a missing file instead of stopping the run.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// WriteOnly truncates, so the bytes replace whatever the file held, and the file is closed on
// return, before the caller goes on. The folder must exist already, as QFile does not create it. A
// failed QVERIFY records the failure and leaves this helper, not the test that called it.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The station gets a channel only when a profile name is given. That channel's profile is what the
// tests expect to see marked "On Air"; an entry without one puts nothing on air.
ServerInfo stationEntry(const QByteArray &id, const QString &address, int port, const QByteArray &profileInUse = {})
{
    ServerInfo s;
    s.stationId = id;
    s.address = address;
    s.messagePort = port;
    if (!profileInUse.isEmpty()) {
        ChannelInfo c;
        c.profile = profileInUse;
        s.channels.insert(7, c);
    }
    return s;
}

// Writes the chosen port to *port before starting, so the caller can list the station under it.
// Returns null when the start fails, which callers check with QVERIFY. The macro cannot be used
// here, because it expands to a plain return and this function returns a value.
std::unique_ptr<StationStandin> standin(int *port)
{
    StationStandin::Options o;
    o.messagePort = TestEnv::freePort();
    *port = o.messagePort;
    o.discoveryPort = TestEnv::freeUdpPort();
    o.processingPort = -1;
    auto station = std::make_unique<StationStandin>(o);
    if (!station->start()) {
        QWARN(qPrintable("stand-in station did not start: " + station->errorString()));
        return nullptr;
    }
    // The tests put the station into Stations().serverList by hand, so it need not announce
    // itself.
    station->setAnnouncing(false);
    return station;
}

// A controller whose dialog is shown, not run, when it opens.
struct Desk {
    // Members are built in this order and destroyed in reverse, so the environment is there before
    // the controller and outlasts it.
    TestEnv env;
    ScriptedDialogs dialogs;
    ProfileMgmtController controller;

    Desk()
    {
        // The station list is shared by the whole process. Clearing it here keeps a former test's
        // stations out, and it also means that a test must fill the list after making its Desk,
        // not before.
        Stations().clear();
        // show() returns at once where exec() would block, so the slot that opens the dialog comes
        // back and the test can click the dialog's buttons itself.
        dialogs.onExec([](QDialog *d) { d->show(); });
        controller.CreateDialog();
    }
    ~Desk() { Stations().clear(); }
    ManageProfilesUi &f() { return *controller.Form(); }
    // Joins columns 1 and 2 of each row, as in "Custom-10-Drive|On Air", so that one comparison
    // checks names, marks and row order together. Column 0 is left out, as it holds the tick box
    // as a widget, not as an item.
    QStringList rows() const
    {
        QStringList out;
        QTableWidget *t = controller.Form()->ProfileTable;
        for (int r = 0; r < t->rowCount(); ++r)
            out << t->item(r, 1)->text() + QLatin1Char('|') + t->item(r, 2)->text();
        return out;
    }
    // The cast yields null for a row that does not exist or has no tick box in column 0.
    QCheckBox *profileBox(int row) { return qobject_cast<QCheckBox *>(f().ProfileTable->cellWidget(row, 0)); }
    QCheckBox *stationBox(int row) { return qobject_cast<QCheckBox *>(f().StationTable->cellWidget(row, 0)); }
};

}

// QtTest runs the private slots in the order declared and calls init() before each test and before
// each row of its _data table. Each test function makes its own Desk, so rows share neither a
// dialog nor a station list.
class TestProfileManagement : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void profilesWithOnAirMarks();
    void optionLayouts_data();
    void optionLayouts();
    void oneStationAtATime();
    void archiveMergedOnce();
    void archiveNamingANewProfileTwice_data();
    void archiveNamingANewProfileTwice();
    void closeButtonEndsTheDialog();
    void majorVersionOfReply_data();
    void majorVersionOfReply();
    void versionProbe_data();
    void versionProbe();
    void probeStopsWhileWaiting();
    void stationProfileMessage();
};

// The reset comes first so that a value one test sets for itself, as probeStopsWhileWaiting()
// does, does not reach the next. The short waits keep the cases in which the station never answers
// brief.
void TestProfileManagement::init()
{
    Timings::reset();
    Timings::set(Timings::ConnectAttempt, 300);
    Timings::set(Timings::ProbeAck, 500);
    Timings::set(Timings::StationAck, 500);
    Timings::set(Timings::StationReceive, 500);
}

// One of three profiles is in use at alpha, so just row 1 is marked, coloured blue and has its box
// disabled. The rows keep the order of the records in the file.
void TestProfileManagement::profilesWithOnAirMarks()
{
    Desk d;
    Stations().serverList = {stationEntry("alpha", "127.0.0.2", 1, "Custom-10-Drive"),
                             stationEntry("beta", "127.0.0.3", 1)};
    writeFile(CustomProfilesPath(),
              file({record("Custom-10-Morning"), record("Custom-10-Drive"), record("Custom-24-Night")}));
    d.controller.SynchProfilesOnAllStationsSlot();
    QVERIFY(d.f().dialog->isVisible());
    QCOMPARE(d.rows(), (QStringList{"Custom-10-Morning|Not On Air", "Custom-10-Drive|On Air", "Custom-24-Night|Not On Air"}));
    QCOMPARE(d.f().ProfileNumLabel->text(), QString("3 Profiles"));
    QCOMPARE(d.f().ProfileTable->item(1, 1)->foreground().color(), QColor(0, 0, 255));
    QVERIFY(!d.profileBox(1)->isEnabled());
    QCOMPARE(d.f().StationTable->rowCount(), 2);
    QCOMPARE(d.f().StationTable->item(1, 1)->text(), QString("beta:127.0.0.3"));

    // Select all ticks what may be ticked; clearing it clears every row.
    d.profileBox(1)->setChecked(true);
    // Row 1 was ticked from code, which a disabled box accepts though a mouse click would not get
    // through. The first click has to tick rows 0 and 2, and the second has to clear row 1 as
    // well, disabled or not.
    QTest::mouseClick(d.f().ProfileSelectAllCheckBox, Qt::LeftButton);
    QVERIFY(d.profileBox(0)->isChecked() && d.profileBox(2)->isChecked());
    QTest::mouseClick(d.f().ProfileSelectAllCheckBox, Qt::LeftButton);
    for (int r = 0; r < 3; ++r)
        QVERIFY(!d.profileBox(r)->isChecked());

    // An unreadable file leaves an empty list.
    QFile::remove(CustomProfilesPath());
    // A folder in the file's place makes opening fail whatever rights the user has. The file has
    // to be removed first, since a folder cannot be made where a file stands.
    QVERIFY(QDir().mkpath(CustomProfilesPath()));
    d.controller.SynchProfilesOnAllStationsSlot();
    QCOMPARE(d.controller.LocalProfiles().size(), 0);
    QCOMPARE(d.f().ProfileNumLabel->text(), QString("0 Profiles"));
}

// The three flags say which parts of the dialog must not be hidden for an option. An option the
// dialog does not know is expected to look like the synchronise and delete ones.
void TestProfileManagement::optionLayouts_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("archive");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<bool>("view");
    QTest::newRow("synchronise all") << "SynchProfileAllStations" << false << true << true;
    QTest::newRow("synchronise selected") << "SynchProfileSelectedStations" << false << true << true;
    QTest::newRow("delete") << "DeleteProfiles" << false << true << true;
    QTest::newRow("archive") << "ArchiveProfiles" << true << false << false;
    QTest::newRow("load") << "LoadProfiles" << false << true << false;
    QTest::newRow("unknown option") << "Whatever" << false << true << true;
}

void TestProfileManagement::optionLayouts()
{
    QFETCH(QString, option);
    QFETCH(bool, archive);
    QFETCH(bool, remove);
    QFETCH(bool, view);
    Desk d;
    QAction entry(QStringLiteral("Profiles"));
    // The option travels as a property of the action that fires. It is the one input that differs
    // between the rows, so the test triggers a real action instead of calling the slot.
    entry.setProperty("SynchOption", option);
    QObject::connect(&entry, &QAction::triggered, &d.controller, &ProfileMgmtController::ShowProfileManagementDialog);
    entry.trigger();
    // Loading opens a second dialog, the one that asks for the archive file. No answer is queued
    // for it here, so no archive is chosen and just the layout is checked.
    QCOMPARE(d.dialogs.count(), 1 + (option == "LoadProfiles" ? 1 : 0));
    // isHidden() reports whether the widget itself was hidden, while isVisible() would also depend
    // on its parents being shown.
    QCOMPARE(!d.f().ArchiveGroupBox->isHidden(), archive);
    QCOMPARE(!d.f().DeleteProfileToolButton->isHidden(), remove);
    QVERIFY(d.f().SynchToolButton->isHidden());
    QCOMPARE(!d.f().viewChngToolButton->isHidden(), view);
    QCOMPARE(d.f().dialog->geometry(), QRect(370, 30, 356, 663));

    // The view button folds the dialog to its profiles and back.
    if (view) {
        QTest::mouseClick(d.f().viewChngToolButton, Qt::LeftButton);
        QCOMPARE(d.f().dialog->size(), QSize(356, 410));
        QTest::mouseClick(d.f().viewChngToolButton, Qt::LeftButton);
        // The tall layout asks for 664; the form's maximum holds the window at 663.
        QCOMPARE(d.f().dialog->size(), QSize(356, 663));
    }
}

void TestProfileManagement::oneStationAtATime()
{
    Desk d;
    Stations().serverList = {stationEntry("alpha", "127.0.0.2", 1), stationEntry("beta", "127.0.0.3", 1),
                             stationEntry("gamma", "127.0.0.4", 1)};
    QAction entry(QStringLiteral("Stations"));
    entry.setProperty("SynchOption", QStringLiteral("DeleteProfileSelectedStations"));
    // The pointer is set just while CreateDialog() runs, which is why this test makes a controller
    // of its own beside the Desk's. Nothing here connects the action, yet the later trigger() has
    // to open the dialog, so the connection must be made during that call. Setting the pointer
    // back to null keeps it from outliving the local action.
    g_pSelectStationsAction = &entry;
    ProfileMgmtController controller;
    ScriptedDialogs dialogs;
    dialogs.onExec([](QDialog *dlg) { dlg->show(); });
    controller.CreateDialog();
    g_pSelectStationsAction = nullptr;
    entry.trigger();
    ManageProfilesUi &f = *controller.Form();
    QCOMPARE(controller.ViewMode(), 1);
    QCOMPARE(f.dialog->geometry(), QRect(370, 30, 356, 304));
    QVERIFY(!f.SynchToolButton->isHidden());
    QCOMPARE(f.SynchToolButton->text(), QString("show profiles"));
    // Looks the box up at each use, so a table filled anew between two clicks leaves no stale
    // pointer behind.
    auto box = [&](int r) { return qobject_cast<QCheckBox *>(f.StationTable->cellWidget(r, 0)); };
    QCOMPARE(f.StationTable->rowCount(), 3);

    // A box in a cell is ticked on its indicator, at its left.
    auto tick = [&](int r) { QTest::mouseClick(box(r), Qt::LeftButton, {}, QPoint(7, box(r)->height() / 2)); };
    tick(0);
    QCOMPARE(controller.SelectedStation(), QString("alpha"));
    controller.SetStationStatus(0, QStringLiteral("Connected"));
    // Choosing gamma has to undo alpha's choice completely: its box is cleared and its "Connected"
    // status becomes empty.
    tick(2);
    QCOMPARE(controller.SelectedStation(), QString("gamma"));
    QVERIFY(!box(0)->isChecked());
    QCOMPARE(controller.StationStatuses().value(0), QString());
    // A click on the box already ticked clears it, which leaves no station selected.
    tick(2);
    QCOMPARE(controller.SelectedStation(), QString());

    // A busy station's row offers the cancel button.
    controller.SetStationStatus(1, QStringLiteral("Re-Trying"));
    auto *cancel = qobject_cast<QToolButton *>(f.StationTable->cellWidget(1, 3));
    QCOMPARE(cancel->text(), QString("X"));
    QCOMPARE(cancel->toolTip(), QString("Cancel"));
    QCOMPARE(f.StationTable->item(1, 2)->text(), QString("Re-Trying"));
}

// The merge goes by name and save time. Drive at 200 beats the stored 100 and takes its place,
// Night at 50 loses to the stored 100, and News, not stored yet, goes to the end. The result is
// drive200, night, news.
void TestProfileManagement::archiveMergedOnce()
{
    Desk d;
    Stations().serverList = {stationEntry("alpha", "127.0.0.2", 1, "Custom-24-Night")};
    const QByteArray drive100 = record("Custom-10-Drive", 100, 1), drive200 = record("Custom-10-Drive", 200, 2);
    const QByteArray night = record("Custom-24-Night", 100, 3), nightOld = record("Custom-24-Night", 50, 9);
    const QByteArray news = record("Custom-10-News", 100, 4);
    writeFile(CustomProfilesPath(), file({drive100, night}));
    d.controller.SynchProfilesOnAllStationsSlot();
    QCOMPARE(d.rows().size(), 2);

    const QString archive = d.env.documents() + "/ORVIManager/Archive/week.arv";
    QVERIFY(QDir().mkpath(d.env.documents() + "/ORVIManager/Archive"));
    writeFile(archive, file({drive200, nightOld, news}));
    QAction entry(QStringLiteral("Load"));
    entry.setProperty("SynchOption", QStringLiteral("LoadProfiles"));
    QObject::connect(&entry, &QAction::triggered, &d.controller, &ProfileMgmtController::ShowProfileManagementDialog);
    // Clearing the requests seen so far puts the next one at index 0. That it must be the
    // open-file request shows that a load asks for its archive before any other dialog.
    d.dialogs.clear();
    d.dialogs.answer(archive);
    entry.trigger();
    const DialogSeam::Request ask = d.dialogs.requests().at(0);
    QCOMPARE(ask.kind, DialogSeam::Kind::OpenFile);
    QCOMPARE(ask.title, QString("load archive file"));
    QCOMPARE(ask.text, d.env.documents() + "/ORVIManager/Archive");

    // The newer Drive replaces the old one in its place, the older Night changes
    // nothing, News is added once: the file holds each name once.
    QCOMPARE(readFile(CustomProfilesPath()), file({drive200, night, news}));
    QCOMPARE(d.rows(), (QStringList{"Custom-10-Drive|Not On Air", "Custom-24-Night|On Air", "Custom-10-News|Not On Air"}));
    // The list in memory has to follow the file, so the record is encoded again and compared byte
    // for byte, not just by its name.
    QCOMPARE(d.controller.LocalProfiles().at(0).record.Encode(), drive200);

    // The same archive again changes nothing.
    d.dialogs.answer(archive);
    d.controller.LoadProfileArchive();
    QCOMPARE(readFile(CustomProfilesPath()), file({drive200, night, news}));
    QCOMPARE(d.rows().size(), 3);

    // No archive chosen, or a damaged profile file: the file stays as it is.
    d.controller.LoadProfileArchive();
    // The file begins with its record count, here 9, while a single record follows. A merge that
    // wrote the file anew from such a read could lose data, so the bytes must stay as they are and
    // the error label must report it. The call just above ran with no answer queued, which is the
    // case of no archive chosen.
    const QByteArray damaged = le32(9) + drive100;
    writeFile(CustomProfilesPath(), damaged);
    d.dialogs.answer(archive);
    d.controller.LoadProfileArchive();
    QCOMPARE(readFile(CustomProfilesPath()), damaged);
    QVERIFY(d.f().ErrorLabel->text().contains("damaged"));
}

// An archive holding one new name twice adds one row, with the copy saved last,
// through the dialog's own load option.
void TestProfileManagement::archiveNamingANewProfileTwice_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("kept");
    const QByteArray news100 = record("Custom-10-News", 100, 4), news200 = record("Custom-10-News", 200, 5);
    // The two rows hold the same copies in opposite order and both expect the one saved at 200, so
    // the save time decides and not the position in the archive.
    QTest::newRow("the later copy newer") << news100 << news200 << news200;
    QTest::newRow("the later copy older") << news200 << news100 << news200;
}

void TestProfileManagement::archiveNamingANewProfileTwice()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, kept);
    Desk d;
    const QByteArray drive = record("Custom-10-Drive", 100, 1);
    writeFile(CustomProfilesPath(), file({drive}));
    d.controller.SynchProfilesOnAllStationsSlot();
    QCOMPARE(d.rows(), QStringList{"Custom-10-Drive|Not On Air"});

    const QString archive = d.env.documents() + "/ORVIManager/Archive/twice.arv";
    QVERIFY(QDir().mkpath(d.env.documents() + "/ORVIManager/Archive"));
    writeFile(archive, file({first, second}));
    QAction entry(QStringLiteral("Load"));
    entry.setProperty("SynchOption", QStringLiteral("LoadProfiles"));
    QObject::connect(&entry, &QAction::triggered, &d.controller, &ProfileMgmtController::ShowProfileManagementDialog);
    d.dialogs.clear();
    d.dialogs.answer(archive);
    entry.trigger();
    QCOMPARE(d.dialogs.requests().value(0).kind, DialogSeam::Kind::OpenFile);

    // Comparing the archive with the names stored at the start alone would add both copies and
    // give three records. The second copy has to be checked against the first one too, which
    // leaves Drive and one News.
    QCOMPARE(readFile(CustomProfilesPath()), file({drive, kept}));
    QCOMPARE(d.rows(), (QStringList{"Custom-10-Drive|Not On Air", "Custom-10-News|Not On Air"}));
    QCOMPARE(d.controller.LocalProfiles().size(), 2);
    QCOMPARE(d.controller.LocalProfiles().at(0).record.Encode(), drive);
    QCOMPARE(d.controller.LocalProfiles().at(1).record.Encode(), kept);
    QCOMPARE(d.f().ErrorLabel->text(), QString());
}

void TestProfileManagement::closeButtonEndsTheDialog()
{
    Desk d;
    d.controller.ShowProfileManagementDialog();
    // With an interval of a minute the timer cannot run out during the test, so if it is inactive
    // after the click, closing the dialog stopped it.
    d.controller.SynchTimer()->start(60000);
    QVERIFY(d.f().dialog->isVisible());
    QTest::mouseClick(d.f().CloseToolButton, Qt::LeftButton);
    QVERIFY(!d.f().dialog->isVisible());
    QVERIFY(!d.controller.SynchTimer()->isActive());
}

void TestProfileManagement::majorVersionOfReply_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("major");
    // The length is passed because the bytes contain zeros, at which a plain C string would end.
    // The major version is the first two bytes, high byte first: 00 0b gives 11.
    QTest::newRow("11.3") << QByteArray("\x00\x0b\x00\x03\x00\x01\x00\x02", 8) << 11;
    QTest::newRow("10.0 with a longer reply") << QByteArray("\x00\x0a\x00\x00\x00\x00\x00\x00\xff", 9) << 10;
    // Both bytes count: 01 0b is 256 + 11 = 267, which must not be taken for 11.
    QTest::newRow("major in the upper half only") << QByteArray("\x01\x0b\x00\x0b\x00\x00\x00\x00", 8) << 267;
    // Eight bytes are the least that is accepted. A shorter reply gives no value even though its
    // first two bytes are there; the test shows that as -1, which two unsigned bytes cannot
    // produce.
    QTest::newRow("seven bytes") << QByteArray("\x00\x0b\x00\x03\x00\x01\x00", 7) << -1;
    QTest::newRow("nothing") << QByteArray() << -1;
}

void TestProfileManagement::majorVersionOfReply()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, major);
    QCOMPARE(CServerVersionThread::MajorVersion(reply).value_or(-1), major);
}

// Major version 11 passes with either minor, while 10 and 12 do not. A station that is reached but
// refuses, stays silent or sends too short a reply ends with the same text as a wrong version; one
// that cannot be reached gets a text of its own.
void TestProfileManagement::versionProbe_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<StationStandin::AckAnswer>("answer");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("listening");
    QTest::addColumn<QString>("status");
    using A = StationStandin::AckAnswer;
    QTest::newRow("11.0 passes") << 11 << 0 << A::Accept << QByteArray() << true << "Connecting....";
    QTest::newRow("11.9 passes") << 11 << 9 << A::Accept << QByteArray() << true << "Connecting....";
    QTest::newRow("10 is refused") << 10 << 4 << A::Accept << QByteArray() << true << "Version Incompatible";
    QTest::newRow("12 is refused") << 12 << 0 << A::Accept << QByteArray() << true << "Version Incompatible";
    QTest::newRow("refused query") << 11 << 0 << A::Refuse << QByteArray() << true << "Version Incompatible";
    QTest::newRow("no acknowledgement") << 11 << 0 << A::Silent << QByteArray() << true << "Version Incompatible";
    QTest::newRow("reply of four bytes") << 11 << 0 << A::Accept << QByteArray("\x00\x0b\x00\x00", 4) << true
                                         << "Version Incompatible";
    // QByteArray("") is empty but not null, so the test hands it to the station as a reply of no
    // bytes. QByteArray() in the other rows is null and leaves the station's own version reply in
    // force.
    QTest::newRow("empty reply") << 11 << 0 << A::Accept << QByteArray("") << true << "Version Incompatible";
    QTest::newRow("not listening") << 11 << 0 << A::Accept << QByteArray() << false << "Connection Error";
}

void TestProfileManagement::versionProbe()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(StationStandin::AckAnswer, answer);
    QFETCH(QByteArray, reply);
    QFETCH(bool, listening);
    QFETCH(QString, status);
    Desk d;
    int port = 0;
    auto station = standin(&port);
    QVERIFY(station);
    station->setProgramVersion(quint16(major), quint16(minor), 3, 4);
    station->setAckAnswer(17, answer);
    if (!reply.isNull())
        station->setReply(17, reply);
    QVERIFY(station->setListening(listening) || !listening);
    // The probed station stands second, so a status written to the wrong row would show up at
    // index 0, which is checked to stay empty.
    Stations().serverList = {stationEntry("other", "127.0.0.9", 1),
                             stationEntry(station->stationId(), "127.0.0.2", port)};
    d.controller.ShowProfileManagementDialog();
    CServerVersionThread &probe = d.controller.VersionProbe();
    probe.SetStationIndex(1);
    QStringList seen;
    // Collects each text the status cell takes, since the passing "Connecting...." is overwritten
    // when the probe fails. It has to be connected before the probe starts, or the first text
    // could be missed.
    QObject::connect(d.f().StationTable, &QTableWidget::itemChanged, [&](QTableWidgetItem *item) {
        if (item->row() == 1 && item->column() == 2)
            seen << item->text();
    });
    probe.start();
    QVERIFY(probe.wait(10000));
    // wait() blocks this thread without running its event loop. Updates queued to it by the probe
    // are delivered while QTRY_COMPARE processes events, so a plain QCOMPARE could look too early.
    QTRY_COMPARE(d.controller.StationStatuses().value(1), status);
    QCOMPARE(seen.value(0), QString("Connecting...."));
    QCOMPARE(seen.last(), status);
    QCOMPARE(d.controller.StationStatuses().value(0), QString());
    QVERIFY(!probe.connected());
    if (!listening)
        return;
    // The query: flags 0, type 17, the station's identifier, no payload.
    QTRY_COMPARE(station->log().size(), 1);
    // Two bytes for flags and type (hex 11 is 17), the identifier filled with zeros to 16, and a
    // four-byte length of zero make 22 bytes.
    const QByteArray expected = QByteArray("\x00\x11", 2) + station->stationId().leftJustified(16, '\0')
                                + QByteArray(4, '\0');
    QCOMPARE(station->log().at(0).frame, expected);
}

void TestProfileManagement::probeStopsWhileWaiting()
{
    // The wait for an acknowledgement is made far longer than the 5000 ms allowed below, so a
    // quick end can come from StopThread() but not from the wait running out. It has to be set
    // before the probe starts.
    Timings::set(Timings::ProbeAck, 20000);
    Desk d;
    int port = 0;
    auto station = standin(&port);
    QVERIFY(station);
    station->setAckAnswer(17, StationStandin::AckAnswer::Silent);
    Stations().serverList = {stationEntry(station->stationId(), "127.0.0.2", port)};
    CServerVersionThread &probe = d.controller.VersionProbe();
    probe.SetStationIndex(0);
    probe.start();
    // Stopping only once the connection is up makes sure that the probe is interrupted while it
    // waits for the silent station, not before it got there.
    QTRY_VERIFY(probe.connected());
    QElapsedTimer clock;
    clock.start();
    probe.StopThread();
    // Checked without a further wait: StopThread() has to return after the thread has ended, not
    // merely ask it to end.
    QVERIFY(probe.isFinished());
    QVERIFY(clock.elapsed() < 5000);
    QVERIFY(!probe.connected());
}

void TestProfileManagement::stationProfileMessage()
{
    Desk d;
    int port = 0;
    auto station = standin(&port);
    QVERIFY(station);
    Stations().serverList = {stationEntry(station->stationId(), "127.0.0.2", port)};
    writeFile(CustomProfilesPath(), file({record("Custom-10-News")}));
    // Read after the file is written, as the message must carry this time. The check against 0
    // keeps the comparison below from passing on eight zero bytes.
    const quint64 fileTime = TuningRequests::FileTimeOf(CustomProfilesPath());
    QVERIFY(fileTime != 0);
    QVERIFY(d.controller.SendStationProfileMessage("Custom-10-News", 0));
    QTRY_COMPARE(station->log().size(), 1);
    // Hex 14 is message type 20, the one refused further down. Hex 48 is a payload of 72 bytes: 8
    // for the file time and 64 for the name. With the 22 bytes in front that makes the 94 checked
    // below.
    QByteArray expected = QByteArray("\x00\x14", 2) + station->stationId().leftJustified(16, '\0')
                          + QByteArray("\x00\x00\x00\x48", 4);
    // The time goes out high byte first: the shift by 56 yields the top byte and the shift by 0
    // the lowest, and quint8 drops the bits above each.
    for (int shift : {56, 48, 40, 32, 24, 16, 8, 0})
        expected += char(quint8(fileTime >> shift));
    expected += QByteArray("Custom-10-News").leftJustified(64, '\0');
    QCOMPARE(expected.size(), 94);
    QCOMPARE(station->log().at(0).frame, expected);
    QVERIFY(station->log().at(0).decoded.contains("profile=\"Custom-10-News\""));

    // The call must report failure in three cases: the station refuses the message, it does not
    // listen, or index 5 lies past the end of a list with one entry.
    station->setAckAnswer(20, StationStandin::AckAnswer::Refuse);
    QVERIFY(!d.controller.SendStationProfileMessage("Custom-10-News", 0));
    QVERIFY(station->setListening(false));
    QVERIFY(!d.controller.SendStationProfileMessage("Custom-10-News", 0));
    QVERIFY(!d.controller.SendStationProfileMessage("Custom-10-News", 5));
}

// The test class is declared in this .cpp file, so its moc code is included here, after the class.
QTEST_MAIN(TestProfileManagement)
#include "tst_profile_management.moc"
