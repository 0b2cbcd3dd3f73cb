/*
 * Sends hand-made drag and drop events to four kinds of widget and checks which ShellHooks
 * callbacks run. initTestCase points the hooks at lambdas that append a line of text to calls, so
 * a row of drop_data can state its outcome as an ordered list of strings. drop builds the widget
 * through makeTarget, delivers an enter and then a drop event, and compares calls with that list.
 * Drag moves have a test of their own, which looks at the event and not at calls.
 */
#include <QtTest>

#include <QMimeData>

#include "CallPage.h"
#include "ChatPage.h"
#include "ContactRowWidgets.h"
#include "IconsTableForCalls.h"
#include "ShellHooks.h"

// Every widget that takes dropped files hands the local path of the first file
// to the main window, and accepts every drop with its proposed action.
class TstFileDrops : public QObject
{
    Q_OBJECT
    QStringList calls;

    // The widget named by target, and the widget its drop events go to.
    static QWidget* makeTarget(const QString& target, QWidget*& receiver)
    {
        if (target == "contact label") {
            auto* w = new ButtonLabelForPhonebookSelect(nullptr, "alice", "9141");
            receiver = w;
            return w;
        }
        if (target == "chat page")
            return receiver = new ChatPage;
        if (target == "call page")
            return receiver = new CallPage;
        // Any other name becomes the table's object name, which the table rows expect back as the
        // dispatch target. A misspelt target in a row therefore builds a table instead of failing
        // here.
        auto* table = new IconsTableForCalls;
        table->setObjectName(target);
        // A scroll area gets its drag events through its viewport. The viewport belongs to the
        // table, so the caller deletes only the returned widget.
        receiver = table->viewport();
        return table;
    }

private slots:
    void initTestCase()
    {
        // The hooks stay set for all rows and capture this, so they may run only while the test
        // object lives.
        ShellHooks::DispatchFileDrop = [this](const QString& path, const QString& target) {
            calls << "dispatch " + path + " to " + target;
        };
        // Selection is logged in the same list as dispatch, which lets a row check that the
        // contact is selected first.
        ShellHooks::HighlightPhonebookSelection = [this](const QString& id, const QString& port) {
            calls << "select " + id + ":" + port;
        };
        ShellHooks::SendFileByDragDropOnChatWindow = [this](const QString& path) { calls << "chat " + path; };
        ShellHooks::SendFileByDragDropOnCallWindow = [this](const QString& path) { calls << "call " + path; };
    }

    void drop_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("expected");
        const QStringList file{"file:///home/a/x.wav"};
        QTest::newRow("calls strip") << "callsTable" << file << QStringList{"dispatch /home/a/x.wav to callsTable"};
        QTest::newRow("chats strip") << "chatsTable" << file << QStringList{"dispatch /home/a/x.wav to chatsTable"};
        QTest::newRow("profile table") << "editProfileGroupBox" << file
                                       << QStringList{"dispatch /home/a/x.wav to editProfileGroupBox"};
        QTest::newRow("contact label") << "contact label" << file
                                       << QStringList{"select alice:9141", "dispatch /home/a/x.wav to Phonebook"};
        QTest::newRow("chat page") << "chat page" << file << QStringList{"chat /home/a/x.wav"};
        QTest::newRow("call page") << "call page" << file << QStringList{"call /home/a/x.wav"};

        // The path must arrive decoded: %20 becomes a space and %23 becomes #.
        QTest::newRow("escaped name") << "call page" << QStringList{"file:///home/a/my%20take%231.wav"}
                                      << QStringList{"call /home/a/my take#1.wav"};
        QTest::newRow("several files, first wins")
            << "chat page" << QStringList{"file:///tmp/one.wav", "file:///tmp/two.wav"} << QStringList{"chat /tmp/one.wav"};
        QTest::newRow("several files on a contact")
            << "contact label" << QStringList{"file:///tmp/one.wav", "file:///tmp/two.wav"}
            << QStringList{"select alice:9141", "dispatch /tmp/one.wav to Phonebook"};
        // The empty expected list means that no hook may run, although drop still requires both
        // events to be accepted. An empty urls list makes drop send plain text instead.
        for (const char* t : {"callsTable", "contact label", "chat page", "call page"}) {
            QTest::addRow("text on %s", t) << QString(t) << QStringList() << QStringList();
            // Only local files can be sent.
            QTest::addRow("web address on %s", t) << QString(t) << QStringList{"http://example.com/x.wav"} << QStringList();
        }
    }
    void drop()
    {
        QFETCH(QString, target);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, expected);
        // The hooks append to one list across rows, so entries of the previous row have to go
        // first.
        calls.clear();
        QWidget* receiver = nullptr;
        QScopedPointer<QWidget> widget(makeTarget(target, receiver));
        QVERIFY(widget->acceptDrops());

        QMimeData data;
        if (urls.isEmpty())
            data.setText("just some text");
        else
            data.setUrls(QList<QUrl>(urls.begin(), urls.end()));

        // The enter event must come first, because QApplication delivers a drop to the widget that
        // accepted the drag on entry.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), enter.proposedAction());

        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(receiver, &dropped);
        QVERIFY(dropped.isAccepted());
        QCOMPARE(dropped.dropAction(), dropped.proposedAction());
        // Comparing the whole list also catches an extra call, a missing one or a wrong order.
        QCOMPARE(calls, expected);
    }

    // A drag moving over a chat page or a table keeps the action chosen on entry.
    void dragMoveKeepsTheAction()
    {
        ChatPage page;
        IconsTableForCalls table;
        QMimeData data;
        data.setText("x");
        for (QWidget* receiver : {static_cast<QWidget*>(&page), table.viewport()}) {
            // Moves go to the widget that accepted the drag on entry.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(receiver, &enter);
            QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
            // Link is set by hand while copy is offered too, so a handler that picked an action of
            // its own could show up here.
            move.setDropAction(Qt::LinkAction);
            // Clearing the flag makes the later isAccepted check depend on the handler.
            move.ignore();
            QApplication::sendEvent(receiver, &move);
            QVERIFY2(move.isAccepted(), receiver->metaObject()->className());
            QCOMPARE(move.dropAction(), Qt::LinkAction);
            // Leaving ends the drag, so the next receiver starts without a remembered target.
            QDragLeaveEvent leave;
            QApplication::sendEvent(receiver, &leave);
        }
    }
};

QTEST_MAIN(TstFileDrops)
#include "tst_file_drops.moc"
