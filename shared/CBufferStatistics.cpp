#include "CBufferStatistics.h"

#include "Ports.h"
#include "Program.h"
#include "Server.h"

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
    ui.setupUi(this);
    setWindowIcon(QIcon(m_manager ? QStringLiteral(":images/orviIconSmall.png")
                                  : QStringLiteral(":/ORVI/Images/orviIconSmall.png")));
    if (!m_manager) {
        // The console's form has no instance labels and centres its title further left.
        ui.qBufferStatisticsLabel->setGeometry(120, 0, 211, 31);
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
    stopTimers();
}

void CBufferStatistics::stopTimers()
{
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
    if (ms < 0)
        ms = 0;
    const qint64 hours = ms / 3600000;
    const qint64 minutes = (ms / 60000) % 60;
    const qint64 seconds = ms / 1000 - (ms / 60000) * 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'));
}

void CBufferStatistics::ShowElapsed(qint64 ms)
{
    ui.qTimeLabel->setText(ElapsedText(ms));
    const QString zero = QStringLiteral("0");
    for (QLabel *l : {ui.qMicValueLabel, ui.qEncoderValueLabel, ui.qJitterBufferValueLabel,
                      ui.qJitterBufferResetValueLabel, ui.qDecoderValueLabel, ui.qSpeakerValueLabel,
                      ui.qSpeakerBufferResetValueLabel, ui.qDropPacketValueLabel, ui.qMicUnderflowValueLabel})
        l->setText(zero);
    const QString rate = QString::number(0.0, 'g', 6);
    ui.qMicSRValueLabel->setText(rate);
    ui.qSpkrSRValueLabel->setText(rate);
}

void CBufferStatistics::BufferStatisticsValueUpdate()
{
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

bool CBufferStatistics::ParseStationStatistics(const QString &field, qint64 *elapsedMs, QStringList *values)
{
    const QStringList parts = field.split(QLatin1Char(';'));
    if (parts.size() != 12) {
        qWarning("Buffer statistics ignored: %d values instead of 12", int(parts.size()));
        return false;
    }
    bool ok = false;
    const qlonglong seconds = parts[0].toLongLong(&ok);
    if (!ok || seconds < 0 || seconds > std::numeric_limits<qint64>::max() / 1000) {
        qWarning("Buffer statistics ignored: bad time \"%s\"", qPrintable(parts[0]));
        return false;
    }
    for (int i = 1; i < parts.size(); ++i) {
        parts[i].toDouble(&ok);
        if (!ok) {
            qWarning("Buffer statistics ignored: bad value \"%s\"", qPrintable(parts[i]));
            return false;
        }
    }
    *elapsedMs = seconds * 1000;
    *values = parts.mid(1);
    return true;
}

bool CBufferStatistics::ApplyStationStatistics(const QString &field)
{
    qint64 elapsed = 0;
    QStringList values;
    if (!ParseStationStatistics(field, &elapsed, &values))
        return false;
    ui.qTimeLabel->setText(ElapsedText(elapsed));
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
    if (port <= 0 || port > 65535)
        return;
    Server server;
    server.Open(port, stationAddress.toLatin1().constData(), Server::TcpClient);
    if (server.Connect()) {
        static const char command[] = "52";
        server.Send(command, 2);
        server.ReceiveAck();
    }
    server.Close();
}
