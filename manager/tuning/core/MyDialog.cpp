#include "MyDialog.h"

#include "CWaveFormDisplay.h"
#include "ChannelArea.h"
#include "PlayController.h"
#include "ProcessingParameters.h"
#include "ServerDialog.h"
#include "TuningCore.h"
#include "TuningGuard.h"
#include "TuningScreenUi.h"
#include "TuningState.h"


MyDialog *g_pTuningScreen = nullptr;

MyDialog::MyDialog()
{
    TuningGuarded("MyDialog", [this] {
        setWindowFlags(Qt::FramelessWindowHint);
        setMouseTracking(true);
        TuningState::PlaybackState = 0;
        PlayThread().setObjectName(QStringLiteral("PlayThread"));
        Tuning() = TuningCore();
        // What an opening of an earlier screen made (tests build one screen after
        // another): the recording displays have no parent, the View entries died with
        // that screen's panel.
        for (CWaveFormDisplay *&display : g_TuningScreenUi.waveFormDisplays) {
            delete display;
            display = nullptr;
        }
        g_TuningScreenUi.plotMenuCoherenceAction = nullptr;
        g_TuningScreenUi.plotMenuBitConsumptionAction = nullptr;
        InstallTuningServices();
        SetTuningScreenOpener(OpenTuningScreen);
        InstallDynamicsServices(this);
    });
}

void MyDialog::ApplicationShutdown()
{
    TuningGuarded("ApplicationShutdown", [] {
        if (g_pServerDialog)
            g_pServerDialog->show();
    });
}

void StartPlayThread()
{
    PlayThread().start(QThread::InheritPriority);
}

void StartupHook() {}

void CallApplicationShutdown()
{
    if (g_pTuningScreen)
        g_pTuningScreen->ApplicationShutdown();
}
