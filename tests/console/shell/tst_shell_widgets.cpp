/*
 * Feeds synthetic keys, drag events and mixer values to three shell widgets and compares what
 * comes out. The chat input and the icon strip report through global ShellHooks callbacks, which a
 * test points at its own locals and clears at the end; the mute watcher is a shared instance that
 * is attached to local widgets and released afterwards. The events are delivered directly, so no
 * window has to be shown.
 */
#include <QtTest>

#include "IconsTableForCalls.h"
#include "SendMessageTextEdit.h"
#include "ShellHooks.h"
#include "SpeakerMuteWatcher.h"

#include <QLabel>
#include <QMimeData>
#include <QSlider>
#include <QToolButton>

// The chat input, the icon strips' drop handling and the speaker mute watcher.
class TstShellWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Return sends with or without Shift and from the keypad, and the text stays in the input. The
    // letter row shows that other keys still type: "hi" plus A gives "hia" and no call.
    void chatInputSendsOnReturn_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("text");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1 << "hi";
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << "hi";
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << 1 << "hi";
        QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0 << "hia";
    }
    void chatInputSendsOnReturn()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, sent);
        QFETCH(QString, text);
        int calls = 0;
        // The lambda refers to a local counter, so the hook is cleared before the function ends.
        ShellHooks::SendChatMessageOnReturn = [&calls] { ++calls; };
        SendMessageTextEdit edit;
        QTest::keyClicks(&edit, "hi");
        QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(calls, sent);
        QCOMPARE(edit.toPlainText(), text);   // no line break from Return
        ShellHooks::SendChatMessageOnReturn = nullptr;
    }

    void dropsGoToTheDispatcher_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("path");   // empty: nothing dispatched
        const QUrl file = QUrl::fromLocalFile("/home/op/My Reports/take 1.wav");
        QTest::newRow("calls strip") << "callsTable" << QList<QUrl>{file} << "/home/op/My Reports/take 1.wav";
        // Of several dropped files only the first is dispatched.
        QTest::newRow("chats strip") << "chatsTable" << QList<QUrl>{file, QUrl::fromLocalFile("/tmp/b")}
                                     << "/home/op/My Reports/take 1.wav";
        QTest::newRow("other table") << "radioStationSettingsGb" << QList<QUrl>{file} << "/home/op/My Reports/take 1.wav";
        QTest::newRow("plain text") << "callsTable" << QList<QUrl>() << "";
        // A web address has no local path, so nothing is dispatched, although the drop itself is
        // still accepted.
        QTest::newRow("web address") << "callsTable" << QList<QUrl>{QUrl("http://host/a.wav")} << "";
    }
    void dropsGoToTheDispatcher()
    {
        QFETCH(QString, table);
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, path);
        QStringList seen;
        // Path and table name go into one flat list, so the comparison below also catches a
        // repeated call: two dispatches would leave four entries.
        ShellHooks::DispatchFileDrop = [&seen](const QString &p, const QString &name) { seen << p << name; };
        IconsTableForCalls strip;
        strip.setObjectName(table);
        QVERIFY(strip.acceptDrops());
        QMimeData data;
        if (urls.isEmpty())
            data.setText("just text");
        else
            data.setUrls(urls);
        // A drag enters the strip before anything can be dropped on it.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The events go to the viewport, the child widget that receives drags in a Qt scroll area.
        // sendEvent returns after the handling, so the result can be checked at once.
        QApplication::sendEvent(strip.viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.viewport(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        QCOMPARE(seen, (path.isEmpty() ? QStringList() : QStringList{path, table}));
        ShellHooks::DispatchFileDrop = nullptr;
    }

    void speakerWatcherMirrorsTheMixer_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("slider");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("button");
        // The expected numbers fit value * 10 / 65535: 32768 gives 5.0000763, which is slider
        // position 5 and, at six significant digits, the label "5.00008%".
        QTest::newRow("half volume") << 1 << 32768 << 5 << "5.00008%" << "Mute";
        QTest::newRow("full volume") << 1 << 65535 << 10 << "10%" << "Mute";
        // A mute change alters the button alone. The button names the action it offers, so the
        // muted state reads "Unmute", while slider and label keep their starting 3 and "30%".
        QTest::newRow("muted") << 2 << 1 << 3 << "30%" << "Unmute";
        QTest::newRow("unmuted") << 2 << 0 << 3 << "30%" << "Mute";
        // Control 9 is neither of the two set below, so it touches no widget and goes to the
        // other-control handler.
        QTest::newRow("another control") << 9 << 5 << 3 << "30%" << "Mute";
    }
    void speakerWatcherMirrorsTheMixer()
    {
        QFETCH(int, control);
        QFETCH(int, value);
        QFETCH(int, slider);
        QFETCH(QString, label);
        QFETCH(QString, button);
        QSlider s;
        s.setRange(0, 10);
        s.setValue(3);
        QLabel l("30%");
        QToolButton b;
        b.setText("Mute");
        QList<int> forwarded;
        CSpeakerMuteWatcher *w = CSpeakerMuteWatcher::instance();
        w->Attach(&s, &l, &b);
        // The first id is the volume control and the second the mute control, as the rows use
        // them.
        w->SetControls(1, 2);
        w->SetOtherControlHandler([&forwarded](int id, int) { forwarded << id; });
        w->OnControlChange(control, value);
        QCOMPARE(s.value(), slider);
        QCOMPARE(l.text(), label);
        QCOMPARE(b.text(), button);
        // The raw mute value is also kept in a dynamic property of the button, so the state can be
        // read without parsing its text.
        if (control == 2)
            QCOMPARE(b.property("Mute").toInt(), value);
        QCOMPARE(forwarded, (control == 9 ? QList<int>{9} : QList<int>()));
        // The shared instance holds pointers to local widgets and a handler that captures a local
        // list, so it is released before they go out of scope.
        CSpeakerMuteWatcher::ReleaseInstance();
    }
};

QTEST_MAIN(TstShellWidgets)
#include "tst_shell_widgets.moc"
