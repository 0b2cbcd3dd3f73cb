// The recorder displays, the playback controls of the screen's player layout, the
// channel menu's marks and the contact links.

#include "MyDialog.h"
#include "TuningGuard.h"

#include "BandLayouts.h"
#include "CWaveFormDisplay.h"
#include "DialogSeam.h"
#include "LinkLabel.h"
#include "OrviThermo.h"
#include "PlainText.h"
#include "PlayController.h"
#include "TuningScreenUi.h"
#include "TuningState.h"
#include "WavHeader.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMetaMethod>
#include <QTimer>
#include <QUrl>
#include <qwt_plot.h>

#include <cstdlib>

namespace TuningState {
// What the recorders draw: four levels for the four-curve recorder, one for the
// other. Nothing measures them yet, so the recorders draw zeros.
inline std::array<float, 4> RecorderLevels{};
inline float RecorderLevel = 0;
// Folder of the last output file chosen, and the file; the same of the input file.
inline QString LastOutputFolder;
inline QString OutputFileName;
inline QString LastInputFolder;
inline QString InputFileName;
}

namespace {
void RefuseFileFormat(QWidget *parent)
{
    DialogSeam::messageBox(QMessageBox::Information, parent, QStringLiteral("ORVI Manager"),
                           QStringLiteral("Unsupported file format"), QMessageBox::Ok);
}
}

void MyDialog::DisplayRecording()
{
    auto *timer = qobject_cast<QTimer *>(sender());
    if (!timer)
        return;
    const int type = timer->property("Type").toInt();
    CWaveFormDisplay *display = g_TuningScreenUi.waveFormDisplays[type == 0 ? 0 : 1];
    if (!display)
        return;
    for (int k = 0; k < display->PlotCount(); ++k) {
        double *x = display->XData(k), *y = display->YData(k);
        double t = 0;
        for (int j = 0; j < CWaveFormDisplay::Samples - 1; ++j, t += 0.04)
            x[j] = t;
        x[CWaveFormDisplay::Samples - 1] = 12.0;
        for (int j = 0; j < CWaveFormDisplay::Samples - 1; ++j)
            y[j] = y[j + 1];
        y[CWaveFormDisplay::Samples - 1] =
            double(type == 0 ? TuningState::RecorderLevels[size_t(k)] : TuningState::RecorderLevel);
        if (display->Plot(k))
            display->Plot(k)->replot();
    }
}

void MyDialog::Pause()
{
    TuningGuarded("Pause", [&] {
        for (CWaveFormDisplay *d : g_TuningScreenUi.waveFormDisplays)
            if (d && d->Timer())
                d->Timer()->stop();
        TuningState::PlaybackState = 2;
        PlayThread().StopDiscovery();
    });
}

void MyDialog::ResetAfterPlay()
{
    TuningGuarded("ResetAfterPlay", [&] {
        const int state = TuningState::PlaybackState;
        if (state == 2 || state == 3)
            return;
        if (OrviThermo *meter = g_TuningScreenUi.form.horizontalThermo; meter && TuningState::ProcessingActiveFlag)
            meter->setValue(0);
    });
}

bool MyDialog::FileSelect()
{
    const QString name = DialogSeam::openFileName(this, QStringLiteral("Choose a file to open"),
                                                  TuningState::LastInputFolder, QStringLiteral("Audio Files (*.wav)"));
    if (name.isEmpty())
        return false;
    // A file too short to hold a header is as unusable as one of the wrong kind.
    if (!TuningWav::ReadWavHeader(name)) {
        RefuseFileFormat(this);
        return false;
    }
    if (!ValidateFileName())
        return false;
    const QFileInfo info(name);
    TuningState::LastInputFolder = info.absolutePath();
    TuningState::InputFileName = name;
    TuningScreenUi &ui = g_TuningScreenUi;
    if (QLabel *label = ui.inputDeviceLabel) {
        label->setText(QStringLiteral("Input Device : ") + info.fileName());
        label->setToolTip(PlainText::Shown(name));
    }
    if (QLabel *label = ui.sampleRateLabel)
        label->setText(QStringLiteral("Sample Rate : ") + QString::number(TuningWav::LastHeader.sampleRate));
    return true;
}

