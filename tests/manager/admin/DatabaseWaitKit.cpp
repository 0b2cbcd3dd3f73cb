/*
 * Builds what tests of slow or silent database answers share: a manager window whose database
 * traffic runs through a relay, under short limits set in Timings. Setup seeds the private
 * database, starts the relay and then sets the limits; the helpers open and fill forms, time a
 * press or slow the server with a trigger. The limits outlive a Setup unless reset, so its
 * destructor puts them back.
 */
#include "DatabaseWaitKit.h"

#include "CStationAlertEmailDetails.h"
#include "Config.h"
#include "CreateUserDialog.h"
#include "StationAdmin.h"
#include "Timings.h"
#include "WaitCursorWatch.h"
#include "WebStandin.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QtTest>

Setup::Setup(int serverIndex)
    : manager(adminStart())
    , db(serverIndex)
    , relay(db.port())
    , admin(managerAdmin())
{
    fillStations(db, serverIndex);
    QVERIFY(db.exec("INSERT INTO stationmon VALUES ('RadioOne', 'station123', 'old@radio.example', 1, 0)"));
    // From here the manager's database ports lead to the relay, in place of those the database had
    // set.
    QVERIFY(relay.start());
    // Several bytes within the shortest limit: a limit that counted only
    // silence would never end the wait.
    relay.setTrickleInterval(kConnectLimit / 4);
    Timings::set(Timings::DatabaseConnect, kConnectLimit);
    Timings::set(Timings::DatabaseReply, kActionLimit);
}

Setup::~Setup()
{
    // Comes before any member is destroyed, so that nothing in the teardown meets a relay still
    // stopped or trickling.
    relay.setMode(DatabaseRelay::Mode::Running);
    Timings::reset();
}

void roomForThePress()
{
    Timings::set(Timings::DatabaseConnect, 10 * kConnectLimit);
    Timings::set(Timings::DatabaseReply, 10 * kActionLimit);
}

bool servesWebHosts(WebStandin &web)
{
    if (!web.start())
        return false;
    for (const char *key : {"Web/GlobalAccountHost", "Web/NorthAmericaAccountHost", "Web/AlertHost"})
        Config::setOverride(key, web.baseUrl());
    return true;
}

Press timedClick(QAbstractButton *button)
{
    Press press;
    WaitCursorWatch watch;
    QElapsedTimer t;
    t.start();
    click(button);
    press.ms = t.elapsed();
    watch.stop();
    press.cursorShown = watch.times();
    return press;
}

CStationAlertEmailDetails *emailPanelForRadioOne(Setup &s)
{
    chooseTool("Station Email Panel");
    CStationAlertEmailDetails *form = s.admin.StationAlertEmailDetails();
    if (!QTest::qWaitFor([form] { return form->isVisible(); }))
        return nullptr;
    enterText(form->ui.stationIDlineEdit, "RadioOne");
    enterText(form->ui.stationPasswordlineEdit, "station123");
    return form;
}

bool slowOver(CentralTestDatabase &db, const QString &when, int limit)
{
    // Whole seconds past limit and slack: the default 1500 gives 3500 / 1000 = 3, more than the
    // 2.5 seconds of both together. The trigger sleeps once for each row.
    const int sleep = (limit + kSlack + 1000) / 1000;
    return db.exec(QString("CREATE TRIGGER slowly %1 FOR EACH ROW DO SLEEP(%2)").arg(when).arg(sleep));
}

void fillNewUser(Ui_qCreateUserDialog &ui)
{
    enterText(ui.qFirstNameEdit, "Dora");
    enterText(ui.qLastNameEdit, "Desk");
    enterText(ui.qORVIIDEdit, "dora2024");
    enterText(ui.qPassEdit, "Secret#99");
    enterText(ui.qRePassEdit, "Secret#99");
    enterText(ui.qEmailEdit, "dora@radio.example");
}
