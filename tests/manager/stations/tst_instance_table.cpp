// The open station's instance table, refreshed from what the station announces.

#include "CBufferStatistics.h"
#include "ManagerWindow.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationStandin.h"
#include "VUMeter.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QUdpSocket>

class TestInstanceTable : public QObject
{
    Q_OBJECT
private slots:
    void meterLevels_data();
    void meterLevels();
    void meterSchemes();
    void metersOnScreen();
    void standinFillsTable();
    void rowsFollowStatusTexts();
    void countChangeRebuildsRows();
    void controlsFollowStation();
    void deadStationLooksDead();
    void statisticsDialog();
    void stationTextShownPlain();
};

namespace {

// A status text with the fields the table reads.
QByteArray status(int n, const QByteArray &login, const QByteArray &onCall, int level1, int level2,
                  const QByteArray &indicators = "0,0", const QByteArray &statistics = "0;0;0;0;0;0;0;0;0;0;0;0",
                  const QByteArray &stl = "0", const QByteArray &name = "")
{
    const QByteArray shown = name.isEmpty() ? "Studio " + QByteArray::number(n) : name;
    return QByteArray::number(n) + ",,," + login + ",host" + QByteArray::number(n) + "," + shown + ",,,," + onCall
           + ",partner" + QByteArray::number(n) + ",," + QByteArray::number(level1) + "," + QByteArray::number(level2)
           + "," + indicators + "," + shown + "," + statistics + "," + stl;
}

// Announces like a station on 127.0.0.3: the texts by position, then the counts.
struct FakeStation {
    QUdpSocket socket;
    quint16 port;
    explicit FakeStation(quint16 discoveryPort) : port(discoveryPort) { socket.bind(QHostAddress("127.0.0.3"), 0); }
    void announce(const QList<QByteArray> &texts, int first, int third = 1, const QByteArray &id = "fake")
    {
        QList<QByteArray> fields = {id};
        for (int p = 0; p < 16; ++p)
            fields << (p < texts.size() && !texts.at(p).isEmpty() ? texts.at(p) : QByteArray("EmptyStatus"));
        fields << QByteArray::number(first) << "0" << QByteArray::number(third);
        socket.writeDatagram(fields.join('$'), QHostAddress::LocalHost, port);
    }
};

QTableWidget *table()
{
    return g_StartScreenUi.channelsDetailsTable;
}

QString text(int row, int column)
{
    QTableWidgetItem *item = table()->item(row, column);
    return item ? item->text() : QString();
}

void openFake(ManagerWindow &m, FakeStation &fake, const QList<QByteArray> &texts, int first)
{
    fake.announce(texts, first);
    QTRY_VERIFY(m.tileFor(QStringLiteral("127.0.0.3")));
    ManagerWindow::click(m.tileFor(QStringLiteral("127.0.0.3")));
    // A station heard for the first time brings its texts with its next datagram.
    fake.announce(texts, first);
}

// The shown part of every bar of `meters`, as on screen or as a plain progress
// bar of the same looks draws it over the meter's background.
QList<QImage> shownBars(const QList<VUMeter *> &meters, bool screen)
{
    QList<QImage> images;
    for (VUMeter *meter : meters) {
        for (int b = 1; b <= 6; ++b) {
            QProgressBar *bar = meter->Bar(b);
            const QRect shown = bar->visibleRegion().boundingRect();
            if (shown.isEmpty())
                continue;
            if (screen) {
                QWidget *w = bar->window();
                const QPoint at = bar->mapTo(w, shown.topLeft());
                images << w->screen()
                              ->grabWindow(w->winId(), at.x(), at.y(), shown.width(), shown.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
                continue;
            }
            // Under the meter's own style sheet, which its bars inherit.
            QWidget holder;
            holder.setStyleSheet(meter->styleSheet());
            QProgressBar plain(&holder);
            plain.setStyleSheet(bar->styleSheet());
            plain.setTextVisible(false);
            plain.setRange(bar->minimum(), bar->maximum());
            plain.setValue(bar->value());
            plain.setGeometry(bar->rect());
            QImage image(shown.size(), QImage::Format_RGB32);
            image.fill(QColor(247, 238, 225));
            QPainter painter(&image);
            painter.drawPixmap(0, 0, plain.grab(shown));
            painter.end();
            images << image;
        }
    }
    return images;
}

}

void TestInstanceTable::meterLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("bars");
    QTest::newRow("0") << 0 << QList<int>{0, 0, 0};
    QTest::newRow("63: green full") << 63 << QList<int>{63, 0, 0};
    QTest::newRow("64: one yellow step") << 64 << QList<int>{63, 1, 0};
    QTest::newRow("90") << 90 << QList<int>{63, 27, 0};
    QTest::newRow("91: yellow full, no red") << 91 << QList<int>{63, 28, 0};
    QTest::newRow("100: all") << 100 << QList<int>{63, 28, 9};
    QTest::newRow("101: red stays") << 101 << QList<int>{63, 28, 5};
    QTest::newRow("-1: green stays") << -1 << QList<int>{63, 0, 0};
}

