// Slots of a running call that no signal reaches: a tile's talkback arm, speaker
// and volume, a picture table's cell, and the call settings save ("18").

#include "ui_MainWindow.h"
#include "MainForm.h"
#include "MainScreen.h"

#include "CallTrace.h"

#include "CallPage.h"
#include "EngineCommand.h"
#include "LanMessageChannel.h"
#include "ParticipantTiles.h"
#include "TraceLog.h"
#include "ViewState.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSlider>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The tile that holds `control`, null when it lies on none.
ConferenceParticipantWidget *tileHolding(QObject *control)
{
    // The climb starts at the control itself and follows parent(), so a control nested several
    // widgets deep still finds its tile. A null control skips the loop and gives null.
    for (QObject *o = control; o; o = o->parent()) {
        if (auto *tile = dynamic_cast<ConferenceParticipantWidget *>(o))
            return tile;
    }
    return nullptr;
}

QString volumeTrace(const QString &volume)
{
    return QStringLiteral(" The Current Volume is : ") + volume + QStringLiteral("\n");
}

}

void MainScreen::ArmForTalkback()
{
    // sender() is set only while a signal runs the slot, so a direct call ends at the check below.
    auto *button = qobject_cast<QToolButton *>(sender());
    if (!button)
        return;
    button->setEnabled(false);
    const int status = button->property("TalkbackStatus").toInt();
    const QLabel *name = CallLineMap::NameAt(g_MainForm.callsTable, CurrentCallColumn);
    if (name && PhoneAreaView != 2) {
        const QString composed = PeerMessage::Marked(QStringLiteral("TALKBACK"), {QString::number(status == 0 ? 1 : 0)});
        Q_UNUSED(composed)   // composed for the participant and not sent
    }
    button->setEnabled(true);
}

// Flips a tile between heard and muted: the sender leads to its tile, SetTileOnAir stores the new
// state and changes the button's look, and the volume goes into the trace only.
void MainScreen::SetParticipantSpeaker()
{
    ConferenceParticipantWidget *tile = tileHolding(sender());
    if (!tile)
        return;
    // A tile whose flag was never written counts as heard, so the first click mutes it.
    const bool heard = !TileOnAir(tile);
    SetTileOnAir(tile, heard);
    const int volume = heard ? tile->GetVolumeSlider()->value() : 0;
    TraceCritical(3961, CallMethod("SetParticipantSpeaker"), volumeTrace(QString::number(volume)));
}

void MainScreen::SetParticipantVolume()
{
    auto *slider = qobject_cast<QSlider *>(sender());
    if (!slider)
        return;
    // The slider counts in tenths: at 7 the tip reads "70%" and the trace below gives 0.7.
    slider->setToolTip(QString::number(slider->value() * 10) + QStringLiteral("%"));
    if (const ConferenceParticipantWidget *tile = tileHolding(slider); tile && TileOnAir(tile))
        TraceCritical(3999, CallMethod("SetParticipantVolume"), volumeTrace(QString::number(slider->value() / 10.0)));
}

void MainScreen::OnConfPictureSelection(int, int column)
{
    auto *table = qobject_cast<QTableWidget *>(sender());
    if (!table)
        return;
    table->setStyleSheet(QStringLiteral("background-color:white; border:0px; border-radius:0px;"));
    const QLabel *tab = CallLineMap::TabAt(g_MainForm.callsTable, CurrentCallColumn);
    // Row 2 holds the buttons, so a table with fewer than three rows has none to switch. An unset
    // "IsHost" reads as 0 and ends here as well.
    if (!tab || tab->property("IsHost").toInt() == 0 || table->rowCount() < 3)
        return;
    // With column 1 picked of three, button 1 appears and buttons 0 and 2 are hidden. Cells
    // without a button are passed over.
    for (int c = 0; c < table->columnCount(); ++c) {
        auto *button = qobject_cast<QAbstractButton *>(table->cellWidget(2, c));
        if (!button)
            continue;
        if (c == column) {
            button->setIcon(QIcon(QStringLiteral(":/ORVI/Images/endCall.png")));
            button->show();
        } else {
            button->hide();
        }
    }
}

void MainScreen::SaveCallSettings()
{
    // Nothing is sent while there is no audio settings object.
    if (m_pAudioSettings)
        EngineCommand::Send(EngineCommand::SaveCallSettings());
}

