// The recording bar: a call page without participants, shown in the phone area
// while a report is recorded: the turning picture above "Stop Recording".

#include "CallPage.h"

#include "MainScreen.h"
#include "TraceLog.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the page with the main window as first parent of its widgets; setCellWidget and the
// layout then move them under the page, so they are deleted with it. The page itself starts
// without a parent and needs an owner from its creator.
CallPage::CallPage(MainScreen *mainWindow)
    : QWidget(nullptr), m_pMainWindow(mainWindow)
{
    setStyleSheet(QStringLiteral("background-color: white; border: 1px solid gray;border-radius: 5px;"));

    auto *table = new QTableWidget(2, 1, mainWindow);
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setFocusPolicy(Qt::NoFocus);
    // A mode can be set only for a section that exists; the table was made with two rows, so row 0
    // is there.
    table->verticalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    m_pRecordingLabel = new QLabel(mainWindow);
    m_pRecordingLabel->setGeometry(0, 0, 100, 100);
    m_pRecordingLabel->setAlignment(Qt::AlignCenter);
    m_pRecordingLabel->setPixmap(QPixmap(QStringLiteral(":/ORVI/Images/Recording.png")).scaledToWidth(100));

    m_pSaveButton = new QToolButton(mainWindow);
    m_pSaveButton->setObjectName(QStringLiteral("m_pSaveButton"));
    m_pSaveButton->setGeometry(286, 290, 75, 23);
    m_pSaveButton->setStyleSheet(QStringLiteral(
        "border: 2px solid #ac824c;border-radius:0px;background-color: qlineargradient(x1: 0, y1: 0,x2: 0, y2: .9, "
        "x3: 0, y3: 1,stop: 0 380202, stop: .3  #ac824c,stop: 1 #380202 ); font: bold 11px;color:#f7f8e9;"
        "border-top-left-radius: 0px;"));
    m_pSaveButton->setText(QStringLiteral("Stop Recording"));
    connect(m_pSaveButton, &QToolButton::clicked, this, &CallPage::CloseCallPage);

    // The timer belongs to the page, and the window only refers to it: a further recording page
    // overwrites that reference. It is created stopped, and each timeout runs ShowRecording.
    auto *timer = new QTimer(this);
    mainWindow->RecordingBarTimer = timer;
    connect(timer, &QTimer::timeout, this, &CallPage::ShowRecording);

    table->setCellWidget(0, 0, m_pRecordingLabel);
    table->setCellWidget(1, 0, m_pSaveButton);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
}

void CallPage::CloseCallPage()
{
    // A page that holds no window falls back on the existing one; with neither, nothing is closed.
    MainScreen *w = m_pMainWindow ? m_pMainWindow : MainScreen::existingInstance();
    if (!w)
        return;
    // Every recording page goes, this one and any a further "File a Report" left.
    w->CloseRecorderPage();
    // From here on only the local w is used, not the page's members, since this page is among
    // those just closed.
    TraceCritical(2246, QStringLiteral(" -> in CallPage::CloseCallPage()"), QStringLiteral(" recording stopped\n"));
    w->ShowPhonebook();
}