// On a meter of the instance table as start-up builds it.
void TestInstanceTable::meterLevels()
{
    QFETCH(int, level);
    QFETCH(QList<int>, bars);
    ManagerWindow m;
    VUMeter &meter = *m.ui().startupRows[0].meters;
    // From 63 + 28 + 5: a segment outside its bar's range leaves the bar as it was.
    meter.SetLevel1(96);
    meter.SetLevel3(96);
    meter.SetLevel1(level);
    meter.SetLevel3(level);
    QCOMPARE((QList<int>{meter.Bar(1)->value(), meter.Bar(2)->value(), meter.Bar(3)->value()}), bars);
    QCOMPARE((QList<int>{meter.Bar(4)->value(), meter.Bar(5)->value(), meter.Bar(6)->value()}), bars);
    QVERIFY(!meter.Bar(7));
}

// Amber restyles the green and red bars; the same scheme again changes nothing.
void TestInstanceTable::meterSchemes()
{
    ManagerWindow m;
    VUMeter &meter = *m.ui().startupRows[1].meters;
    const QString yellow = meter.Bar(2)->styleSheet();
    const QString setupGreen = meter.Bar(1)->styleSheet();
    meter.ShowFirstRows(false);
    QCOMPARE(meter.Bar(1)->styleSheet(), setupGreen);
    meter.ShowFirstRows(true);
    QVERIFY(meter.Bar(1)->styleSheet().contains("background: black; border:0; margin-top: 1px;"));
    QVERIFY(meter.Bar(1)->styleSheet().contains("#fce702"));
    QVERIFY(meter.Bar(6)->styleSheet().contains("#fce702"));
    QCOMPARE(meter.Bar(2)->styleSheet(), yellow);
    meter.HideFirstRows(false);
    QVERIFY(meter.isRowHidden(0) && meter.isRowHidden(1));
    QCOMPARE(meter.Bar(3)->styleSheet(),
             QStringLiteral("QProgressBar:horizontal {background: black; border:0; margin-top: 1px;} "
                            "QProgressBar::chunk {background-color: red;width: 3px;margin: 0.5px;}"));
}

// Meters moving in the shown table look on screen as plain progress bars of the
// same looks drawn over the meter's background: no bar keeps pixels of an
// earlier level or of what lies under it, in either colour scheme.
void TestInstanceTable::metersOnScreen()
{
    ManagerWindow m;
    FakeStation fake(m.discoveryPort());
    const auto level = [](int round, int n, int meter) { return (round * (37 + 16 * meter) + n * 11) % 101; };
    const auto texts = [&](int round) {
        QList<QByteArray> t;
        for (int n = 1; n <= 4; ++n)
            t << status(n, "2", "0", level(round, n, 0), level(round, n, 1));
        return t;
    };
    openFake(m, fake, texts(0), 4);
    QTRY_COMPARE(table()->rowCount(), 4);
    ServerDialog *w = m.window();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QList<VUMeter *> meters;
    for (int n = 0; n < 4; ++n)
        meters << w->m_instanceRows[size_t(n)].meters;
    for (int round = 1; round <= 8; ++round) {
        if (round == 5)
            for (int n = 0; n < 4; ++n)
                w->m_instanceRows[size_t(n)].meters->ShowFirstRows(true);
        fake.announce(texts(round), 4);
        for (int n = 1; n <= 4; ++n) {
            QTRY_COMPARE(w->m_instanceRows[size_t(n - 1)].meters->Level1Total(), level(round, n, 0));
            QCOMPARE(w->m_instanceRows[size_t(n - 1)].meters->Level3Total(), level(round, n, 1));
        }
        QTRY_VERIFY2(shownBars(meters, true) == shownBars(meters, false), qPrintable(QStringLiteral("round %1").arg(round)));
    }

    // A meter shown whole: every bar of both meters.
    VUMeter alone;
    alone.Setup();
    alone.resize(100, 24);
    alone.show();
    QVERIFY(QTest::qWaitForWindowExposed(&alone));
    for (int level : {0, 17, 63, 64, 80, 91, 95, 100, 30}) {
        if (level == 95)
            alone.ShowFirstRows(true);
        alone.SetLevel1(level);
        alone.SetLevel3(100 - level);
        QTRY_VERIFY2(shownBars({&alone}, true) == shownBars({&alone}, false), qPrintable(QString::number(level)));
    }
}

