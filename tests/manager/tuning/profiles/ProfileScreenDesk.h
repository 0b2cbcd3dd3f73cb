#pragma once
// What the tests of the tuning screen's profile screens share: a desk of the
// manager's main window against a stand-in station and its stand-in processing
// program, a channel row and the tuning screen opened from it, the profile menu
// worked as the operator does, and the profile file written and read by hand.

#include "TuningCore.h"
#include "TuningState.h"
#include "AfterWaits.h"
#include "ChannelArea.h"
#include "EndRequests.h"
#include "ManagerStart.h"
#include "ManagerWindow.h"
#include "MyDialog.h"
#include "ProcessingParameters.h"
#include "ProgramEnd.h"
#include "ProfileBytes.h"
#include "ProfileFile.h"
#include "ProfileScreens.h"
#include "QuitSignals.h"

#include <QElapsedTimer>
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "ShownText.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "OrviThermo.h"
#include "ThumbLabel.h"
#include "ZIVCheckBox.h"
#include "Timings.h"
#include "TuningScreenUi.h"
#include "TypedText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>
#include <csignal>
#include <functional>

using namespace ProfileBytes;

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

// How the save question of a profile switch is answered.
enum Answer { OwnNameConfirmed, OwnNameRefused, NewName, FrameCancelled, No, QuestionEscaped };

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QByteArray &bytes)
{
    QFile f(CustomProfilesPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct Desk {
    std::unique_ptr<ManagerWindow> window;
    std::unique_ptr<StationStandin> station;
    ScriptedDialogs dialogs;
    // What a test does with a dialog the screen runs; null shows nothing.
    std::function<void(QDialog *)> onDialog;

    Desk()
    {
        ResetChannelArea();
        Screens() = ProfileScreens();
        window = std::make_unique<ManagerWindow>();
        station = window->openStation("127.0.0.2", 0);
        QVERIFY(station);
        QTRY_VERIFY(w()->m_selectedIndex >= 0);
        w()->m_pInstanceTableTimer->stop();
        dialogs.onExec([this](QDialog *d) {
            if (d->windowTitle() == QLatin1String("Select Sample Rate")) {
                auto *list = d->findChild<QListWidget *>();
                list->setCurrentItem(list->findItems("48000", Qt::MatchExactly).value(0));
                d->show();
                QTest::mouseClick(d->findChild<QToolButton *>(), Qt::LeftButton);
            } else if (onDialog) {
                d->show();
                onDialog(d);
            }
        });
    }
    ServerDialog *w() const { return window->window(); }
    QTableWidget *table() const { return window->ui().channelsDetailsTable; }
    template <typename W>
    W *cell(int row, int column) const
    {
        return qobject_cast<W *>(table()->cellWidget(row, column));
    }
    ServerInfo &record() const { return Stations().serverList[w()->m_selectedIndex]; }
    ProcessingStandin *processing() const { return station->processing(); }
    QList<ProcessingStandin::LogEntry> requests(int code) const
    {
        QList<ProcessingStandin::LogEntry> out;
        for (const auto &e : processing()->log())
            if (e.code == code)
                out << e;
        return out;
    }
    quint64 channelId() const { return quint64(Channels().TuningChannelID); }

    // A running channel "News" showing custom profile `profile`, and the tuning
    // screen opened for it by its "Fine Tune" button; a "Custom-10-" profile
    // shows the 10-band layout by the band count it carries.
    void openScreen(int profile, const QString &channel = QStringLiteral("News"))
    {
        w()->AddNewRowInChannelsTable();
        QTest::keyClicks(cell<QLineEdit>(0, ServerDialog::NameColumn), channel);
        QTest::mouseClick(cell<QToolButton>(0, ServerDialog::PlayColumn), Qt::LeftButton);
        QTRY_VERIFY(cell<QLineEdit>(0, ServerDialog::NameColumn)->property("ChannelID").toULongLong() != 0);
        cell<QComboBox>(0, ServerDialog::ProfileColumn)->setCurrentIndex(profile);
        processing()->clearLog();
        QTest::mouseClick(cell<QToolButton>(0, ServerDialog::FineTuneColumn), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(g_pTuningScreen));
    }

    // Opens the profile menu and clicks the entry, as the operator does.
    void choose(const QString &text)
    {
        QAction *entry = nullptr;
        for (QAction *a : ui.menuProfiles->actions())
            if (a->text() == text)
                entry = a;
        QVERIFY(entry);
        ui.menuProfiles->popup(g_pTuningScreen->mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(ui.menuProfiles));
        QTest::mouseClick(ui.menuProfiles, Qt::LeftButton, {}, ui.menuProfiles->actionGeometry(entry).center());
    }

    // Types `name` into the save frame and clicks its Save button.
    static void typeAndSave(const QString &name)
    {
        ui.form.saveProfileName->clear();
        QTest::keyClicks(ui.form.saveProfileName, name);
        QTest::mouseClick(ui.form.saveProfileTb, Qt::LeftButton);
    }

    // Clicks a box of the screen on its indicator through the window, as the
    // operator does.
    static void tick(QAbstractButton *box)
    {
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        const QPoint at = box->mapTo(g_pTuningScreen, r.center());
        QWindow *window = g_pTuningScreen->windowHandle();
        QTest::mouseMove(window, at);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
    }

    // Drags a thumb of the screen by `by` with the mouse, as the operator does.
    static void drag(ThumbLabel *thumb, QPoint by)
    {
        QWindow *window = g_pTuningScreen->windowHandle();
        const QPoint from = thumb->mapTo(g_pTuningScreen, thumb->rect().center());
        QTest::mouseMove(window, from);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        QTest::mouseMove(window, from + by);
        QTest::mouseRelease(window, Qt::LeftButton, {}, from + by);
    }
};

}
