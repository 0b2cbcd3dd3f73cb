/*
 * Fills and refreshes the audio statistics dialog and sends the reset command to a station's
 * engine. In the console a timer drives BufferStatisticsValueUpdate, which writes a clock's time
 * and zeros through ShowElapsed. In the manager a status field passes ParseStationStatistics
 * first, so a malformed one changes no label. Reset splits the same way on m_manager, which is
 * fixed at construction: a handler call in the manager, a clock restart in the console.
 */
#include "CBufferStatistics.h"

#include "Ports.h"
#include "Program.h"
#include "QuitSignals.h"
#include "Server.h"
#include "Timings.h"
#include "WaitSign.h"

#include <QCloseEvent>
#include <QIcon>
#include <QStringList>
#include <QtDebug>

#include <limits>

namespace {
const char *const kConsoleStyle =
    "background-color: qlineargradient(spread:pad, x1:1, y1:0.057, x2:1, y2:0.955, stop:0.409091 rgba(255, 255, "
    "255, 255), stop:0.903409 rgba(212, 215, 221, 255));font: bold 10px;color:#f7f8e9;border-top-left-radius: 0px;";
}

CBufferStatistics::CBufferStatistics()
    : m_manager(Program::isManager())
{
    // Creates the labels and the button that the rest of the constructor touches, so it has to
    // come first.
    ui.setupUi(this);
    setWindowIcon(QIcon(m_manager ? QStringLiteral(":images/orviIconSmall.png")
                                  : QStringLiteral(":/ORVI/Images/orviIconSmall.png")));
    if (!m_manager) {
        // The console's form has no instance labels and centres its title further left.
        ui.qBufferStatisticsLabel->setGeometry(120, 0, 211, 31);
        // Deleting a child widget also takes it out of its parent, so the dialog does not delete
        // it again. The pointers are cleared below because `ui` is public and they would dangle.
        delete ui.qInstanceLabel;
        delete ui.qInstanceNoLabel;
        ui.qInstanceLabel = nullptr;
        ui.qInstanceNoLabel = nullptr;
        setStyleSheet(QString::fromLatin1(kConsoleStyle));
    }
    connect(ui.qResetButton, &QPushButton::clicked, this, &CBufferStatistics::Reset);
}

CBufferStatistics::~CBufferStatistics()
{
    // A dialog deleted without being closed gets no close event, so the timers are stopped here
    // too.
    stopTimers();
}

void CBufferStatistics::stopTimers()
{
    // The QPointers turn null when a timer is deleted elsewhere, and stopping twice does no harm,
    // so closeEvent and the destructor may both come here.
    if (m_callTimer)
        m_callTimer->stop();
    if (m_reporterTimer)
        m_reporterTimer->stop();
}

void CBufferStatistics::closeEvent(QCloseEvent *event)
{
    if (m_manager) {
        QDialog::closeEvent(event);
        return;
    }
    stopTimers();
    event->accept();
}

QString CBufferStatistics::ElapsedText(qint64 ms)
{
    // Rounds down to whole seconds: 3725900 ms gives 3725, shown as "01:02:05".
    return SecondsText(ms < 0 ? 0 : ms / 1000);
}

