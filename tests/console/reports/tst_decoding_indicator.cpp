#include <QtTest>

#include "ReportFiles.h"
#include "ReportsKit.h"

#include <QAbstractButton>
#include <QElapsedTimer>

#include <atomic>
#include <functional>

// The "Loading" indicator while a compressed report converts, in each place
// that converts one: the call line's report label (report playout), the offline
// preview, the Playlist Manager's "Add New Report" button and an item's Preview
// button. A stand-in conversion stays open until the indicator has ticked four
// times, then fails as every conversion does.
class TstDecodingIndicator : public SignedInReportsTest
{
    Q_OBJECT

    std::atomic<bool> release{false};
    QStringList shown;   // the indicator's text after each tick while converting
    QList<bool> visible;

    static QString textOf(QWidget *widget)
    {
        if (auto *label = qobject_cast<QLabel *>(widget))
            return label->text();
        auto *button = qobject_cast<QAbstractButton *>(widget);
        return button ? button->text() : QString();
    }
    // Runs `body` while the dialog the seam executes is shown.
    static void whileShown(ScriptedDialogs &dialogs, QWidget *window, const std::function<void()> &body)
    {
        dialogs.onExec([window, body](QDialog *dialog) {
            if (dialog != window)
                return;
            dialog->show();
            body();
            dialog->hide();
        });
    }

private slots:
    void indicatorCycles_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QStringList>("steps");   // three steps, then the first again
        QTest::addColumn<QString>("after");       // the text once the conversion has ended; empty: hidden
        QTest::newRow("report played into the call line")
            << "line" << QStringList{"Loading..", "Loading....", "Loading......", "Loading.."} << QString();
        QTest::newRow("offline preview")
            << "offline" << QStringList{"Loading...", "Loading......", "Loading.........", "Loading..."} << QString();
        QTest::newRow("report added to a playlist")
            << "add" << QStringList{"Loading.", "Loading..", "Loading...", "Loading."} << "Add New Report";
        QTest::newRow("playlist item previewed")
            << "item" << QStringList{"Loading..", "Loading....", "Loading......", "Loading.."} << "Preview";
    }
    void indicatorCycles()
    {
        QFETCH(QString, place);
        QFETCH(QStringList, steps);
        QFETCH(QString, after);
        const QString compressed = reports.write("old.mp3", 1);
        ScriptedDialogs dialogs;
        std::function<QWidget *()> indicator;

        // The conversion holds until the indicator has ticked four times; what it
        // shows after each tick is kept (the window's slot runs first).
        release = false;
        shown.clear();
        visible.clear();
        Timings::set(Timings::DecodingTick, 20);
        ReportFiles::Converter = [this](const QByteArray &, const QByteArray &) {
            QElapsedTimer limit;
            limit.start();
            while (!release && limit.elapsed() < 20000)
                QThread::msleep(1);
            return 0;
        };
        const QMetaObject::Connection watch = QObject::connect(w->m_pDecodingTimer, &QTimer::timeout, w, [&] {
            if (shown.size() >= 4)
                return;
            QWidget *widget = indicator();
            shown << textOf(widget);
            visible << (widget && widget->isVisible());
            if (shown.size() == 4)
                release = true;
        });
        struct Restore {
            QMetaObject::Connection watch;
            ~Restore()
            {
                ReportFiles::Converter = nullptr;
                QObject::disconnect(watch);
            }
        } restore{watch};
        // Once the conversion has failed: the next tick restores or hides the
        // indicator and stops the timer.
        auto ended = [&] {
            QCOMPARE(shown, steps);
            QVERIFY(!visible.contains(false));
            QCOMPARE(dialogs.lastText(), QString("Unsupported Report Format."));
            QTRY_VERIFY(!w->m_pDecodingTimer->isActive());
            QCOMPARE(w->DecodingDots, 0);
            QVERIFY(indicator());
            if (after.isEmpty())
                QVERIFY(indicator()->isHidden());
            else
                QCOMPARE(textOf(indicator()), after);
        };

        if (place == "line") {
            line.build(w);
            line.tile->GetStatusLabel()->setText("Connected");
            line.page->m_pInputSource2Combo->setCurrentIndex(0);
            indicator = [this] { return line.page->m_pReportTimeLabel; };
            line.page->m_pReportTimeLabel->hide();
            QVERIFY(ChooseMenuEntry(w->qMenuActions, "Open Report Manager"));
            dialogs.answer(reports.folder);
            QTest::mouseClick(rm()->m_pBrowseReportBtn, Qt::LeftButton);
            ClickRow(rm()->m_pReportListTable, 0);
            QTest::mouseClick(rm()->m_pPlayReportDialogBtn, Qt::LeftButton);
            ended();
            QCOMPARE(indicator()->styleSheet(),
                     QString("border:1px solid #380202; background-color: qlineargradient(x1: 0, y1: 0, x2: 0.7, "
                             "y2: 0.7,stop: 0 #eea588, stop: 1 #542715 );; font: bold 10px;color: white; "
                             "border-radius: 4px; padding: 1px; qproperty-alignment: AlignCenter;"));
            QCOMPARE(line.page->m_pInputSource2Combo->currentIndex(), 0);
        } else if (place == "offline") {
            indicator = [this]() -> QWidget * { return op()->m_pDecoderProcesslabel; };
            whileShown(dialogs, op()->Dialog, [&] {
                dialogs.answer(compressed);
                QTest::mouseClick(op()->m_pOpenReportButton, Qt::LeftButton);
                QTest::mouseClick(op()->m_pStartPreviewButton, Qt::LeftButton);
                ended();
                QVERIFY(op()->Dialog->isEnabled());
                QTest::mouseClick(op()->m_pClosePreviewDailogButton, Qt::LeftButton);
            });
            QVERIFY(ChooseMenuEntry(w->qMenuActions, "Preview offline Report"));
            QTRY_VERIFY(!shown.isEmpty());
        } else {
            ReportFolder::playlist("show", place == "item" ? QList<PlaylistRecord>{ReportFolder::item(compressed, 0, 1)}
                                                           : QList<PlaylistRecord>());
            whileShown(dialogs, pm()->Window, [&] {
                ClickRow(pm()->m_pPlaylistTable, 0);
                if (place == "add") {
                    indicator = [this]() -> QWidget * { return pm()->m_pBrowseReportpushButton; };
                    dialogs.answer(compressed);
                } else {
                    indicator = [this] { return pm()->m_pReportsTable->cellWidget(0, 1); };
                }
                QTest::mouseClick(qobject_cast<QAbstractButton *>(indicator()), Qt::LeftButton);
                ended();
                QVERIFY(pm()->Window->isEnabled());
            });
            QVERIFY(ChooseMenuEntry(w->qMenuActions, "Playlist Manager"));
            QTRY_VERIFY(!shown.isEmpty());
        }
    }
};

QTEST_MAIN(TstDecodingIndicator)
#include "tst_decoding_indicator.moc"
