#include "MyDialog.h"

#include "ChannelArea.h"
#include "PlayController.h"
#include "ProcessingParameters.h"
#include "ServerDialog.h"
#include "TuningCore.h"


MyDialog *g_pTuningScreen = nullptr;

MyDialog::MyDialog()
{
    setWindowFlags(Qt::FramelessWindowHint);
    setMouseTracking(true);
    PlayThread().setObjectName(QStringLiteral("PlayThread"));
    Tuning() = TuningCore();
    InstallTuningServices();
    SetTuningScreenOpener(OpenTuningScreen);
    InstallDynamicsServices(this);
}

void MyDialog::ApplicationShutdown()
{
    if (g_pServerDialog)
        g_pServerDialog->show();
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
