#include <QtTest>

#include "LoginTestKit.h"
#include "Config.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "VersionInfo.h"
#include "WebStandin.h"
#include "WindowWiring.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QToolButton>

// Every enabled entry of the console's menus and every button of its main window,
// used the way the operator uses them: the menu opened from its menu bar, its
// button or the tray and the entry clicked in the open menu; the button clicked.
// The rows are read from the running window, so whatever a later feature adds to
// the menus or the window joins the walk by itself. Each row runs on a fresh
// window in the screen it was found on. Nothing may crash, and a modal that the
// dialog seam does not answer fails the row.
class TstWindowWalk : public QObject
{
    Q_OBJECT
    TestEnv env;
    LoginBench bench;
    WebStandin web;
    MainScreen *w = nullptr;

    static QString buttonName(QAbstractButton *b)
    {
        if (!b->objectName().isEmpty())
            return b->objectName();
        return QString::fromLatin1(b->metaObject()->className()) + " \"" + b->text() + '"';
    }

    // The buttons the operator can click: shown and enabled, in a stable order.
    QList<QAbstractButton *> buttons() const
    {
        QList<QAbstractButton *> out;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->isEnabled())
                out << b;
        return out;
    }

    static QMenu *buttonMenu(QAbstractButton *b)
    {
        if (auto *tool = qobject_cast<QToolButton *>(b))
            return tool->menu();
        if (auto *push = qobject_cast<QPushButton *>(b))
            return push->menu();
        return nullptr;
    }

    // Where a click opens the button's menu: on its arrow when the button has one.
    static QPoint menuOpener(QAbstractButton *b)
    {
        auto *tool = qobject_cast<QToolButton *>(b);
        if (!tool || tool->popupMode() != QToolButton::MenuButtonPopup)
            return b->rect().center();
        QStyleOptionToolButton option;
        option.initFrom(tool);
        option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        option.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
        return tool->style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, tool).center();
    }

    static QAction *entry(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->text() == text)
                return a;
        return nullptr;
    }

    // Paths to every enabled entry below `menu`, each ending with the entry's text.
    static void entries(QMenu *menu, const QStringList &path, QList<QStringList> *out)
    {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || !a->isEnabled() || !a->isVisible())
                continue;
            if (a->menu())
                entries(a->menu(), path + QStringList{a->text()}, out);
            else
                *out << path + QStringList{a->text()};
        }
    }

    // Builds the window and brings it to `screen`: "login", "signed in" or "local sign-in".
    bool open(const QString &screen)
    {
        w = bench.build();
        MainScreen::EndProcess = [](int) {};
        ShowMainWindow(w);
        if (!QTest::qWaitForWindowExposed(w))
            return false;
        if (screen == "login")
            return true;
        LoginBench::logIn("walker", "secret", screen == "local sign-in" ? "Local Login" : "Demo Server");
        MainScreen *window = w;
        return WaitForStep([window] {
            return LoginState == 1 && LoginBench::setUpFinished(window)
                   && g_MainForm.startUpStackedWidget->currentIndex() == 2;
        });
    }

    void close()
    {
        LoginBench::reset();
        w = nullptr;
        // Whatever the row left open (an about box, a form) goes with it.
        for (QWidget *top : QApplication::topLevelWidgets())
            top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Clicks the entry at `path` in the open `menu`, opening the submenus on the way.
    static bool clickIn(QMenu *menu, QStringList path)
    {
        while (menu && !path.isEmpty()) {
            if (!WaitForStep([menu] { return menu->isVisible(); }))
                return false;
            QAction *a = entry(menu, path.takeFirst());
            if (!a || menu->actionGeometry(a).isEmpty())
                return false;
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
            menu = a->menu();
        }
        return path.isEmpty();
    }

    // Uses one row's entry or button; false when it cannot be reached.
    bool use(const QStringList &path)
    {
        const QString origin = path.value(0);
        if (origin == "bar") {
            QMenuBar *bar = w->menuHelpBar;
            QAction *top = nullptr;
            for (QAction *a : bar->actions())
                if (a->text() == path.value(1))
                    top = a;
            if (!top || bar->actionGeometry(top).isEmpty())
                return false;
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
            return clickIn(top->menu(), path.mid(2));
        }
        if (origin == "tray") {
            QMenu *menu = w->m_pTrayIcon->contextMenu();
            menu->popup(w->geometry().center());
            return clickIn(menu, path.mid(1));
        }
        const QList<QAbstractButton *> all = buttons();
        QAbstractButton *button = nullptr;
        for (QAbstractButton *b : all)
            if (buttonName(b) == path.value(1))
                button = b;
        if (!button)
            return false;
        if (origin == "button menu") {
            // The button runs its menu in a loop of its own: the entry is clicked from within it.
            bool clicked = false;
            QMenu *menu = buttonMenu(button);
            QTimer::singleShot(0, menu, [menu, path, &clicked] { clicked = clickIn(menu, path.mid(2)); });
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, menuOpener(button));
            return clicked;
        }
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(bench.start());
        QVERIFY(web.start());
        web.serve("/ORVIUpgrade/version.ver", VersionInfo::installed().toLatin1());
        Config::setOverride("Web/UpdateHost", web.baseUrl());
        Config::setOverride("Web/ServiceHost", web.baseUrl());
    }
    void cleanup()
    {
        close();
    }

    void walk_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("path");
        // WALK_SCREEN names one screen, so that the screens' walks can run side by side.
        const QString only = qEnvironmentVariable("WALK_SCREEN");
        for (const QString screen : {"login", "signed in", "local sign-in"}) {
            if (!only.isEmpty() && screen != only)
                continue;
            QVERIFY2(open(screen), qPrintable(screen));
            QList<QStringList> rows;
            for (QAction *top : w->menuHelpBar->actions())
                if (top->menu() && top->isEnabled())
                    entries(top->menu(), {"bar", top->text()}, &rows);
            if (QMenu *tray = w->m_pTrayIcon->contextMenu())
                entries(tray, {"tray"}, &rows);
            for (QAbstractButton *b : buttons()) {
                if (QMenu *menu = buttonMenu(b))
                    entries(menu, {"button menu", buttonName(b)}, &rows);
                else
                    rows << QStringList{"button", buttonName(b)};
            }
            for (const QStringList &row : rows)
                QTest::newRow(qPrintable(screen + ": " + row.join(" > "))) << screen << row;
            close();
        }
    }
    void walk()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, path);
        QVERIFY(open(screen));
        ScriptedDialogs dialogs;
        // A modal that blocks here escaped the dialog seam: note it and close it,
        // so the walk goes on.
        QStringList leaked;
        QTimer watch;
        connect(&watch, &QTimer::timeout, [&leaked] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                leaked << QString::fromLatin1(modal->metaObject()->className()) + ' ' + modal->objectName();
                modal->close();
            }
        });
        watch.start(50);
        const bool reached = use(path);
        watch.stop();
        QVERIFY2(reached, "not reachable the way the operator reaches it");
        QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(", ")));
        // Objects the entry let go of are deleted now, while the window still runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(1);
        QVERIFY(!QApplication::activePopupWidget());
    }

    // Through start-up and both kinds of sign-in every row that names a slot reaches it.
    void everyRowConnects()
    {
        WindowWiring::ClearRecord();
        for (const QString screen : {"signed in", "local sign-in"}) {
            QVERIFY2(open(screen), qPrintable(screen));
            close();
        }
        QVERIFY2(WindowWiring::Faults().isEmpty(), qPrintable(WindowWiring::Faults().join(", ")));
    }

    // Sign in, log out from the &ORVI menu, and again: the login page each time.
    void logOutFromTheMenuTwice()
    {
        QVERIFY(open("signed in"));
        ScriptedDialogs dialogs;
        for (int round = 0; round < 2; ++round) {
            if (round > 0) {
                LoginBench::logIn("walker", "secret");
                QTRY_VERIFY(LoginState == 1 && LoginBench::setUpFinished(w) && bench.page() == 2);
            }
            QVERIFY(use({"bar", "&ORVI", "LogOut"}));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(bench.page(), 0);
            QCOMPARE(LoginState.load(), 0);
            QStringList titles;
            for (QAction *a : w->menuHelpBar->actions())
                titles << a->text();
            QCOMPARE(titles, QStringList({"&ORVI", "&Tools", "&Help"}));
        }
        QCOMPARE(dialogs.count(), 0);
    }
};

QTEST_MAIN(TstWindowWalk)
#include "tst_window_walk.moc"
