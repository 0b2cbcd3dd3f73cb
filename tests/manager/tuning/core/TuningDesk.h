#pragma once
// A desk for the tuning screen's tests: the manager's main window against a
// stand-in station with its stand-in processing program, a channel row "News"
// and the tuning screen opened from it; profile files written and read by hand.

#include "ChannelArea.h"
#include "ManagerWindow.h"
#include "MyDialog.h"
#include "ProcessingParameters.h"
#include "ProfileFile.h"
#include "ProfileScreens.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "ThumbLabel.h"
#include "Timings.h"
#include "TuningScreenUi.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <functional>
#include <string>

namespace {

[[maybe_unused]] TuningScreenUi &ui = g_TuningScreenUi;

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A record by hand: parameter `id` holds `value` (little-endian float), the rest 0,
// except that a "Custom-10-" profile carries its band count, 10, as every profile
// the screen saves does.
QByteArray record(const QByteArray &name, int id = 0, float value = 0)
{
    QByteArray r(4148, '\0');
    const auto put = [&r](int at, float v) {
        char bytes[4];
        qToLittleEndian<float>(v, bytes);
        r.replace(4 * at, 4, bytes, 4);
    };
    if (name.startsWith("Custom-10-"))
        put(90, 10);
    put(id, value);
    r.replace(4096, name.size(), name);
    return r;
}

QByteArray fileOf(const QList<QByteArray> &records)
{
    QByteArray f = le32(quint32(records.size()));
    for (const QByteArray &r : records)
        f += r;
    return f;
}

[[maybe_unused]] QByteArray readFile(const QString &path)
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
    ManagerWindow manager;
    std::unique_ptr<StationStandin> station;
    ScriptedDialogs dialogs;
    // Whether the modification question is answered by its "Yes" or refused by
    // closing it.
    bool confirm = true;
    QString rate = QStringLiteral("48000");   // chosen for the next channel started
    QString name = QStringLiteral("News");    // of the next channel row

    Desk()
    {
        ResetChannelArea();
        // The profile pages of an earlier screen were wired to that screen.
        Screens() = ProfileScreens();
        station = manager.openStation("127.0.0.2", 0);
        QVERIFY(station);
        QTRY_VERIFY(manager.window()->m_selectedIndex >= 0);
        manager.window()->m_pInstanceTableTimer->stop();
        dialogs.onExec([this](QDialog *d) {
            if (d->windowTitle() == QLatin1String("Select Sample Rate")) {
                auto *list = d->findChild<QListWidget *>();
                list->setCurrentItem(list->findItems(rate, Qt::MatchExactly).value(0));
                d->show();
                QTest::mouseClick(d->findChild<QToolButton *>(), Qt::LeftButton);
            } else if (d == ui.form.updateProfileScreen) {
                d->show();
                if (confirm)
                    QTest::mouseClick(ui.form.yesBtn1, Qt::LeftButton);
                else
                    d->close();
            }
        });
    }
    ServerDialog *w() const { return manager.window(); }
    QTableWidget *table() const { return manager.ui().channelsDetailsTable; }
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

    // A running channel `name` at `rate` whose new row shows custom profile
    // `profile`, and the tuning screen opened for it by its "Fine Tune" button
    // (shown, not yet drawn: see waitUntilShown).
    void openScreen(int profile, const std::function<void()> &beforeOpening = {})
    {
        const int row = table()->rowCount();
        w()->AddNewRowInChannelsTable();
        QCOMPARE(table()->rowCount(), row + 1);
        QTest::keyClicks(cell<QLineEdit>(row, ServerDialog::NameColumn), name);
        QTest::mouseClick(cell<QToolButton>(row, ServerDialog::PlayColumn), Qt::LeftButton);
        QTRY_VERIFY(cell<QLineEdit>(row, ServerDialog::NameColumn)->property("ChannelID").toULongLong() != 0);
        cell<QComboBox>(row, ServerDialog::ProfileColumn)->setCurrentIndex(profile);
        processing()->clearLog();
        if (beforeOpening)
            beforeOpening();
        QTest::mouseClick(cell<QToolButton>(row, ServerDialog::FineTuneColumn), Qt::LeftButton);
        QVERIFY(g_pTuningScreen->isVisible());
    }

    // The opened screen drawn on the screen, for a test that points at it or reads
    // its pixels; the program itself goes on without waiting for that.
    void waitUntilShown() { QVERIFY(QTest::qWaitForWindowExposed(g_pTuningScreen)); }

    quint64 channelId() const { return quint64(Channels().TuningChannelID); }

    QList<QAction *> profileEntries() const
    {
        QList<QAction *> out;
        for (QAction *a : ui.menuProfiles->actions())
            if (!a->isSeparator() && a->text() != QLatin1String("Save Profile"))
                out << a;
        return out;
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

    void save(const char *name)
    {
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "SaveProfileDetails", Q_ARG(std::string, name)));
    }
};

}

Q_DECLARE_METATYPE(std::string)

// The waits a desk's exchanges use, short.
inline void InitTuningDeskTimings()
{
    ShortChannelWaits();
    qRegisterMetaType<std::string>("std::string");
}
