#include "MyDialog.h"

#include "PlayController.h"
#include "ServerDialog.h"

MyDialog *g_pTuningScreen = nullptr;

MyDialog::MyDialog()
{
    setWindowFlags(Qt::FramelessWindowHint);
    setMouseTracking(true);
    PlayThread().setObjectName(QStringLiteral("PlayThread"));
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
