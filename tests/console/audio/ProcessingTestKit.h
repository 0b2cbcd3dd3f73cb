#pragma once
#include "ui_MainWindow.h"
#include "ui_qPreProcessingDialog.h"
#include "CPreProcessingPanel.h"
#include "CallPage.h"
#include "ConsoleStart.h"
#include "EngineCommand.h"
#include "EngineStandin.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "ScriptedDialogs.h"

#include <QCheckBox>
#include <QSlider>
#include <QStackedWidget>
#include <QtTest>

#include <cstring>
#include <functional>

// The main window as main() builds it, with one call line and its call page
// (the console's own, as its call start builds them) shown in the phone area,
// and a way to work in the processing panel while it runs modally.
struct ProcessingBench {
    EngineStandin engine;
    MainScreen *w = nullptr;
    CallPage *page = nullptr;

    void build()
    {
        if (engine.port() == 0)
            engine.start();
        EngineAddress = "127.0.0.1";
        EnginePort = engine.port();
        StartStatusText = "Offline";
        w = BuildMainWindow();
        friendsProfile anonymous;
        anonymous.Name = anonymous.Identity = QStringLiteral("Anonymous");
        {
            QMutexLocker lock(&w->Calls.CallLineCountLock);
            ++w->Calls.CallLineCount;
        }
        page = w->AddCallLine(anonymous, {-1}, true, 3);
    }
    // What one test leaves behind, gone: an empty table, a fresh band state and
    // a call page that remembers nothing, shown in the phone area.
    void reset()
    {
        w->Profiles = ProfileTable();
        w->BandState = ProcessingBandState();
        w->m_nStlTransmitter = 0;
        page->ProfileIndex = page->DrcDialValue = page->EqMasterValue = 0;
        page->m_pPreProcessCheck->setChecked(false);
        g_MainForm.phoneAreaStackWidget->setCurrentWidget(page);
    }
    void release()
    {
        MainScreen::ReleaseInstance();
        w = nullptr;
        page = nullptr;
    }

    // Opens the panel from the call page's processing button and runs `work` in
    // it while it is up; the panel is shown as the operator would see it.
    void inPanel(ScriptedDialogs &dialogs, const std::function<void(CPreProcessingPanel *)> &work)
    {
        dialogs.onExec([&](QDialog *d) {
            auto *panel = dynamic_cast<CPreProcessingPanel *>(d);
            if (!panel)
                return;
            panel->show();
            work(panel);
        });
        w->SetPreProcessingAudioParams();
        dialogs.onExec(nullptr);
    }

    // A record named `name` holding the given (id, value) pairs.
    static ProfileRecord Record(const char *name, std::initializer_list<std::pair<int, float>> values = {})
    {
        ProfileRecord r;
        std::strncpy(r.Name, name, ProfileNameBytes);
        for (const auto &[id, value] : values)
            r.Parameters[id] = value;
        return r;
    }
};

// The user's ways of moving a control.
inline void Click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

inline void Drag(QAbstractSlider *slider, int position)
{
    slider->setSliderDown(true);
    slider->setSliderPosition(position);
    slider->setSliderDown(false);
}
