// The manager's frameless forms and the consoles it starts, on a desktop with a
// window manager (Xvfb and openbox): where a form is mapped and where a selector's
// list opens, which window stands in front while a form's message is up, and what
// "Config" brings to the front while the console it started still shows a message
// of its start-up. Positions, the stacking order and the active window are read
// from the X server; clicks and keys are the X server's own.

#include "ChannelArea.h"
#include "Config.h"
#include "DesktopSession.h"
#include "ManagerWindow.h"
#include "MenuChoice.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "WayOut.h"
#include "XDevices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

constexpr unsigned kEscape = 0xff1b;
constexpr unsigned kTab = 0xff09;

// How the user opens a form: the manager's menus, or a channel row's stream
// settings button.
enum class Way { OrviMenu, ToolsMenu, StreamButton };

}

Q_DECLARE_METATYPE(Way)

class TstManagerFormsOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstManagerFormsOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;

    // Where the X server shows the widget.
    QRect onScreen(const QWidget *widget) const
    {
        return QRect(m_pointer->onScreen(widget, QPoint(0, 0)), widget->size());
    }

    QString click(QWidget *widget) { return ClickWidget(*m_pointer, *m_x, widget); }

    // A station of the desk with one channel row, opened as the tests of the
    // channel rows open it.
    static bool addChannelRow(ManagerWindow &m)
    {
        ResetChannelArea();
        m.window()->m_pInstanceTableTimer->stop();
        QTableWidget *table = m.ui().channelsDetailsTable;
        const int before = table->rowCount();
        m.window()->AddNewRowInChannelsTable();
        return table->rowCount() == before + 1;
    }

    // The form, once it is shown: its window by the name its form gives it.
    static QWidget *shownForm(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    // The form opened as the user opens it, and `steps` run in it once it shows
    // (inside the wait of its modal run); the form is closed after them, whatever
    // fails in them.
    void openForm(Way way, const QString &entry, const QString &form, const std::function<void(QWidget *)> &steps)
    {
        ManagerWindow m;
        ServerDialog *w = m.window();
        QVERIFY(QTest::qWaitForWindowExposed(w, DesktopStepMs));
        std::unique_ptr<StationStandin> station;
        if (way == Way::StreamButton) {
            station = m.openStation("127.0.0.2", 0);
            QVERIFY(station);
            QTRY_VERIFY_WITH_TIMEOUT(w->m_selectedIndex >= 0, DesktopStepMs);
            QVERIFY(addChannelRow(m));
        }
        QPointer<QWidget> shown;
        InsideWait inside([&] { return (shown = shownForm(form)); }, [&] {
            // Whatever fails here, the form goes: the test waits on nothing else.
            auto closeForm = qScopeGuard([&shown] {
                if (shown && shown->isVisible())
                    shown->close();
            });
            steps(shown);
        });
        if (way == Way::StreamButton) {
            auto *button = qobject_cast<QToolButton *>(
                m.ui().channelsDetailsTable->cellWidget(0, ServerDialog::StreamColumn));
            QVERIFY(button);
            DESKTOP_VERIFY(click(button));
        } else {
            QVERIFY(ChooseMenuEntry(way == Way::OrviMenu ? m.ui().orviMenu : m.ui().toolsMenu, entry));
        }
        QTRY_VERIFY_WITH_TIMEOUT(inside.started(), DesktopStepMs);
        QTRY_VERIFY_WITH_TIMEOUT(inside.finished(), DesktopStepMs);
        QTRY_VERIFY_WITH_TIMEOUT(!shown || !shown->isVisible(), DesktopStepMs);
    }

    // Every frameless form with a selector, opened as the user opens it.
    static void forms()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("selector");
        QTest::newRow("Discoverability Settings") << Way::OrviMenu << "Discoverability Settings"
                                                  << "DiscoverSettingDialog" << "qProtocolCB";
        QTest::newRow("Admin Details") << Way::ToolsMenu << "Admin Panel" << "AdminDetailsSettingDialog"
                                       << "ServercomboBox";
        QTest::newRow("Station Email Alert") << Way::ToolsMenu << "Station Email Panel"
                                             << "StationEmailDetailsSettingDialog" << "qAlertChoiceCB";
        QTest::newRow("Streaming Panel") << Way::StreamButton << QString() << "StreamSettingDialog"
                                         << "coedccomboBox";
    }

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
    }

    // The form is mapped at the place it keeps: a form that showed at one place
    // and moved to another a moment later takes a click aimed at it as it appears
    // on whatever moved under the pointer.
    void formIsMappedWhereItStays_data() { forms(); }
    void formIsMappedWhereItStays()
    {
        QFETCH(Way, way);
        QFETCH(QString, entry);
        QFETCH(QString, form);
        MappedPlaces mapped;
        QPoint first, kept;
        openForm(way, entry, form, [&](QWidget *shown) {
            DESKTOP_VERIFY(ShownAsPlaced(*m_x, shown));
            kept = shown->geometry().topLeft();
            QTRY_VERIFY_WITH_TIMEOUT(mapped.at.contains(shown->winId()), DesktopStepMs);
            first = mapped.at.value(shown->winId());
        });
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(first == kept, qPrintable(QStringLiteral("mapped at (%1, %2), then moved to (%3, %4)")
                                               .arg(first.x()).arg(first.y()).arg(kept.x()).arg(kept.y())));
    }

    // The form's selector clicked: the list opens at its selector (over it or
    // right under it), wherever the window manager would have put the form.
    void listOpensAtItsSelector_data() { forms(); }
    void listOpensAtItsSelector()
    {
        QFETCH(Way, way);
        QFETCH(QString, entry);
        QFETCH(QString, form);
        QFETCH(QString, selector);
        QRect box, list;
        openForm(way, entry, form, [&](QWidget *shown) {
            auto *combo = shown->findChild<QComboBox *>(selector);
            QVERIFY(combo);
            QVERIFY(HasKeyboard(*m_x, shown));
            QWidget *popup = combo->view()->window();
            PlaceAtShow opened(popup);
            DESKTOP_VERIFY(click(combo));
            box = onScreen(combo);
            QTRY_VERIFY_WITH_TIMEOUT(opened.place.isValid(), DesktopStepMs);
            list = opened.place;
            combo->hidePopup();
            QTRY_VERIFY_WITH_TIMEOUT(!popup->isVisible(), DesktopStepMs);
        });
        if (QTest::currentTestFailed())
            return;
        const QString seen = QStringLiteral("list at (%1, %2) %3 x %4, its selector at (%5, %6) %7 x %8")
                                 .arg(list.x()).arg(list.y()).arg(list.width()).arg(list.height())
                                 .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        QVERIFY2(qAbs(list.left() - box.left()) <= 4, qPrintable(seen));
        QVERIFY2(list.top() <= box.bottom() + 4 && list.bottom() >= box.top() - 4, qPrintable(seen));
    }

    // A message of the Streaming Panel, shown while the panel is open: the port
    // refused as the user leaves the field, the stream name left empty as the
    // user leaves the panel by Escape or by "OK". The message and the panel both
    // stand above the main window, and the panel takes the focus back after it.
    void panelMessageKeepsThePanelInFront_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("leave");   // how the user leaves the field or the panel
        QTest::addColumn<QString>("text");
        QTest::newRow("port refused") << "portlineEdit" << "80a" << "Tab" << "Please enter a valid Port Number";
        QTest::newRow("port above 65535") << "portlineEdit" << "70000" << "Tab" << "Please enter a valid Port Number";
        // Refused as the panel is left: the message takes the focus from the
        // field, whose own check then says nothing more.
        QTest::newRow("port above 65535, OK") << "portlineEdit" << "70000" << "OK"
                                              << "Please enter a valid Port Number";
        QTest::newRow("negative port, Escape") << "portlineEdit" << "-5" << "Escape"
                                               << "Please enter a valid Port Number";
        QTest::newRow("stream name empty, Escape") << "StreamNameEdit" << "" << "Escape" << "Please specify stream name";
        QTest::newRow("stream name empty, OK") << "StreamNameEdit" << "" << "OK" << "Please specify stream name";
    }
    void panelMessageKeepsThePanelInFront()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, leave);
        QFETCH(QString, text);
        ManagerWindow m;
        ServerDialog *w = m.window();
        QVERIFY(QTest::qWaitForWindowExposed(w, DesktopStepMs));
        auto station = m.openStation("127.0.0.2", 0);
        QVERIFY(station);
        QTRY_VERIFY_WITH_TIMEOUT(w->m_selectedIndex >= 0, DesktopStepMs);
        QVERIFY(addChannelRow(m));

        QPointer<QWidget> panel;
        InsideWait steps([&] { return (panel = shownForm("StreamSettingDialog")); }, [&] {
            auto closePanel = qScopeGuard([&panel] {
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (qobject_cast<QMessageBox *>(top) && top->isVisible())
                        top->close();
                if (!panel || !panel->isVisible())
                    return;
                // A panel without a stream name, or with a number that is no port,
                // would ask again.
                if (auto *name = panel->findChild<QLineEdit *>(QStringLiteral("StreamNameEdit")))
                    name->setText(QStringLiteral("stream"));
                if (auto *port = panel->findChild<QLineEdit *>(QStringLiteral("portlineEdit")))
                    port->setText(QStringLiteral("8000"));
                panel->close();
            });
            QVERIFY(HasKeyboard(*m_x, panel));
            auto *edit = panel->findChild<QLineEdit *>(field);
            QVERIFY(edit);
            DESKTOP_VERIFY(click(edit));
            QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), DesktopStepMs);
            edit->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                QTest::keyClicks(edit, typed);
            // The message runs its own loop: what the user does meanwhile runs from there.
            QPointer<QMessageBox> message;
            InsideWait shown([&] { return (message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())); },
                             [&] {
                                 // Whatever fails here, the message goes: the panel's steps wait below it.
                                 auto closeMessage = qScopeGuard([&message] {
                                     if (message && message->isVisible())
                                         message->close();
                                 });
                                 QCOMPARE(message->text(), text);
                                 QVERIFY(HasKeyboard(*m_x, message));
                                 QTRY_VERIFY_WITH_TIMEOUT(m_x->above(message, panel), DesktopStepMs);
                                 QVERIFY2(m_x->above(panel, w), "the Streaming Panel fell behind the main window");
                                 QPushButton *ok = message->findChild<QPushButton *>();
                                 QVERIFY(ok);
                                 DESKTOP_VERIFY(click(ok));
                                 QTRY_VERIFY_WITH_TIMEOUT(!message || !message->isVisible(), DesktopStepMs);
                             });
            if (leave == "OK") {
                auto *ok = panel->findChild<QToolButton *>(QStringLiteral("qOkStreamingButton"));
                QVERIFY(ok);
                DESKTOP_VERIFY(click(ok));
            } else {
                QVERIFY(m_keys->tap(leave == "Tab" ? kTab : kEscape));
            }
            QTRY_VERIFY_WITH_TIMEOUT(shown.started(), DesktopStepMs);
            QTRY_VERIFY_WITH_TIMEOUT(shown.finished(), DesktopStepMs);
            QVERIFY(panel && panel->isVisible());
            QVERIFY(HasKeyboard(*m_x, panel));
            QVERIFY(m_x->above(panel, w));
        });
        auto *button = qobject_cast<QToolButton *>(m.ui().channelsDetailsTable->cellWidget(0, ServerDialog::StreamColumn));
        QVERIFY(button);
        DESKTOP_VERIFY(click(button));
        QTRY_VERIFY_WITH_TIMEOUT(steps.started(), DesktopStepMs);
        QTRY_VERIFY_WITH_TIMEOUT(steps.finished(), DesktopStepMs);
        QTRY_VERIFY_WITH_TIMEOUT(!panel || !panel->isVisible(), DesktopStepMs);
    }

    // A port of letters stands for the default port: the Streaming Panel left by
    // Escape from its port field stores 8000 and closes, and the field, which
    // loses the keyboard only as the panel goes, says nothing of it afterwards.
    void panelLeftWithLettersInItsPort()
    {
        ManagerWindow m;
        ServerDialog *w = m.window();
        QVERIFY(QTest::qWaitForWindowExposed(w, DesktopStepMs));
        auto station = m.openStation("127.0.0.2", 0);
        QVERIFY(station);
        QTRY_VERIFY_WITH_TIMEOUT(w->m_selectedIndex >= 0, DesktopStepMs);
        QVERIFY(addChannelRow(m));

        QString told;
        InsideWait message([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr; },
                           [&told] {
                               auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                               told = box->text();
                               box->close();
                           });
        QPointer<QWidget> panel;
        InsideWait steps([&] { return (panel = shownForm("StreamSettingDialog")); }, [&] {
            auto *edit = panel->findChild<QLineEdit *>(QStringLiteral("portlineEdit"));
            QVERIFY(edit);
            DESKTOP_VERIFY(click(edit));
            QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), DesktopStepMs);
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("80a"));
            QVERIFY(m_keys->tap(kEscape));
            QTRY_VERIFY_WITH_TIMEOUT(!panel || !panel->isVisible(), DesktopStepMs);
        });
        auto *button = qobject_cast<QToolButton *>(m.ui().channelsDetailsTable->cellWidget(0, ServerDialog::StreamColumn));
        QVERIFY(button);
        DESKTOP_VERIFY(click(button));
        QTRY_VERIFY_WITH_TIMEOUT(steps.started(), DesktopStepMs);
        QTRY_VERIFY_WITH_TIMEOUT(steps.finished(), DesktopStepMs);
        // The main window active again: the field has lost the keyboard by now.
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == w || message.started(), DesktopStepMs);
        QVERIFY2(!message.started(), qPrintable("told after the panel closed: " + told));
        QCOMPARE(Channels().rowStreams.value(0).streamPort, 8000);
    }

    // "Config" starts the console; while the console still shows a message of its
    // start-up (its engine refuses its first requests), the user works in the
    // manager, which buries the message, and presses "Config" again: the
    // message comes to the front with the focus.
    void configBringsTheConsolesStartUpMessageForward()
    {
        ManagerWindow m;
        ServerDialog *w = m.window();
        QVERIFY(QTest::qWaitForWindowExposed(w, DesktopStepMs));
        // The console's sockets (in its user's runtime folder) and ports are this
        // test's own.
        const QByteArray userRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m.env().root()));
        for (const char *port : {"ORVI_PEER_PORT", "ORVI_INSTANCE_STATUS_PORT"})
            qputenv(port, QByteArray::number(TestEnv::freePort()));
        qputenv("ORVI_RESTORE_BASE_PORT", QByteArray::number(TestEnv::freePortBlock(17)));
        Config::setOverride(QStringLiteral("Manager/ConsoleProgram"), QStringLiteral(ORVI_CONSOLE_PROGRAM));
        qint64 pid = 0;
        auto endConsole = qScopeGuard([&] {
            if (pid)
                w->KillConsoleProcess(pid);
            Config::clearOverrides();
            for (const char *name : {"ORVI_PEER_PORT", "ORVI_INSTANCE_STATUS_PORT", "ORVI_RESTORE_BASE_PORT"})
                qunsetenv(name);
            if (userRuntime.isEmpty())
                qunsetenv("XDG_RUNTIME_DIR");
            else
                qputenv("XDG_RUNTIME_DIR", userRuntime);
        });
        auto station = m.openStation("127.0.0.2", 1);
        QVERIFY(station);
        QTRY_COMPARE_WITH_TIMEOUT(m.ui().channelsDetailsTable->rowCount(), 1, DesktopStepMs);
        QPushButton *config = w->m_instanceRows[0].config;
        QTRY_VERIFY_WITH_TIMEOUT(m.ui().channelsDetailsTable->item(0, 0)
                                     && m.ui().channelsDetailsTable->item(0, 0)->text() == QLatin1String("1"),
                                 DesktopStepMs);

        ActivationRequests requests;
        QVERIFY(requests.ok());
        DESKTOP_VERIFY(click(config));
        QTRY_VERIFY_WITH_TIMEOUT(Stations().serverList.at(w->m_selectedIndex).consoleSlots[1].startsWith("JUX$"),
                                 DesktopStepMs);
        pid = Stations().serverList.at(w->m_selectedIndex).consoleSlots[1].mid(4).toLongLong();
        // The console's first window is a message of its start-up. It comes to the
        // front with the focus once it is mapped, which a busy console asks for a
        // while after the window manager has taken the window in (and given it
        // the focus of a new window): only when the window manager is through
        // with that request does a click elsewhere stay where the user made it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_x->windowsOf(pid).isEmpty(), DesktopStepMs);
        const WId message = m_x->windowsOf(pid).constFirst();
        QTRY_VERIFY2_WITH_TIMEOUT(requests.seen(message), "the console never asked to activate its start-up message",
                                  DesktopStepMs);
        QVERIFY(WindowManagerSettled(*m_x));
        QTRY_COMPARE_WITH_TIMEOUT(m_x->active(), message, DesktopStepMs);

        // Back to the manager, which stands above the message now.
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, w, QPoint(w->width() / 2, w->height() - 30)));
        QVERIFY2(HasKeyboard(*m_x, w),
                 qPrintable(QStringLiteral("active: %1 (the manager %2, the console's message %3); the manager takes "
                                           "itself for the active window: %4")
                                .arg(m_x->active()).arg(w->winId()).arg(message).arg(w->isActiveWindow())));
        QTRY_VERIFY_WITH_TIMEOUT(m_x->above(w->winId(), message), DesktopStepMs);
        QCOMPARE(m_x->windowsOf(pid), QList<WId>{message});

        DESKTOP_VERIFY(click(config));
        QTRY_VERIFY2_WITH_TIMEOUT(m_x->above(message, w->winId()), "the console's message stayed behind the manager",
                                  DesktopStepMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_x->active(), message, DesktopStepMs);
        // Brought forward, not started again.
        QCOMPARE(Stations().serverList.at(w->m_selectedIndex).consoleSlots[1], "JUX$" + QString::number(pid));
    }
};

DESKTOP_TEST_MAIN(TstManagerFormsOnDesktop)

#include "tst_manager_forms_on_desktop.moc"