bool MyDialog::ValidateFileName()
{
    return TuningGuardedResult<bool>("ValidateFileName", false, [&]() -> bool {
        const TuningWav::Header &h = TuningWav::LastHeader;
        if (h.audioFormat == 1 && h.channels == 2)
            return true;
        RefuseFileFormat(this);
        return false;
    });
}

bool MyDialog::OutputFileSelect()
{
    return TuningGuardedResult<bool>("OutputFileSelect", false, [&]() -> bool {
        QString name = DialogSeam::saveFileName(this, QStringLiteral("Choose a file to save"),
                                                TuningState::LastOutputFolder, QStringLiteral("WAV Files (*.wav)"));
        if (name.isEmpty())
            return false;
        const QFileInfo info(name);
        TuningState::LastOutputFolder = info.absolutePath();
        if (info.suffix() != QStringLiteral("wav"))
            name += QStringLiteral(".wav");
        TuningState::OutputFileName = name;
        if (QLabel *label = g_TuningScreenUi.outputDeviceLabel) {
            label->setText(QStringLiteral("Output Device : ") + QFileInfo(name).fileName());
            label->setToolTip(PlainText::Shown(name));
        }
        return true;
    });
}

void MyDialog::SetChannelChecked(int index)
{
    QMenu *menu = g_TuningScreenUi.menuChannels;
    if (!menu)
        return;
    const QList<QAction *> entries = menu->actions();
    for (int i = 0; i < entries.size(); ++i)
        entries[i]->setChecked(i == index);
}

// The device menus this would rebuild are never created and their per-channel
// device lists never filled: there is nothing to rebuild.
void MyDialog::LoadChannelProfile() {}

void MyDialog::ShowDefaultMailClient()
{
    TuningGuarded("ShowDefaultMailClient", [&] {
        QDesktopServices::openUrl(LinkLabel::Target(0));
    });
}

void MyDialog::ShowWebPage()
{
    TuningGuarded("ShowWebPage", [&] {
        QDesktopServices::openUrl(LinkLabel::Target(1));
    });
}

void MyDialog::ExitApplication()
{
    std::exit(0);
}

// Autoplay restarts the program where it would otherwise end: the application's
// ending signals lead to the restart step instead of the exit, or back.
void MyDialog::OnAutoPlaySelection(int autoPlaySelected)
{
    TuningGuarded("OnAutoPlaySelection", [&] {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        const QMetaObject *meta = metaObject();
        const QMetaMethod exitStep = meta->method(meta->indexOfSlot("ExitApplication()"));
        const QMetaMethod restartStep = meta->method(meta->indexOfSlot("RestartApplication()"));
        const QMetaMethod &from = autoPlaySelected ? exitStep : restartStep;
        const QMetaMethod &to = autoPlaySelected ? restartStep : exitStep;
        const QMetaObject *appMeta = app->metaObject();
        const QMetaMethod endings[] = {
            appMeta->method(appMeta->indexOfSignal("aboutToQuit()")),
            appMeta->method(appMeta->indexOfSignal("destroyed(QObject*)")),
            appMeta->method(appMeta->indexOfSignal("lastWindowClosed()")),
        };
        for (const QMetaMethod &signal : endings) {
            if (!signal.isValid())
                continue;
            if (from.isValid())
                QObject::disconnect(app, signal, this, from);
            if (to.isValid())
                QObject::connect(app, signal, this, to, Qt::UniqueConnection);
        }
    });
}

// The player layout's steps have no player behind them in this program.
void MyDialog::BlockSignalsForWidgets(bool) {}
void MyDialog::InitializeBuffers() {}
void MyDialog::InitializeSpectrogramParams() {}
void MyDialog::ShowContactUs() {}
void MyDialog::PlaySound() {}
void MyDialog::NoSound() {}
void MyDialog::EnableMonitoring(bool) {}
void MyDialog::DigitalInput(bool) {}
void MyDialog::LineInput(bool) {}

// The volume is set by the engine's own controls; the screen keeps none.
void MyDialog::ChangeVolume() {}
