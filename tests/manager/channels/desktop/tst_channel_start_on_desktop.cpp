// A channel row's start on a desktop with a window manager and no compositor
// (Xvfb and openbox): the sample rate question answered with OK, the start then
// waits for the station, which holds its answer; during that wait the screen
// where the question stood shows the row beneath it, not the question with its
// OK. Clicks are the X server's own; the screen is read from the server.

#include "ChannelArea.h"
#include "DesktopSession.h"
#include "ManagerWindow.h"
#include "ScreenDuringWait.h"
#include "ServerDialog.h"
#include "StartScreenUi.h"
#include "StationMessage.h"
#include "Timings.h"
#include "WayOut.h"
#include "XDevices.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <memory>

class TstChannelStartOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstChannelStartOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
    }

    void answeredRateQuestionLeavesTheRowDuringTheStart()
    {
        auto resetTimings = qScopeGuard([] { Timings::reset(); });
        ShortChannelWaits();
        // The station's answer comes when the test lets it go.
        Timings::set(Timings::StationAck, 2 * DesktopStepMs);
        ResetChannelArea();
        ManagerWindow m{ManagerWindow::Start{{}, {}, ManagerWindow::TuningScreen::MadeOnly}};
        {
            // One processing profile for the row to start with.
            QFile profiles(CustomProfilesPath());
            QVERIFY(profiles.open(QIODevice::WriteOnly));
            QByteArray bytes(4, '\0');
            qToLittleEndian<qint32>(1, bytes.data());
            QByteArray record(4148, '\0');
            record.replace(4096, 4, "Talk");
            profiles.write(bytes + record);
        }
        auto station = m.openStation("127.0.0.2", 0);
        QVERIFY(station);
        ServerDialog *w = m.window();
        QTRY_VERIFY(w->m_selectedIndex >= 0);
        w->m_pInstanceTableTimer->stop();
        QTableWidget *table = m.ui().channelsDetailsTable;
        w->AddNewRowInChannelsTable();
        QCOMPARE(table->rowCount(), 1);
        QTest::keyClicks(qobject_cast<QLineEdit *>(table->cellWidget(0, ServerDialog::NameColumn)), "News");
        auto *play = qobject_cast<QToolButton *>(table->cellWidget(0, ServerDialog::PlayColumn));
        QVERIFY(play);
        station->setAckAnswer(StationMessage::StartChannel, StationStandin::AckAnswer::Held);
        DESKTOP_VERIFY(ShownAsPlaced(*m_x, w));

        std::unique_ptr<ScreenDuringWait> look;
        InsideWait answer(
            [] {
                QWidget *question = QApplication::activeModalWidget();
                return question && question->windowTitle() == QLatin1String("Select Sample Rate");
            },
            [&] {
                QDialog *question = Channels().sampleRateDialog;
                QToolButton *ok = Channels().sampleRateOk;
                QVERIFY(question && ok);
                // A step that fails closes the question unanswered.
                auto unanswered = qScopeGuard([question] { question->done(0); });
                DESKTOP_VERIFY(ShownAsPlaced(*m_x, question));
                const QRect client = m_x->onScreen(w->winId());
                const QRect area = m_x->withFrame(question->winId()) & client;
                QVERIFY(!area.isEmpty());
                const QImage row = w->grab(area.translated(-client.topLeft())).toImage();
                look = std::make_unique<ScreenDuringWait>(
                    area, row,
                    [&station] { return !station->messagesOfType(StationMessage::StartChannel).isEmpty(); },
                    [&station] { station->letGoHeld(); });
                DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, ok));
                unanswered.dismiss();
            });
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, play));
        // The whole start runs within the click: once the question's steps have
        // run, it is over.
        QTRY_VERIFY_WITH_TIMEOUT(answer.started(), DesktopStepMs);
        QVERIFY(answer.finished());
        QTRY_COMPARE_WITH_TIMEOUT(play->toolTip(), QString("Stop"), DesktopStepMs);
        QCOMPARE(station->messagesOfType(StationMessage::StartChannel).size(), 1);
        const QString seen = look->result();
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
    }
};

DESKTOP_TEST_MAIN(TstChannelStartOnDesktop)
#include "tst_channel_start_on_desktop.moc"
