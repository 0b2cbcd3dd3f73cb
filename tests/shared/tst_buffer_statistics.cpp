#include <QLoggingCategory>
#include <QtTest>
#include <QLabel>
#include <QPushButton>

#include "CBufferStatistics.h"
#include "EngineStandin.h"
#include "Program.h"
#include "ScriptedDialogs.h"
#include "ShownPictures.h"
#include "TestEnv.h"

namespace {

// The order is that of the station's field after its leading time, since shown() pairs these names
// with the expected lists by position. The fourth name, qMicSRValueLabel, therefore meets the
// fifth part, such as "48000.0".
const char *const kValueLabels[] = {"qMicValueLabel", "qJitterBufferValueLabel", "qDecoderValueLabel",
                                    "qMicSRValueLabel", "qEncoderValueLabel", "qDropPacketValueLabel",
                                    "qSpeakerValueLabel", "qSpkrSRValueLabel", "qJitterBufferResetValueLabel",
                                    "qMicUnderflowValueLabel", "qSpeakerBufferResetValueLabel"};

QString text(QWidget *w, const char *name)
{
    // A label that does not exist yields a marker text, so the comparison fails and shows what was
    // absent instead of the test crashing on a null pointer.
    auto *l = w->findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<missing>");
}

// The time label and the eleven value labels, in the station's order.
QStringList shown(CBufferStatistics &d)
{
    QStringList out{text(&d, "qTimeLabel")};
    for (const char *name : kValueLabels)
        out << text(&d, name);
    return out;
}

}

class TstBufferStatistics : public QObject
{
    Q_OBJECT
    TestEnv env;

private slots:
    // QtTest runs this after each data row, also after a failed one, so a manager row cannot leave
    // its program set for the next test.
    void cleanup() { Program::set(OrviProgram::Console); }

