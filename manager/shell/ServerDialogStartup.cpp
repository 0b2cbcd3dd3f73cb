// The main window's start-up wiring: connections, timers, folders, the dialogs
// that live as long as the window.

#include "CBufferStatistics.h"
#include "Paths.h"
#include "ServerDialog.h"
#include "ServerDialogWiring.h"
#include "StartScreenUi.h"
#include "StationLists.h"
#include "StationProbe.h"
#include "Timings.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace {
// Readies the main window: makes its timers and small dialogs, connects them, and prepares a
// buffer statistics dialog for each instance slot. The timers and dialog buttons come first,
// because the connection table copies their pointers when it is built. A timer is started only
// after its slot is connected. Station tiles are connected for the rows present at that moment;
// the panel functions that make rows later connect those themselves.
const char *const kDialogButtonStyle =
    "QToolButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0  #753c38, stop: 1 #540808);"
    "border:1px solid  #ddd2c5;border-radius:10;color: #ddd2c5;}";

QToolButton *dialogButton(const char *text, QDialog *dialog, const QRect &geometry)
{
    auto *b = new QToolButton(dialog);
    b->setText(QString::fromLatin1(text));
    b->setGeometry(geometry);
    b->setStyleSheet(QString::fromLatin1(kDialogButtonStyle));
    return b;
}
}

void ServerDialog::WireStartScreen()
{
    m_pStatusTimer = std::make_unique<QTimer>();
    // Holds for the first tick only: GetStatusofServers sets the timer to StatusInterval.
    m_pStatusTimer->setInterval(Timings::ms(Timings::StatusFirst));
    m_pCpuTimer = new QTimer(this);
    // Replaced below, where start() is given ServerListCheck as the interval.
    m_pCpuTimer->setInterval(1000);
    delete m_pFirstScreenTimer;
    m_pFirstScreenTimer = new QTimer(this);
    m_pHideEmptyTimer = std::make_unique<QTimer>();
    // Given its interval and its slot here, but not started here.
    m_pHideEmptyTimer->setInterval(Timings::ms(Timings::HideEmptyCheck));

    // Notice dialog, made hidden; nothing shows it.
    m_pNoticeDialog = new QDialog(this);
    m_pNoticeDialog->setGeometry(370, 300, 300, 100);
    m_pNoticeDialog->setWindowTitle(QStringLiteral("ORVI Manager"));
    m_pNoticeDialog->setStyleSheet(QStringLiteral("background-color:#540808;"));
    auto *notice = new QLabel(m_pNoticeDialog);
    notice->setGeometry(30, 10, 250, 30);
    notice->setStyleSheet(QStringLiteral("border:0px;color:#ddd2c5;"));
    notice->setText(
        QStringLiteral("Other Manager is trying to control this station!\n Any unsaved Tuning Screen changes were lost"));
    QToolButton *ok = dialogButton("OK", m_pNoticeDialog, QRect(30, 60, 50, 20));
    connect(ok, &QToolButton::clicked, m_pNoticeDialog, &QDialog::close);

    // Loading dialog of the channel table.
    m_pLoadingDialog = new QDialog(this);
    m_pLoadingDialog->setGeometry(370, 300, 350, 60);
    m_pLoadingDialog->setWindowTitle(QStringLiteral("ORVI Manager"));
    m_pLoadingDialog->setStyleSheet(QStringLiteral("background-color:#7b4343;"));
    m_pLoadingDialog->setFixedSize(350, 60);
    m_pLoadingLabel = new QLabel(m_pLoadingDialog);
    m_pLoadingLabel->setGeometry(30, 10, 270, 30);
    m_pLoadingLabel->setStyleSheet(QStringLiteral("border:0px;color:#ddd2c5;"));
    m_pLoadingCancel = dialogButton("Cancel", m_pLoadingDialog, QRect(280, 15, 50, 20));
    // Lies on the same rectangle as Cancel, so only one of the two may be visible at a time; Close
    // starts hidden.
    m_pLoadingClose = dialogButton("Close", m_pLoadingDialog, QRect(280, 15, 50, 20));
    m_pLoadingClose->hide();
    connect(m_pLoadingClose, &QToolButton::clicked, m_pLoadingDialog, &QDialog::close);

    // Needs the timers and the Cancel button made above: a sender still null here would only be
    // reported and stay unconnected.
    ConnectRows(this, StartScreenConnections(this));
    m_pStatusTimer->start();
    m_pCpuTimer->start(Timings::ms(Timings::ServerListCheck));
    m_pFirstScreenTimer->start(Timings::ms(Timings::FirstScreenRefresh));
    ConnectTiles();

    // A probe that went unanswered marks its station dead; the next liveness
    // check shows it.
    connect(&ProbeThread(), &ServerStatusDetectionThread::Probed, this, &ServerDialog::ApplyProbeResult,
            Qt::UniqueConnection);

    Paths::ensureFolder(Paths::commonData() + "/JUXLabs/ORVIManager");
    setWindowIcon(QIcon(QStringLiteral(":/images/ZIV.png")));

    CreateAdministrationObjects();

    for (int n = 1; n <= InstanceSlots; ++n) {
        auto *dialog = new CBufferStatistics;
        // Instances are numbered from 1 and the array from 0, so instance 1 is kept at position 0.
        dialog->ui.qInstanceNoLabel->setText(QString::number(n));
        dialog->SetResetHandler([this](int instance) { ResetBufferStatistics(instance); });
        m_bufferStatistics[size_t(n - 1)] = dialog;
    }
}

void ServerDialog::ConnectTiles()
{
    StartScreenUi &f = g_StartScreenUi;
    // The station list and the tile vector can differ in length: with 5 stations and 3 tiles, rows
    // 0 to 2 are connected and no row without a tile is tried.
    const int tiles = qMin(Stations().serverList.size(), f.tileButtons.size());
    for (int row = 0; row < tiles; ++row)
        ConnectRows(this, TileConnections(this, row));
}