// The stand-in's datagram fills one row per instance.
void TestInstanceTable::standinFillsTable()
{
    ManagerWindow m;
    auto station = m.openStation("127.0.0.2", 3);
    QVERIFY(station);
    station->setInstance({2, true, true, "reporter09", 0});
    station->setInstance({3, false, false, QByteArray(), 2});
    QTRY_COMPARE(text(2, 3), QStringLiteral("Offline"));
    QCOMPARE(table()->rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(text(row, 0), QString::number(row + 1));
        QCOMPARE(text(row, 1), QStringLiteral("orviHost0%1").arg(row + 1));
        QCOMPARE(text(row, 2), QStringLiteral("Studio %1").arg(row + 1));
    }
    QCOMPARE(text(0, 3), QStringLiteral("Online"));
    QTRY_COMPARE(text(1, 3), QStringLiteral("On Call"));
    QCOMPARE(table()->item(1, 3)->toolTip(), QStringLiteral("With reporter09"));
    QCOMPARE(m.window()->m_instanceRows[2].call->property("STLMode").toInt(), 1);
    QCOMPARE(m.window()->m_instanceRows[0].call->property("STLMode").toInt(), 0);
}

// Rows hold the non-empty texts in their stored order; each field lands where
// it belongs.
void TestInstanceTable::rowsFollowStatusTexts()
{
    ManagerWindow m;
    FakeStation fake(m.discoveryPort());
    const QList<QByteArray> texts = {status(4, "2", "0", 64, 100, "0,1", "0;0;0;0;0;0;0;0;0;0;0;0", "1"), QByteArray(),
                                     status(9, "7", "0", 91, 0), status(2, "0", "1", 0, 63)};
    openFake(m, fake, texts, 3);
    QTRY_COMPARE(text(2, 0), QStringLiteral("2"));
    QCOMPARE((QStringList{text(0, 0), text(1, 0), text(2, 0)}), (QStringList{"4", "9", "2"}));
    QCOMPARE((QStringList{text(0, 3), text(1, 3), text(2, 3)}), (QStringList{"Online", "Online", "On Call"}));
    QCOMPARE(table()->item(0, 3)->foreground().color(), QColor(52, 195, 0));
    QCOMPARE(table()->item(2, 3)->foreground().color(), QColor(191, 33, 33));
    QCOMPARE(table()->item(2, 3)->toolTip(), QStringLiteral("With partner2"));
    QCOMPARE(text(0, 1), QStringLiteral("host4"));
    QCOMPARE(table()->item(0, 2)->toolTip(), QStringLiteral("Studio 4"));
    QCOMPARE(table()->item(0, 0)->textAlignment(), int(Qt::AlignCenter));
    const auto &rows = m.window()->m_instanceRows;
    QCOMPARE(rows[0].meters->Level1Total(), 64);
    QCOMPARE(rows[0].meters->Level3Total(), 100);
    QCOMPARE(rows[1].meters->Level1Total(), 91);
    QCOMPARE(rows[0].status->property("image").toString(), QStringLiteral(":images/noton.png"));
    QCOMPARE(rows[1].status->property("image").toString(), QStringLiteral(":images/notoff.png"));
    QCOMPARE(rows[0].call->property("STLMode").toInt(), 1);

    // A row written over by anything else shows the station's text again,
    // though the station's texts did not change.
    table()->item(1, 3)->setText(QStringLiteral("--"));
    fake.announce(texts, 3);
    QTRY_COMPARE(text(1, 3), QStringLiteral("Online"));

    // Offline shows grey; an instance the station drops leaves its row as it was.
    fake.announce({status(4, "0", "0", 0, 0), QByteArray(), status(9, "2", "0", 0, 0)}, 3);
    QTRY_COMPARE(text(0, 3), QStringLiteral("Offline"));
    QCOMPARE(table()->item(0, 3)->foreground().color(), QColor(158, 158, 158));
    QCOMPARE(text(2, 0), QStringLiteral("2"));
}