QString CBufferStatistics::SecondsText(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Hours are not wrapped into days, and two digits are only the least width: 360000 seconds
    // read "100:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void CBufferStatistics::ShowElapsed(qint64 ms)
{
    ui.qTimeLabel->setText(ElapsedText(ms));
    const QString zero = QStringLiteral("0");
    for (QLabel *l : {ui.qMicValueLabel, ui.qEncoderValueLabel, ui.qJitterBufferValueLabel,
                      ui.qJitterBufferResetValueLabel, ui.qDecoderValueLabel, ui.qSpeakerValueLabel,
                      ui.qSpeakerBufferResetValueLabel, ui.qDropPacketValueLabel, ui.qMicUnderflowValueLabel})
        l->setText(zero);
    // With 'g' a zero rate prints as plain "0", like the counters.
    const QString rate = QString::number(0.0, 'g', 6);
    ui.qMicSRValueLabel->setText(rate);
    ui.qSpkrSRValueLabel->setText(rate);
}

void CBufferStatistics::BufferStatisticsValueUpdate()
{
    // A clock that was never started has no defined elapsed time, so it counts as 0.
    ShowElapsed(m_callClock.isValid() ? m_callClock.elapsed() : 0);
}

void CBufferStatistics::Reset()
{
    if (m_manager) {
        const int instance = ui.qInstanceNoLabel->text().toInt();   // 0 when not a number
        if (m_resetHandler)
            m_resetHandler(instance);
        return;
    }
    if (m_isCallLine)
        m_callClock.start();
    else
        m_reporterClock.start();
}

namespace {

// The leading decimal number of a text as the C library's atoi reads it (blanks,
// a sign, digits; 0 when there are none), held at the ends of 64 bits.
qint64 leadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    qint64 value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i].unicode() - '0';
        // Tested before multiplying, because signed overflow is undefined. The 64-bit maximum ends
        // in 7: 922337203685477580 can still take a 7, while an 8 sets the value to the maximum.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) {
            value = std::numeric_limits<qint64>::max();
            break;
        }
        value = value * 10 + digit;
    }
    // The value is at most the maximum, whose negative also fits, so the negation cannot overflow.
    return negative ? -value : value;
}

}

bool CBufferStatistics::ParseStationStatistics(const QString &field, qint64 *seconds, QStringList *values)
{
    // Empty parts are kept, so a missing value between two separators holds its place instead of
    // shifting the later ones.
    const QStringList parts = field.split(QLatin1Char(';'));
    // On this path neither output is written.
    if (parts.size() != 12) {
        qWarning("Buffer statistics ignored: %d values instead of 12", int(parts.size()));
        return false;
    }
    // A call time is never negative.
    *seconds = qMax<qint64>(0, leadingNumber(parts[0]));
    *values = parts.mid(1);
    return true;
}

bool CBufferStatistics::ApplyStationStatistics(const QString &field)
{
    qint64 seconds = 0;
    QStringList values;
    if (!ParseStationStatistics(field, &seconds, &values))
        return false;
    ui.qTimeLabel->setText(SecondsText(seconds));
    // The order is that of the received values, not of the form: values[0] is Mic, values[1]
    // Jitter Buffer. The eleven entries match the twelve parts less the time, which is what keeps
    // the loop below in range.
    QLabel *const targets[] = {ui.qMicValueLabel, ui.qJitterBufferValueLabel, ui.qDecoderValueLabel,
                               ui.qMicSRValueLabel, ui.qEncoderValueLabel, ui.qDropPacketValueLabel,
                               ui.qSpeakerValueLabel, ui.qSpkrSRValueLabel, ui.qJitterBufferResetValueLabel,
                               ui.qMicUnderflowValueLabel, ui.qSpeakerBufferResetValueLabel};
    for (int i = 0; i < 11; ++i)
        targets[i]->setText(values[i]);
    return true;
}

void ResetEngineStatistics(const QString &stationAddress, int instance)
{
    const int port = Ports::engineBase() + instance;
    // An unusable port ends the call before any waiting starts.
    if (port <= 0 || port > 65535)
        return;
    // The manager's window waits for it, as for its other engine commands, and
    // shows that it waits.
    WaitSign::runBlocking([&] {
        Server server;
        server.SetReceiveLimit(Timings::StationReceive);
        server.Open(port, stationAddress.toLatin1().constData(), Server::TcpClient);
        // Not once the end has been asked for, also while the connect lasted.
        if (server.Connect() && !QuitSignals::EndAsked()) {
            static const char command[] = "52";
            // The length of 2 sends the two digits without the terminating NUL.
            server.Send(command, 2);
            server.ReceiveAck();
        }
        // Reached after a failed connect or a requested end as well.
        server.Close();
    });
}
