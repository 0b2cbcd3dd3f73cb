#pragma once
#include "ui_BufferStatistics.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>

// The audio buffer statistics of one call line, counted in frames. Both programs
// carry it with the same form; Program::current() at construction decides the
// program's look and what Reset does.
//
// Console: the opener of a participant's (or the reporter's) dialog fills the
// members below and drives BufferStatisticsValueUpdate from a 500 ms timer; the
// counters always read 0 and only the elapsed time moves. Reset restarts the clock.
//
// Manager: one dialog per engine instance. The main window puts the instance
// number into qInstanceNoLabel, feeds the station's statistics through
// ApplyStationStatistics and gives each dialog a reset handler that sends engine
// command "52" (ResetEngineStatistics below).
class CBufferStatistics : public QDialog
{
    Q_OBJECT
public:
    using ResetHandler = std::function<void(int instance)>;

    CBufferStatistics();
    ~CBufferStatistics() override;

    // The form; its widgets carry the object names of the form file.
    Ui_qBufferStatisticsDialog ui;

    // Console members, set by the openers.
    bool m_isCallLine = false;           // set for a call participant, clear for the reporter
    QString m_participant;               // the participant's identity, not shown
    QPointer<QTimer> m_callTimer;        // refresh timer of a call participant's dialog
    QPointer<QTimer> m_reporterTimer;    // refresh timer of the reporter dialog
    QElapsedTimer m_callClock;
    QElapsedTimer m_reporterClock;

    // Manager: what Reset does with the instance number of qInstanceNoLabel.
    void SetResetHandler(ResetHandler handler) { m_resetHandler = std::move(handler); }

    // Shows `ms` as the elapsed time and 0 in every counter and rate.
    void ShowElapsed(qint64 ms);

    // Manager: one instance's statistics from the station status, twelve parts
    // separated by ";": seconds, then Mic, Jitter Buffer, Decoder, Mic SR, Encoder,
    // Packet Drops, Speaker, Speaker SR, JB Discarded Packets, Mic Underflows and
    // Speaker Buffer Reset. The eleven values are shown as received; the time is
    // the leading decimal number of its part (0 when there is none). Any other
    // number of parts leaves the dialog as it is and returns false.
    bool ApplyStationStatistics(const QString &field);
    // The parse behind it: the time in seconds (never negative) and the eleven
    // value texts, or false (with a warning) for anything but twelve parts.
    static bool ParseStationStatistics(const QString &field, qint64 *seconds, QStringList *values);
    // "hh:mm:ss" of a number of seconds, each part at least two digits.
    static QString SecondsText(qint64 seconds);

    // "hh:mm:ss" of a duration, each part at least two digits.
    static QString ElapsedText(qint64 ms);

public slots:
    void BufferStatisticsValueUpdate();
    void Reset();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void stopTimers();

    bool m_manager = false;
    ResetHandler m_resetHandler;
};

// Manager: asks the engine of `instance` on the station at `stationAddress` to
// reset its buffer statistics (command "52" to the engine base port + instance).
// The acknowledgement is read and ignored; nothing is shown, whatever the outcome.
void ResetEngineStatistics(const QString &stationAddress, int instance);
