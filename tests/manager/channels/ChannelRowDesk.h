#pragma once
// What the tests of the channel rows share: a desk of the manager's main window
// against a stand-in station and its stand-in processing program, the notices
// it showed cut, and the frames and files they write by hand.

#include "ChannelArea.h"
#include "ChannelConfigFile.h"
#include "ChannelRowWidgets.h"
#include "Config.h"
#include "ManagerWindow.h"
#include "ScriptedDialogs.h"
#include "ShownText.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationMessage.h"
#include "StreamSettingsForm.h"
#include "TextFit.h"
#include "Timings.h"
#include "TypedText.h"
#include "WaitCursorWatch.h"
#include "VUMeter.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QHostInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>
#include <limits>


Q_DECLARE_METATYPE(ProcessingStandin::Answer)
Q_DECLARE_METATYPE(StationStandin::AckAnswer)

namespace {


// What the notices of the channel table showed cut, in every test of the rows:
// each notice's text is read against the room its label and its window give it.
QStringList g_noticeCuts;

struct Desk {
    // The rows never open the tuning screen (its link goes to a stand-in opener):
    // building it whole for every row took half the test's time, which a busy
    // machine stretched past the test's bound.
    ManagerWindow manager{ManagerWindow::Start{{}, {}, ManagerWindow::TuningScreen::MadeOnly}};
    std::unique_ptr<StationStandin> station;
    ScriptedDialogs dialogs;
    QString rate = QStringLiteral("48000");   // chosen in the sample-rate question; empty: closed
    bool yes = true;                           // answer to the stop question
    QString leave;                             // else left by "No", "Escape" or a "close request"; empty: not shown
    QHash<QString, QSize> notices;             // the size of each notice shown, by its text

    Desk()
    {
        ResetChannelArea();
        station = manager.openStation("127.0.0.2", 0);
        QVERIFY(station);
        QTRY_VERIFY(manager.window()->m_selectedIndex >= 0);
        manager.window()->m_pInstanceTableTimer->stop();
        dialogs.onExec([this](QDialog *d) {
            if (auto *notice = qobject_cast<ChannelNotice *>(d)) {
                notice->show();
                g_noticeCuts += LookAt(notice);
                notices[ShownText(notice->Label())] = notice->size();
                notice->hide();
            }
            if (d->windowTitle() == QLatin1String("Select Sample Rate")) {
                if (rate.isEmpty())
                    return;
                auto *list = d->findChild<QListWidget *>();
                list->setCurrentItem(list->findItems(rate, Qt::MatchExactly).value(0));
                d->show();
                QTest::mouseClick(d->findChild<QToolButton *>(), Qt::LeftButton);
            } else if (yes) {
                for (QToolButton *b : d->findChildren<QToolButton *>())
                    if (b->text() == QLatin1String("Yes")) {
                        d->show();
                        QTest::mouseClick(b, Qt::LeftButton);
                    }
            } else if (!leave.isEmpty()) {
                d->show();
                QVERIFY(QTest::qWaitForWindowExposed(d));
                if (leave == QLatin1String("Escape")) {
                    QTest::keyClick(d, Qt::Key_Escape);
                } else if (leave == QLatin1String("close request")) {
                    QCloseEvent close;
                    QSpontaneKeyEvent::setSpontaneous(&close);
                    QApplication::sendEvent(d->windowHandle(), &close);
                } else {
                    for (QToolButton *b : d->findChildren<QToolButton *>())
                        if (b->text() == leave)
                            QTest::mouseClick(b, Qt::LeftButton);
                }
                QVERIFY(!d->isVisible());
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
    QToolButton *play(int row) const { return cell<QToolButton>(row, ServerDialog::PlayColumn); }
    QLineEdit *name(int row) const { return cell<QLineEdit>(row, ServerDialog::NameColumn); }
    ServerInfo &record() const { return Stations().serverList[w()->m_selectedIndex]; }
    ProcessingStandin *processing() const { return station->processing(); }

    // A row added as the channel area adds it, named as the user types it.
    int addRow(const QString &typed)
    {
        const int before = table()->rowCount();
        w()->AddNewRowInChannelsTable();
        if (table()->rowCount() != before + 1)
            return -1;
        QTest::keyClicks(name(before), typed);
        return before;
    }
    QList<StationStandin::LogEntry> messages(int type) const
    {
        QList<StationStandin::LogEntry> out;
        for (const auto &e : station->log())
            if (e.type == type)
                out << e;
        return out;
    }
    QList<ProcessingStandin::LogEntry> requests(int code) const
    {
        QList<ProcessingStandin::LogEntry> out;
        for (const auto &e : processing()->log())
            if (e.code == code)
                out << e;
        return out;
    }
    quint64 idOf(int row) const { return name(row)->property("ChannelID").toULongLong(); }
    // The row played and stopped again, the stop question answered as `yes` says;
    // false, with the test failed, when its button does not offer to play it again.
    bool playAndStop(int row)
    {
        QTest::mouseClick(play(row), Qt::LeftButton);
        QTest::mouseClick(play(row), Qt::LeftButton);
        [&] { QCOMPARE(play(row)->text(), QString("4")); }();
        return !QTest::currentTestFailed();
    }
};

[[maybe_unused]] void writeProfiles(const QList<QByteArray> &names)
{
    QFile f(CustomProfilesPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray bytes(4, '\0');
    qToLittleEndian<qint32>(names.size(), bytes.data());
    for (const QByteArray &n : names) {
        QByteArray r(4148, '\0');
        r.replace(4096, n.size(), n);
        bytes += r;
    }
    f.write(bytes);
}

[[maybe_unused]] QByteArray station16(const QByteArray &id)
{
    return id + QByteArray(16 - id.size(), '\0');
}

[[maybe_unused]] QByteArray le64(quint64 v)
{
    QByteArray b(8, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The IPv4 address this machine's resolver gives for a name. A system without a
// hosts file may not know even "localhost"; the start then sends the name as
// typed.
[[maybe_unused]] QString resolvedOrAsTyped(const QString &name)
{
    for (const QHostAddress &a : QHostInfo::fromName(name).addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return name;
}

// A processing program's acknowledgement by hand: kind byte, 25 bytes not
// examined, value 9 (which would announce a reply), then `code`.
[[maybe_unused]] QByteArray processingAck(char kind, quint16 code)
{
    QByteArray ack = QByteArray(1, kind) + QByteArray(25, '\x55') + QByteArray::fromHex("00000009");
    ack.append(char(code >> 8)).append(char(code & 0xff));
    return ack;
}

// Each test begins with short waits and the stream hosts its checks name, and
// ends with no notice shown cut.
void InitChannelRowTest()
{
    ShortChannelWaits();
    Config::setOverride(QStringLiteral("Streaming/FormHost"), QStringLiteral("10.1.2.4"));
    Config::setOverride(QStringLiteral("Streaming/NewChannelHost"), QStringLiteral("10.1.2.3"));
    Config::setOverride(QStringLiteral("Streaming/ServerAddress"), QStringLiteral("192.0.2.10"));
}

void CleanUpChannelRowTest()
{
    SetTuningScreenOpener(nullptr);
    ResetChannelArea();
    const QStringList cuts = g_noticeCuts;
    g_noticeCuts.clear();
    QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join('\n')));
}

}