    void form_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QRect>("geometry");   // null: the widget does not exist
        QTest::addColumn<QString>("text");
        const int console = int(OrviProgram::Console), manager = int(OrviProgram::Manager);
        QTest::newRow("console title") << console << "qBufferStatisticsLabel" << QRect(120, 0, 211, 31)
                                       << "Buffer Statistics (Frames)";
        QTest::newRow("manager title") << manager << "qBufferStatisticsLabel" << QRect(150, 0, 211, 31)
                                       << "Buffer Statistics (Frames)";
        // A null rectangle together with an empty text means that the widget must not exist in
        // this form.
        QTest::newRow("console has no instance label") << console << "qInstanceLabel" << QRect() << "";
        QTest::newRow("console has no instance number") << console << "qInstanceNoLabel" << QRect() << "";
        QTest::newRow("manager instance label") << manager << "qInstanceLabel" << QRect(10, 10, 100, 20)
                                                << "Ins. Number: ";
        QTest::newRow("manager instance number") << manager << "qInstanceNoLabel" << QRect(110, 10, 31, 20) << "16";
        QTest::newRow("time") << console << "qTimeLabel" << QRect(170, 19, 81, 31) << "00:00:00";
        // A container without a text of its own: the row only checks where it sits, as form()
        // compares texts just for labels and buttons.
        QTest::newRow("mic row") << console << "layoutWidget1" << QRect(10, 50, 58, 15) << "";
        QTest::newRow("mic underflow row") << manager << "layoutWidget6_2" << QRect(170, 130, 121, 16) << "";
        // The rectangle is null but a text is given, so the label must exist; form() then skips
        // the position and compares the text.
        QTest::newRow("JB caption") << console << "qJitterBufferResetLabel" << QRect() << "JB Discarded Packets :";
        QTest::newRow("speaker rate") << manager << "qSpkrSRValueLabel" << QRect(388, 110, 61, 16) << "44100.0";
        QTest::newRow("reset") << console << "qResetButton" << QRect(180, 150, 75, 23) << "Reset";
    }
    void form()
    {
        QFETCH(int, program);
        QFETCH(QString, objectName);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        // Has to come before the dialog is constructed, because the form is built for the program
        // set at that moment.
        Program::set(OrviProgram(program));
        CBufferStatistics d;
        QCOMPARE(d.objectName(), QString("qBufferStatisticsDialog"));
        QWidget *w = d.findChild<QWidget *>(objectName);
        // Both have to be empty before absence is expected; a null rectangle alone only leaves the
        // position unchecked.
        if (geometry.isNull() && text.isEmpty()) {
            QVERIFY(!w);
            return;
        }
        QVERIFY(w);
        if (!geometry.isNull())
            QCOMPARE(w->geometry(), geometry);
        if (auto *l = qobject_cast<QLabel *>(w))
            QCOMPARE(l->text(), text);
        if (auto *b = qobject_cast<QPushButton *>(w))
            QCOMPARE(b->text(), text);
    }

    void dialog_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("styleStart");
        QTest::newRow("console") << int(OrviProgram::Console) << "background-color: qlineargradient(spread:pad";
        QTest::newRow("manager") << int(OrviProgram::Manager) << "background-color: #ddd2c5;\nfont: bold 10px;";
    }
    void dialog()
    {
        QFETCH(int, program);
        QFETCH(QString, styleStart);
        Program::set(OrviProgram(program));
        CBufferStatistics d;
        QCOMPARE(d.windowTitle(), QString("Buffer Statistics"));
        QVERIFY(!d.isModal());
        // Equal minimum and maximum sizes keep the user from resizing the dialog, whose widgets
        // are checked at fixed positions in form().
        QCOMPARE(d.minimumSize(), QSize(450, 176));
        QCOMPARE(d.maximumSize(), QSize(450, 176));
        QVERIFY(d.font().bold());
        QVERIFY(IconShows(d.windowIcon(), program == int(OrviProgram::Manager) ? ":images/orviIconSmall.png"
                                                                               : ":/ORVI/Images/orviIconSmall.png"));
        // Only the beginning of the style sheet is compared; on a mismatch the whole sheet is
        // printed.
        QVERIFY2(d.styleSheet().startsWith(styleStart), qPrintable(d.styleSheet()));
        QVERIFY(d.styleSheet().contains("border-top-left-radius: 0px;"));
    }

    void elapsedText_data()
    {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start") << qint64(0) << "00:00:00";
        // 3725000 ms are 3725 s, that is 3600 + 120 + 5, hence 01:02:05.
        QTest::newRow("one hour, two minutes, five seconds") << qint64(3725000) << "01:02:05";
        // Milliseconds are cut off, not rounded: 59999 ms is still 59 s.
        QTest::newRow("just under a minute") << qint64(59999) << "00:00:59";
        // Hours neither wrap into days nor stop at two digits: 360000 s / 3600 = 100.
        QTest::newRow("a hundred hours") << qint64(360000000) << "100:00:00";
    }
    void elapsedText()
    {
        QFETCH(qint64, ms);
        QFETCH(QString, expected);
        CBufferStatistics d;
        d.ShowElapsed(ms);
        QCOMPARE(text(&d, "qTimeLabel"), expected);
        for (const char *name : kValueLabels)
            QCOMPARE(text(&d, name), QString("0"));
    }

    // Reset restarts the clock of the dialog's kind; the next refresh starts from zero.
    void consoleReset_data()
    {
        QTest::addColumn<bool>("callLine");
        QTest::newRow("call participant") << true;
        QTest::newRow("reporter") << false;
    }
    void consoleReset()
    {
        QFETCH(bool, callLine);
        CBufferStatistics d;
        // Chooses which of the two clocks the reset button restarts and the refresh reads.
        d.m_isCallLine = callLine;
        // A time the clock cannot have reached, so the zero expected below proves that the refresh
        // rewrote the label.
        d.ui.qTimeLabel->setText("07:07:07");
        QTest::mouseClick(d.findChild<QPushButton *>("qResetButton"), Qt::LeftButton);
        // Exactly one clock may be running after the click; starting the other as well would
        // disturb the other kind's elapsed time.
        QCOMPARE(d.m_callClock.isValid(), callLine);
        QCOMPARE(d.m_reporterClock.isValid(), !callLine);
        // Called directly instead of through a timer: the clock was started just before, and
        // anything under one second shows as 00:00:00.
        d.BufferStatisticsValueUpdate();
        QCOMPARE(text(&d, "qTimeLabel"), QString("00:00:00"));
        QCOMPARE(text(&d, "qMicSRValueLabel"), QString("0"));
    }

    void consoleCloseStopsRefresh()
    {
        // Declared before the dialog so that they are destroyed after it; the dialog holds plain
        // pointers to them.
        QTimer callTimer, reporterTimer;
        CBufferStatistics d;
        d.m_callTimer = &callTimer;
        d.m_reporterTimer = &reporterTimer;
        connect(&callTimer, &QTimer::timeout, &d, &CBufferStatistics::BufferStatisticsValueUpdate);
        callTimer.start(500);
        reporterTimer.start(500);
        d.show();
        // Closing has to stop both timers, whichever kind the dialog is, or a hidden dialog would
        // go on being refreshed.
        QVERIFY(d.close());
        QVERIFY(!callTimer.isActive());
        QVERIFY(!reporterTimer.isActive());
    }

    // The values go to the dialog as the station sent them; only a field of other
    // than twelve parts leaves the dialog as it was.
    void stationStatistics_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("expected");
        // The texts the manager's form starts with, which a refused field must leave in place. The
        // two sample rates are at positions 5 and 9.
        const QStringList before{"00:00:00", "00", "00", "00", "44100.0", "00", "00", "00", "44100.0", "00", "00", "00"};
        QTest::newRow("twelve numbers")
            << "3725;1;2;3;48000.0;5;6;7;44100.5;9;10;11"
            << QStringList{"01:02:05", "1", "2", "3", "48000.0", "5", "6", "7", "44100.5", "9", "10", "11"};
        QTest::newRow("eleven numbers") << "3725;1;2;3;48000.0;5;6;7;44100.5;9;10" << before;
        QTest::newRow("thirteen numbers") << "3725;1;2;3;48000.0;5;6;7;44100.5;9;10;11;12" << before;
        QTest::newRow("empty field") << "" << before;
        QTest::newRow("a value that is no number")
            << "3725;1;2;3;48000.0;5;x6;7;44100.5;9;10;11"
            << QStringList{"01:02:05", "1", "2", "3", "48000.0", "5", "x6", "7", "44100.5", "9", "10", "11"};
        // Eleven semicolons still make twelve parts, so the field is applied and the empty parts
        // clear their labels.
        QTest::newRow("empty values") << "0;;;;;;;;;;;"
                                      << QStringList{"00:00:00", "", "", "", "", "", "", "", "", "", "", ""};
        // The time is read from its leading digits, so "1h" counts as 1 second; the other parts
        // are never converted.
        QTest::newRow("time with a unit") << "1h;1;2;3;48000.0;5;6;7;44100.5;9;10;11"
                                          << QStringList{"00:00:01", "1", "2", "3", "48000.0", "5", "6", "7",
                                                         "44100.5", "9", "10", "11"};
        QTest::newRow("time that is no number") << "abc;1;2;3;4;5;6;7;8;9;10;11"
                                                << QStringList{"00:00:00", "1", "2", "3", "4", "5", "6", "7", "8",
                                                               "9", "10", "11"};
        // A negative time is shown as zero, while the remaining eleven values are still applied.
        QTest::newRow("negative time") << "-65;1;2;3;4;5;6;7;8;9;10;11"
                                       << QStringList{"00:00:00", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                                      "10", "11"};
        // Times 1000 this would pass the 64-bit limit of about 9.22e18, so the seconds must be
        // formatted without going through milliseconds.
        QTest::newRow("time beyond a duration in ms") << "9337036854775807;1;2;3;48000.0;5;6;7;44100.5;9;10;11"
                                                      << QStringList{"2593621348548:50:07", "1", "2", "3", "48000.0",
                                                                     "5", "6", "7", "44100.5", "9", "10", "11"};
        // A number too large for 64 bits is held at the largest one, 9223372036854775807 s, whose
        // last 1807 s give the 30:07.
        QTest::newRow("time beyond 64 bits") << "99999999999999999999999;1;2;3;4;5;6;7;8;9;10;11"
                                             << QStringList{"2562047788015215:30:07", "1", "2", "3", "4", "5", "6",
                                                            "7", "8", "9", "10", "11"};
        // The largest whole number of seconds whose milliseconds still fit 64 bits; the 775 s
        // beyond the full hours give 12:55.
        QTest::newRow("largest time") << "9223372036854775;1;2;3;4;5;6;7;8;9;10;11"
                                      << QStringList{"2562047788015:12:55", "1", "2", "3", "4", "5", "6", "7", "8",
                                                     "9", "10", "11"};
    }
    void stationStatistics()
    {
        QFETCH(QString, field);
        QFETCH(QStringList, expected);
        Program::set(OrviProgram::Manager);
        CBufferStatistics d;
        // Worked out from the field itself, apart from the dialog's own parsing: eleven separators
        // mean twelve parts.
        const bool applied = field.count(';') == 11;
        // Must be announced before the call. QtTest also fails the test if the warning does not
        // come, so a field cannot be dropped silently.
        if (!applied)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Buffer statistics ignored: "));
        QCOMPARE(d.ApplyStationStatistics(field), applied);
        QCOMPARE(shown(d), expected);
    }

    void managerResetAsksForInstance_data()
    {
        QTest::addColumn<QString>("instanceText");
        QTest::addColumn<int>("instance");
        QTest::newRow("instance 3") << "3" << 3;
        // Text that is no number still reaches the handler, as instance 0.
        QTest::newRow("not a number") << "x" << 0;
    }
    void managerResetAsksForInstance()
    {
        QFETCH(QString, instanceText);
        QFETCH(int, instance);
        Program::set(OrviProgram::Manager);
        CBufferStatistics d;
        d.ui.qInstanceNoLabel->setText(instanceText);
        QList<int> asked;
        d.SetResetHandler([&](int n) { asked << n; });
        QTest::mouseClick(d.findChild<QPushButton *>("qResetButton"), Qt::LeftButton);
        QCOMPARE(asked, QList<int>{instance});
    }

    // Command "52" goes to the engine of the instance; whatever happens, nothing is shown.
    void resetEngineStatistics_data()
    {
        QTest::addColumn<int>("engineState");   // 0 accepts, 1 refuses, 2 not listening
        // Also the number of commands expected at the engine: a refused command did arrive and is
        // logged, an unreachable engine gets none.
        QTest::addColumn<int>("logged");
        QTest::newRow("accepted") << 0 << 1;
        QTest::newRow("refused") << 1 << 1;
        QTest::newRow("engine unreachable") << 2 << 0;
    }
    void resetEngineStatistics()
    {
        QFETCH(int, engineState);
        QFETCH(int, logged);
        EngineStandin engine;
        QVERIFY(engine.start());
        const int instance = 5;
        qputenv("ORVI_ENGINE_BASE_PORT", QByteArray::number(engine.port() - instance));
        if (engineState == 1)
            engine.script("52", EngineStandin::Response::refuse());
        if (engineState == 2)
            engine.setListening(false);
        Program::set(OrviProgram::Manager);
        ScriptedDialogs dialogs;
        CBufferStatistics d;
        d.ui.qInstanceNoLabel->setText(QString::number(instance));
        // Fills the labels with values other than the starting ones, 65 s showing as 00:01:05, so
        // that a reset which cleared or rewrote them would be noticed below.
        d.ApplyStationStatistics("65;1;2;3;4;5;6;7;8;9;10;11");
        const QStringList before = shown(d);
        d.SetResetHandler([](int n) { ResetEngineStatistics("127.0.0.1", n); });
        // The acknowledgement is a debug message of its own category, which has to be enabled
        // before the click for the expected line to appear.
        QLoggingCategory::setFilterRules(QStringLiteral("orvi.ack.debug=true"));
        if (logged)
            QTest::ignoreMessage(QtDebugMsg, engineState == 0 ? "Ack Recv : 1" : "Ack Recv : 0");
        QTest::mouseClick(d.findChild<QPushButton *>("qResetButton"), Qt::LeftButton);
        QTRY_COMPARE(engine.commands().size(), logged);
        if (logged)
            QCOMPARE(engine.commands().first(), QByteArray("52"));
        // Refused or unreachable, the failure must not raise a dialog, and the values stay until
        // the station sends new ones.
        QCOMPARE(dialogs.count(), 0);
        QCOMPARE(shown(d), before);
        // The environment belongs to the whole process, so the changed base port is taken back
        // here.
        qunsetenv("ORVI_ENGINE_BASE_PORT");
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it.
QTEST_MAIN(TstBufferStatistics)
#include "tst_buffer_statistics.moc"
