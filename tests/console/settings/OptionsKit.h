#pragma once
#include "../login/LoginTestKit.h"

#include "ContactRowWidgets.h"
#include "LocalFiles.h"
#include "ScriptedDialogs.h"
#include "SettingsDialog.h"
#include "TestEnv.h"

#include <QAbstractItemView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <functional>
#include <memory>

// Picks Tools > Options from the open menu; `operate` runs on the shown dialog
// while it is modal. The other dialogs it opens get the default answers.
inline void OpenOptions(MainScreen *w, ScriptedDialogs &dialogs, const std::function<void(CSettingsDialog &)> &operate)
{
    dialogs.onExec([operate](QDialog *dialog) {
        if (dialog->objectName() != QLatin1String("qSettingsDialog") || !CurrentSettingsDialog)
            return;
        dialog->show();
        if (operate)
            operate(*CurrentSettingsDialog);
    });
    QMenu *tools = nullptr;
    for (QAction *entry : w->menuHelpBar->actions())
        if (entry->text() == QLatin1String("&Tools"))
            tools = entry->menu();
    QVERIFY(tools);
    tools->popup(w->mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(tools->isVisible());
    for (QAction *a : tools->actions())
        if (a->text() == QLatin1String("Options")) {
            QTest::mouseClick(tools, Qt::LeftButton, {}, tools->actionGeometry(a).center());
            return;
        }
    QFAIL("Tools has no Options entry");
}

// The main window against its own stand-in engine playing the demo station, and
// the Options dialog opened the way the operator opens it: Tools > Options.
struct OptionsBench {
    std::unique_ptr<LoginBench> bench = std::make_unique<LoginBench>();
    ScriptedDialogs dialogs;
    MainScreen *w = nullptr;

    bool start()
    {
        if (!bench->start())
            return false;
        w = bench->build();
        return true;
    }
    ~OptionsBench() { LoginBench::reset(); }

    EngineStandin &engine() { return bench->engine; }

    bool logIn()
    {
        LoginBench::logIn("demo-user", "secret");
        return QTest::qWaitFor([this] { return LoginBench::setUpFinished(w) && LoginState == 1 && w->SettingsLoaded; },
                               StepWaitMs);
    }

    // Opens the Options dialog from the menu (OpenOptions below).
    void openOptions(const std::function<void(CSettingsDialog &)> &operate) { OpenOptions(w, dialogs, operate); }

    // The message boxes shown, in order (the Options dialog's own run left out).
    QStringList messages() const
    {
        QStringList texts;
        for (const DialogSeam::Request &r : dialogs.requests())
            if (r.kind == DialogSeam::Kind::Exec && r.title != QLatin1String("Options"))
                texts << r.text;
        return texts;
    }

    // The "16$" commands the engine received.
    QList<QByteArray> saves() const
    {
        QList<QByteArray> out;
        for (const QByteArray &c : bench->engine.commands())
            if (c.startsWith("16$"))
                out << c;
        return out;
    }

    // A contact row added to the window's phonebook by the contacts code, as a
    // contact of the login data is added.
    void addPhonebookRow(const QString &name, const QString &identity) const
    {
        friendsProfile contact;
        contact.Picture = QStringLiteral(":/ORVI/Images/Default.png");
        contact.Name = name;
        contact.Identity = identity;
        contact.Port = QStringLiteral("9141");
        QVERIFY(w->AddPhonebookRow(contact));
    }
};

// The operator's typing: select all, erase, type the new text.
inline void typeInto(QLineEdit *field, const QString &text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

inline void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// Shows page `row` by clicking its icon.
inline void choosePage(CSettingsDialog &d, int row)
{
    QListWidgetItem *item = d.listWidget->item(row);
    QTest::mouseClick(d.listWidget->viewport(), Qt::LeftButton, {}, d.listWidget->visualItemRect(item).center());
}

// Chooses the entry of that text from the open list, as the operator would.
inline void chooseEntry(QComboBox *box, const QString &text)
{
    const int target = box->findText(text);
    QVERIFY2(target >= 0, qPrintable(text));
    box->showPopup();
    QAbstractItemView *view = box->view();
    QTRY_VERIFY(view->isVisible());
    const QRect rect = view->visualRect(view->model()->index(target, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTRY_VERIFY(!view->isVisible());
}