// A new instance count gives fresh rows, filled on the same tick.
void TestInstanceTable::countChangeRebuildsRows()
{
    ManagerWindow m;
    FakeStation fake(m.discoveryPort());
    openFake(m, fake, {status(1, "2", "0", 30, 0), status(2, "2", "0", 0, 0)}, 2);
    QTRY_COMPARE(text(1, 0), QStringLiteral("2"));
    QPointer<QPushButton> before = m.window()->m_instanceRows[0].config;
    fake.announce({status(1, "2", "0", 30, 0), status(2, "2", "0", 0, 0), status(3, "2", "0", 0, 0)}, 3);
    QTRY_COMPARE(table()->rowCount(), 3);
    QTRY_VERIFY(!before);
    QCOMPARE(text(2, 0), QStringLiteral("3"));
    QCOMPARE(m.window()->m_instanceRows[0].meters->Level1Total(), 30);
    // The new buttons reach their slots.
    ScriptedDialogs dialogs;
    QTest::mouseClick(m.window()->m_instanceRows[2].statistics, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList({"This Instance is not in Call mode"}));
}

// The station decides whether its instances may be controlled; meters keep moving.
void TestInstanceTable::controlsFollowStation()
{
    ManagerWindow m;
    FakeStation fake(m.discoveryPort());
    openFake(m, fake, {status(1, "2", "0", 0, 0)}, 1);
    QTRY_COMPARE(text(0, 0), QStringLiteral("1"));
    StartScreenUi &f = m.ui();
    const auto buttons = [&] {
        const InstanceRowWidgets &r = m.window()->m_instanceRows[0];
        return QList<QWidget *>{r.config, r.remove, r.refresh, r.call, r.statistics, r.tone, r.message,
                                f.addChannelTb, f.loadConfigTb, f.saveConfigTb, f.deleteallTb};
    };
    fake.announce({status(1, "2", "0", 50, 0)}, 1, 0);
    QTRY_VERIFY(!f.addChannelTb->isEnabled());
    for (QWidget *w : buttons())
        QVERIFY(!w->isEnabled());
    QTRY_COMPARE(m.window()->m_instanceRows[0].meters->Level1Total(), 50);
    fake.announce({status(1, "2", "0", 50, 0)}, 1, 1);
    QTRY_VERIFY(f.addChannelTb->isEnabled());
    for (QWidget *w : buttons())
        QVERIFY(w->isEnabled());
}

