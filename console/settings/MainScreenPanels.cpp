// The main window's fold-away panels and the phone area's title. Each minimise
// button keeps its panel's state in its "IsExpanded" property (1 open, 0 folded);
// a click, or a call of its slot, turns it to the other state.

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <functional>

namespace {

// Flips the button's state and runs the matching half of the panel's change.
void toggle(QToolButton *button, const std::function<void()> &fold, const std::function<void()> &unfold)
{
    if (button->property("IsExpanded").toInt() != 0) {
        button->setIcon(QIcon(QStringLiteral(":/ORVI/Images/expand.png")));
        button->setProperty("IsExpanded", 0);
        fold();
    } else {
        button->setIcon(QIcon(QStringLiteral(":/ORVI/Images/collapse.png")));
        button->setProperty("IsExpanded", 1);
        unfold();
    }
}

void setHeaderHeight(QWidget *header, int height)
{
    header->setMinimumHeight(height);
    header->setMaximumHeight(height);
}

}

void MainScreen::ExpandCollapseSettingsPanel()
{
    QWidget *panel = g_MainForm.radioStationSettingsGb;
    toggle(g_MainForm.qSettingsPanelMinimizeTb, [panel] { panel->hide(); }, [panel] { panel->show(); });
}

void MainScreen::ExpandCollapseCallsDisplayPanel()
{
    QWidget *calls = g_MainForm.callsTable;
    toggle(g_MainForm.qOpenedCallsDisplayMinimizeTb, [calls] { calls->hide(); }, [calls] { calls->show(); });
}

void MainScreen::ExpandCollapseTalkbackPanel()
{
    QWidget *header = g_MainForm.TalkbackmainHeader;
    // The unfolded header height is set before the button changes, the folded one after.
    if (g_MainForm.qTalkbackPanelMinimizeTb->property("IsExpanded").toInt() == 0)
        setHeaderHeight(header, 140);
    toggle(
        g_MainForm.qTalkbackPanelMinimizeTb,
        [this, header] {
            for (QWidget *w : std::initializer_list<QWidget *>{TalkbackOutputGroupBox, TalkGroupBox,
                                                              TalkbackInputGroupBox, TalkbackCheckBox})
                if (w)
                    w->hide();
            setHeaderHeight(header, 15);
        },
        [this] {
            for (QWidget *w : std::initializer_list<QWidget *>{TalkGroupBox, TalkbackOutputGroupBox,
                                                              TalkbackInputGroupBox, TalkbackCheckBox})
                if (w)
                    w->show();
        });
}

void MainScreen::CurrentDisplayPageChanged(int page)
{
    g_MainForm.phoneBookGroupBoxTitle->setText(page == 0 ? QStringLiteral("Phone Book")
                                                         : QStringLiteral("Current Call"));
}

void MainScreen::CloseAddToCallPhoneBookMode()
{
    g_MainForm.addToCallCancelTb->hide();
    g_MainForm.addToCallApplyTb->hide();
}

void MainScreen::ReinitDevices() {}