// A station that stops announcing and does not answer the probe gets the dead
// look on its tile, and its open view follows: none of its instances is shown
// running and no control of them or of the station but "Config" (which brings
// forward a console started for it) can be used, until the station is heard again.
void TestInstanceTable::deadStationLooksDead()
{
    ManagerWindow m;
    auto station = m.openStation("127.0.0.2", 2);
    QVERIFY(station);
    StationStandin::Instance calling;
    calling.number = 1;
    calling.onCall = true;
    calling.partner = "reporter";
    station->setInstance(calling);
    QTRY_COMPARE(table()->rowCount(), 2);
    QTRY_COMPARE(text(0, 3), QStringLiteral("On Call"));
    QTRY_COMPARE(text(1, 3), QStringLiteral("Online"));
    StartScreenUi &f = m.ui();
    const auto controls = [&] {
        QList<QWidget *> out{f.addChannelTb, f.loadConfigTb, f.saveConfigTb, f.deleteallTb};
        for (int row = 0; row < 2; ++row) {
            const InstanceRowWidgets &r = m.window()->m_instanceRows[size_t(row)];
            out << r.config << r.remove << r.refresh << r.call << r.statistics << r.tone << r.message;
        }
        return out;
    };
    const auto enabled = [&] {
        int n = 0;
        for (QWidget *w : controls())
            n += w->isEnabled() ? 1 : 0;
        return n;
    };
    const auto configsOn = [&] {
        return m.window()->m_instanceRows[0].config->isEnabled() && m.window()->m_instanceRows[1].config->isEnabled();
    };
    QTRY_COMPARE(enabled(), 18);
    QToolButton *tile = m.tileFor(QStringLiteral("127.0.0.2"));

    station->setAnnouncing(false);
    QVERIFY(station->setListening(false));
    QTRY_VERIFY(ManagerWindow::shows(tile, TileLook::Dead));
    QTRY_COMPARE(enabled(), 2);
    QVERIFY(configsOn());
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(text(row, 3), QStringLiteral("Offline"));
        QCOMPARE(table()->item(row, 3)->foreground().color(), QColor(158, 158, 158));
    }
    // Opened again, it shows dead from its first refresh on.
    ManagerWindow::click(tile);
    QTRY_COMPARE(text(0, 3), QStringLiteral("Offline"));
    QCOMPARE(enabled(), 2);
    QVERIFY(configsOn());

    QVERIFY(station->setListening(true));
    station->setAnnouncing(true);
    QTRY_VERIFY(ManagerWindow::shows(tile, TileLook::Healthy));
    QTRY_COMPARE(enabled(), 18);
    QTRY_COMPARE(text(0, 3), QStringLiteral("On Call"));
    QCOMPARE(text(1, 3), QStringLiteral("Online"));
}

// A statistics dialog opened for a call follows the station and closes when the
// call ends.
void TestInstanceTable::statisticsDialog()
{
    ManagerWindow m;
    FakeStation fake(m.discoveryPort());
    ScriptedDialogs dialogs;
    const QByteArray stats = "3725;11;12;13;14;15;16;17;18;19;20;21";
    openFake(m, fake, {status(5, "2", "1", 0, 0, "0,0", stats)}, 1);
    QTRY_COMPARE(text(0, 3), QStringLiteral("On Call"));
    QTest::mouseClick(m.window()->m_instanceRows[0].statistics, Qt::LeftButton);
    CBufferStatistics *dialog = m.window()->m_bufferStatistics[4];
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->ui.qInstanceNoLabel->text(), QStringLiteral("5"));
    QTRY_COMPARE(dialog->ui.qTimeLabel->text(), QStringLiteral("01:02:05"));
    QCOMPARE(dialog->ui.qMicValueLabel->text(), QStringLiteral("11"));
    QCOMPARE(dialog->ui.qSpeakerBufferResetValueLabel->text(), QStringLiteral("21"));
    // Pressed again it stays the one dialog.
    QTest::mouseClick(m.window()->m_instanceRows[0].statistics, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialogs.count(), 0);

    fake.announce({status(5, "2", "0", 0, 0)}, 1);
    QTRY_VERIFY(!dialog->isVisible());
    QTest::mouseClick(m.window()->m_instanceRows[0].statistics, Qt::LeftButton);
    QCOMPARE(dialogs.texts(), QStringList({"This Instance is not in Call mode"}));
}

// Names and partners from a station never render as rich text.
void TestInstanceTable::stationTextShownPlain()
{
    ManagerWindow m;
    FakeStation fake(m.discoveryPort());
    openFake(m, fake, {status(1, "2", "0", 0, 0, "0,0", "0;0;0;0;0;0;0;0;0;0;0;0", "0", "<b>Studio</b>")}, 1);
    QTRY_COMPARE(text(0, 2), QStringLiteral("<b>Studio</b>"));
    const QString tip = table()->item(0, 2)->toolTip();
    QVERIFY(tip.contains("&lt;b&gt;Studio&lt;/b&gt;"));
    QVERIFY(!tip.contains("<b>"));
    QCOMPARE(m.ui().label_4->textFormat(), Qt::PlainText);
}

QTEST_MAIN(TestInstanceTable)
#include "tst_instance_table.moc"
