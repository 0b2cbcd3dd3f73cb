// The call page of a call line and the contact page: the participant tiles and
// the line's audio controls, each wired to its slot of the main window.

#include "ui_MainWindow.h"
#include "CallPage.h"

#include "CVUMeter.h"
#include "PlainText.h"
#include "WidgetStyles.h"
#include "ConferenceParticipantWidget.h"
#include "ContactRowWidgets.h"
#include "LoginData.h"
#include "MainForm.h"
#include "MainScreen.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// A style without a selector applies to the widget and to everything inside it, so the controls in
// the frame would take on this border. That is why the labels, switches and selectors below get
// PlainStyle or a style of their own. The two corner radii come last because they override the
// general radius before them.
const char *const FrameStyle = "background-color: white; border: 2px solid #380202;border-radius: 5px;"
                               "border-top-left-radius: 0; border-top-right-radius: 0;";
const char *const FlatButtonStyle =
    " QToolButton { border:none; background:none;} QToolButton:pressed {border:none; background:none;}";
// The selectors limit this style to the group box and its title. The title starts 15 pixels in,
// clear of the button that collapseButton puts at x = 2 with a width of at most 10.
const char *const DeviceGroupStyle =
    "QGroupBox {border: 1px solid #380202 ; background-color: rgb(255, 255, 255); font: bold 10px; color: rgb(0, 0, "
    "0);}QGroupBox::title {subcontrol-origin: margin;left: 15px; padding: 0px 5px 0px 5px;}";
// Having no selector, this reaches the controls inside the group as well, so its switches need a
// style of their own.
const char *const LoudnessGroupStyle =
    "border: 1px solid #380202 ; background-color: rgb(255, 255, 255); font: bold 10px; color: rgb(0, 0, 0);";
const char *const CodecTextStyle = "font: bold 11px; color: black; border: 0;";
const char *const PlainStyle = "border: 0;";

// One participant as a tile shows it: a phonebook contact, or "Anonymous" for a
// participant the phonebook does not hold (also for a position past its end).
struct TileContact {
    QString name;
    // Becomes the SIPID property of the tile's controls.
    QString identity;
    // Resource path of a stock image; the contact page loads the contact's own picture itself.
    QString picture;
};

// Returns copies, so a tile does not follow later changes to the phonebook. An index outside the
// list, negative or too large, gives the anonymous entry, so callers need not check it first.
TileContact tileContact(const MainScreen *w, int index)
{
    if (index >= 0 && index < w->PhonebookContacts.size()) {
        const friendsProfile &c = w->PhonebookContacts.at(index);
        return {c.Name, c.Identity, QStringLiteral(":/ORVI/Images/Default.png")};
    }
    return {QStringLiteral("Anonymous"), QStringLiteral("Anonymous"), QStringLiteral(":/ORVI/Images/MultiplePeople.png")};
}

// The first item becomes the current one, since Qt selects the first item added to an empty combo
// box. With an empty list there is no current item and currentIndex() is -1. The width is fixed,
// so a long device name may be cut; the tooltip repeats it.
QComboBox *deviceSelector(QWidget *parent, const QStringList &items)
{
    auto *combo = new QComboBox(parent);
    combo->setFixedSize(200, 20);
    combo->setFocusPolicy(Qt::NoFocus);
    combo->setStyleSheet(QString::fromLatin1(PlainStyle));
    for (const QString &item : items) {
        combo->addItem(item);
        combo->setItemData(combo->count() - 1, PlainText::Shown(item), Qt::ToolTipRole);
    }
    return combo;
}

QSlider *levelSlider(QWidget *parent, int width, int maximum, int value, const QString &toolTip)
{
    auto *slider = new QSlider(Qt::Horizontal, parent);
    slider->setFixedSize(width, 19);
    // The range goes in before the value, because the slider clamps a value to the range it has at
    // that moment.
    slider->setRange(0, maximum);
    // These sliders move in steps of 1: a click on the track or a wheel notch moves
    // one step, not the toolkit's page of 10 (the whole range of a level on air).
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(1);
    slider->setValue(value);
    // Describes the starting value; the slider does not update this text by itself when it moves.
    slider->setToolTip(toolTip);
    return slider;
}

QToolButton *speakerButton(QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setMaximumSize(20, 20);
    button->setIcon(QIcon(QStringLiteral(":/ORVI/Images/speakerIcon.png")));
    // Each speaker button carries its own Mute property, which starts at 0.
    button->setProperty("Mute", 0);
    return button;
}

QCheckBox *switchBox(QWidget *parent, const QString &text)
{
    auto *box = new QCheckBox(text, parent);
    box->setFocusPolicy(Qt::NoFocus);
    box->setStyleSheet(QString::fromLatin1(PlainStyle));
    return box;
}

QLabel *plainLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QString::fromLatin1(PlainStyle));
    return label;
}

// The button is placed by hand and belongs to no layout, so it keeps its corner of the group
// whether the contents are shown or hidden.
QToolButton *collapseButton(QGroupBox *group, const char *objectName, const char *icon)
{
    auto *button = new QToolButton(group);
    button->setObjectName(QString::fromLatin1(objectName));
    // The frame's style gives every control in it one look, disabled or not: a
    // disabled button is greyed, as the programs' other disabled controls are,
    // and the live ones keep the frame's look.
    button->setStyleSheet(QStringLiteral("QToolButton:disabled {border-color: #999; background-color: #eee;}"));
    button->move(2, 0);
    button->setMaximumSize(10, 10);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(10, 10));
    return button;
}

// The row belongs to no one until the caller adds it to a layout, and only then do its widgets get
// that layout's parent. The closing stretch is already in place, so a widget the caller appends
// afterwards stands at the right edge, outside the centred ones.
QHBoxLayout *centredRow(std::initializer_list<QWidget *> widgets)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *w : widgets)
        row->addWidget(w);
    row->addStretch();
    return row;
}

}

// Builds the page in a set order: tiles, controls with their starting values, groups, connections,
// and then the hiding that depends on the mode. The main window is read throughout and must exist,
// as must the widgets of g_MainForm, because the page also changes panels outside itself. hostMode
// decides which controls the tiles and groups offer; showMeters affects only the tile meters
// outside host mode and the add button.
CallPage::CallPage(MainScreen *mainWindow, QList<int> contactIndices, bool hostMode, bool showMeters)
    : QWidget(mainWindow), m_bHostMode(hostMode), m_pMainWindow(mainWindow)
{
    MainScreen *w = mainWindow;
    MainForm &f = g_MainForm;
    setAcceptDrops(true);

    // Created and connected here but not started. The page is its parent, so it ends with the
    // page.
    LineWatchTimer = new QTimer(this);
    w->ConnectToWindow(LineWatchTimer, "timeout()", "CallStatusTimer");

    m_pFrame = new QFrame(this);
    m_pFrame->setStyleSheet(QString::fromLatin1(FrameStyle));
    auto *frameLayout = new QVBoxLayout(m_pFrame);
    auto *pageLayout = new QVBoxLayout(this);

    m_pParticipantsTable = new QTableWidget(m_pFrame);
    m_pParticipantsTable->horizontalHeader()->hide();
    m_pParticipantsTable->verticalHeader()->hide();
    m_pParticipantsTable->setContentsMargins(0, 0, 0, 0);
    m_pParticipantsTable->setShowGrid(false);
    // A row of tiles is 155 pixels high, so the table has room for one row and scrolls when there
    // are two.
    m_pParticipantsTable->setMaximumHeight(165);

    m_pIncomingCodecCaption = new QLabel(QStringLiteral("Incoming Codec : "), m_pFrame);
    m_pIncomingCodecCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pIncomingCodecCaption->setFixedSize(100, 20);
    m_pIncomingCodecLabel = PlainText::AsWritten(new QLabel(QStringLiteral("AAC32"), m_pFrame));
    m_pIncomingCodecLabel->setFixedSize(70, 20);
    for (QLabel *label : {m_pIncomingCodecCaption, m_pIncomingCodecLabel})
        label->setStyleSheet(QString::fromLatin1(CodecTextStyle));

    setProperty("CallPage", QStringLiteral("1"));
    f.TalkbackmainHeader->show();

    // These groups have no parent until frameLayout takes them in. The on-air group starts open,
    // at up to 85 pixels; the monitoring and second input groups start folded, with 13 pixels for
    // little more than the title.
    m_pOnAirGroup = new QGroupBox;
    m_pOnAirGroup->setMaximumHeight(85);
    m_pMonitoringGroup = new QGroupBox;
    m_pMonitoringGroup->setMaximumHeight(13);
    m_pInputSource2Group = new QGroupBox;
    m_pInputSource2Group->setMaximumHeight(13);
    m_pLoudnessGroup = new QGroupBox;
    m_pLoudnessGroup->setFixedHeight(40);
    for (QGroupBox *g : {m_pOnAirGroup, m_pMonitoringGroup, m_pInputSource2Group, m_pLoudnessGroup})
        g->setContentsMargins(0, 0, 0, 0);

    // Participants: two rows of four at most.
    const int n = contactIndices.size();
    // Three participants give one row of three columns, and six give two rows of four. Above eight
    // the table stays at two rows.
    m_pParticipantsTable->setColumnCount(n > 4 ? 4 : n);
    m_pParticipantsTable->setRowCount(n > 4 ? 2 : 1);
    auto *tableRow = new QHBoxLayout;
    tableRow->addWidget(m_pParticipantsTable);
    // Counts every participant, including those without a cell.
    m_nParticipantCount = n;
    const bool stlStudio = w->m_nStlMode == 1;
    for (int i = 0; i < n; ++i) {
        const int r = i / 4;
        const int c = i % 4;
        // Entry i belongs to the tile built in this pass, at row i / 4 and column i % 4.
        m_ParticipantIndices.append(contactIndices.at(i));
        const TileContact who = tileContact(w, contactIndices.at(i));
        // The main window is the parent only for the moment: setCellWidget hands the tile over to
        // the table, and a tile without a cell is moved to the page. Otherwise it would outlive
        // the page.
        auto *tile = new ConferenceParticipantWidget(w);
        tile->setToolTip(PlainText::Shown(who.name));
        // The label gets what TileName makes of the name, while the tooltip is built from the name
        // itself.
        tile->GetNameLabel()->setText(CallRules::TileName(who.name));
        tile->GetPictureLabel()->setPixmap(
            QPixmap(who.picture).scaled(45, 45, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        // The signals connected below do not say which participant they concern. The identity is
        // therefore attached to each control as its SIPID property, where a slot can read it from
        // the sender.
        const QVariant sipId(who.identity);
        if (hostMode) {
            tile->GetSecondCodecCombo()->hide();
            tile->GetSecondCodecCombo()->setEnabled(false);
            // The speaker radio button is offered only when m_nStlMode is 1; its connection,
            // property and starting state below depend on the same test.
            if (!stlStudio) {
                tile->GetOnSpeakerRadio()->hide();
                tile->GetOnSpeakerRadio()->setEnabled(false);
            }
            QAction *message = tile->GetMenu()->addAction(QStringLiteral("Send Private Message"));
            message->setProperty("SIPID", sipId);
            // The starting values are set after these connections without running the slots:
            // textActivated and clicked are emitted for actions of the user, not for
            // setCurrentIndex or setChecked.
            w->ConnectToWindow(tile->GetIncomingCodecCombo(), "textActivated(QString)", "ChangeIncomingCodec", true);
            if (stlStudio)
                w->ConnectToWindow(tile->GetOnSpeakerRadio(), "clicked()", "ToggleSendToMainSpkr", true);
            tile->GetStatusLabel()->setProperty("SIPID", sipId);
            tile->GetEndCallButton()->setProperty("SIPID", sipId);
            tile->GetIncomingCodecCombo()->setProperty("SIPID", sipId);
            if (stlStudio) {
                tile->GetSecondCodecCombo()->setProperty("SIPID", sipId);
                tile->GetOnSpeakerRadio()->setProperty("SIPID", sipId);
            }
            tile->GetSpeakerButton()->setProperty("SIPID", sipId);
            tile->GetVolumeSlider()->setProperty("SIPID", sipId);
            tile->GetTalkbackButton()->setProperty("SIPID", sipId);
            tile->GetTalkbackButton()->setProperty("TalkbackStatus", 1);
            tile->GetIncomingCodecCombo()->setCurrentIndex(w->m_nIncomingCodecIndex);
            if (stlStudio) {
                QComboBox *outputs = tile->GetSecondCodecCombo();
                // Emptied first, so that SameAsOnAir is entry 0 and the current one whatever the
                // tile was built with. Each device then stands one place later than in
                // OutputDeviceList.
                outputs->clear();
                for (const QString &device : QStringList(QStringLiteral("SameAsOnAir")) + OutputDeviceList) {
                    outputs->addItem(device);
                    outputs->setItemData(outputs->count() - 1, PlainText::Shown(device), Qt::ToolTipRole);
                }
                // Only the first participant starts with the radio button set. Qt's automatic
                // exclusion works among buttons of one parent, so by itself it does not reach from
                // one tile to another.
                tile->GetOnSpeakerRadio()->setChecked(i == 0);
            }
            QAction *statistics = tile->GetMenu()->addAction(QStringLiteral("Buffer Statistics"));
            statistics->setProperty("SIPID", sipId);
            // Equals i: row 1, column 1 gives 4 × 1 + 1 = 5.
            statistics->setProperty("BufferObjectIndex", 4 * r + c);
            w->ConnectToWindow(statistics, "triggered()", "OnBufferStatistics");
        } else {
            // Outside host mode the tile mainly displays: its call, codec and volume controls are
            // hidden, and the status label alone carries the SIPID.
            tile->GetTalkbackButton()->hide();
            tile->GetAuxWidget()->hide();
            tile->GetEndCallButton()->hide();
            // The casts give the list one element type; a braced list of different pointer types
            // cannot be looped over.
            for (QWidget *control : {static_cast<QWidget *>(tile->GetIncomingCodecCombo()),
                                     static_cast<QWidget *>(tile->GetSecondCodecCombo()),
                                     static_cast<QWidget *>(tile->GetOnSpeakerRadio())}) {
                control->hide();
                control->setEnabled(false);
            }
            tile->GetSpeakerButton()->hide();
            tile->GetVolumeSlider()->hide();
            tile->GetStatusLabel()->setProperty("SIPID", sipId);
            // Tests showMeters only here, so the tiles of a host page keep their meters either
            // way.
            if (!showMeters)
                tile->GetVUMeter()->hide();
        }
        // Participants 0 to 7 fall into rows 0 and 1, while i = 8 gives row 2. The table owns a
        // tile from setCellWidget on, and deletes it with the cell.
        if (r < 2) {
            m_pParticipantsTable->setColumnWidth(c, 80);
            m_pParticipantsTable->setRowHeight(r, 155);
            m_pParticipantsTable->setCellWidget(r, c, tile);
        } else {
            // No cell for a ninth participant: built, kept with the page, not shown.
            tile->setParent(this);
            tile->hide();
        }
    }
    m_pParticipantsTable->setStyleSheet(
        QStringLiteral("border:1px solid #ac824c; border-radius:10px;background-color:white"));

    // The three fixed entries come first, so the first input device has index 3.
    m_pInputSource2Combo = deviceSelector(
        this, QStringList{QStringLiteral("Off"), QStringLiteral("Report"), QStringLiteral("Playlist")} + InputDeviceList);
    m_pInputSource2Combo->setProperty("Current_Device", QStringLiteral("0"));
    // Off takes index 0 and shifts the devices by one against the on-air selector below: the
    // second output device is 2 here and 1 there. An index must not be carried from one selector
    // to the other.
    m_pMonitoringDeviceCombo = deviceSelector(this, QStringList(QStringLiteral("Off")) + OutputDeviceList);
    m_pMonitoringDeviceCombo->setProperty("Index", 0);
    m_pOnAirDeviceCombo = deviceSelector(this, OutputDeviceList);
    m_pOnAirDeviceCombo->setProperty("Index", 0);
    // A name the list does not hold gives -1 and falls back to entry 0, which means the first
    // output device for the on-air selector and Off for the monitoring selector.
    const int onAir = m_pOnAirDeviceCombo->findText(w->GetOnAirMixOutputSource(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_pOnAirDeviceCombo->setCurrentIndex(onAir < 0 ? 0 : onAir);
    const int monitoring =
        m_pMonitoringDeviceCombo->findText(w->GetMonitoringOutputSource(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_pMonitoringDeviceCombo->setCurrentIndex(monitoring < 0 ? 0 : monitoring);

    // The remaining controls.
    m_pPreProcessingButton = new QToolButton(this);
    // The pre-processing button and switch are built and connected, but they start disabled, and
    // their group is hidden further down in both modes.
    m_pPreProcessingButton->setMaximumSize(30, 30);
    m_pPreProcessingButton->setStyleSheet(QString::fromLatin1(FlatButtonStyle));
    m_pPreProcessingButton->setIcon(QIcon(QStringLiteral(":/ORVI/Images/ZIV.png")));
    m_pPreProcessingButton->setIconSize(QSize(30, 30));
    m_pPreProcessingButton->setToolTip(QStringLiteral("Start PreProcessing"));
    m_pPreProcessingButton->setCheckable(true);
    m_pPreProcessingButton->setEnabled(false);
    m_pPreProcessCheck = switchBox(this, QStringLiteral("Pre Process"));
    m_pPreProcessCheck->setMinimumSize(60, 30);
    m_pPreProcessCheck->setEnabled(false);
    m_pPreProcessGroup = new QGroupBox(QStringLiteral("PreProcess"));
    m_pPreProcessGroup->setAlignment(Qt::AlignHCenter);
    m_pPreProcessGroup->setMinimumHeight(50);
    {
        auto *row = new QHBoxLayout(m_pPreProcessGroup);
        row->addWidget(m_pPreProcessingButton, 0, Qt::AlignCenter);
        row->addWidget(m_pPreProcessCheck, 0, Qt::AlignCenter);
    }

    m_pRecordButton = new QToolButton(this);
    m_pRecordButton->setMaximumSize(30, 30);
    m_pRecordButton->setStyleSheet(QString::fromLatin1(FlatButtonStyle));
    m_pRecordButton->setIcon(QIcon(QStringLiteral(":/ORVI/Images/recordStart.png")));
    m_pRecordButton->setIconSize(QSize(30, 30));
    m_pRecordButton->setToolTip(QStringLiteral("Start Recording"));
    // A checkable button changes its checked state before it emits clicked(), so the new state is
    // already in place when CallRecord is called.
    m_pRecordButton->setCheckable(true);

    // The duplex switch and the two network controls after it are put in no layout. Without the
    // hide() calls they would appear at the page's top left corner, on top of other controls.
    m_pDuplexCheck = switchBox(this, QStringLiteral("Duplex"));
    m_pDuplexCheck->setFixedSize(75, 30);
    m_pDuplexCheck->setChecked(true);
    m_pDuplexCheck->setEnabled(false);
    m_pDuplexCheck->hide();
    m_pNetworkCompLabel = plainLabel(this, QStringLiteral("N/W\nComp"));
    m_pNetworkCompLabel->hide();
    m_pNetworkCompSlider = levelSlider(this, 130, 4, 1, QStringLiteral("1 Packet"));
    // levelSlider starts every range at 0. Here one packet is the least, so the range becomes 1 to
    // 4, and the starting value of 1 still fits.
    m_pNetworkCompSlider->setMinimum(1);
    m_pNetworkCompSlider->hide();

    // The meters get their parent from the group layouts that take them in below.
    m_pOnAirMeter = new CVUMeter(85, 10);
    m_pMonitoringMeter = new CVUMeter(85, 10);
    m_pInputSource2Meter = new CVUMeter(85, 10);
    for (CVUMeter *meter : {m_pOnAirMeter, m_pMonitoringMeter, m_pInputSource2Meter})
        meter->SetLevel(0);

    m_pAddParticipantButton = new QToolButton(this);
    m_pAddParticipantButton->setFixedSize(92, 25);
    m_pAddParticipantButton->setIcon(QIcon(QStringLiteral(":/ORVI/Images/addToConference.png")));
    m_pAddParticipantButton->setIconSize(QSize(92, 25));
    m_pAddParticipantButton->setToolTip(QStringLiteral("Add participant to call"));
    m_pAddParticipantButton->setEnabled(false);
    m_pBleepButton = new CBleepButton(this);
    m_pBleepButton->setEnabled(false);
    // The report's or the playlist's file name, as written.
    m_pReportTimeLabel = PlainText::AsWritten(plainLabel(this, QString()));
    m_pReportTimeLabel->setFixedSize(72, 20);
    m_pReportTimeLabel->hide();
    m_pOnAirDelayCheck = switchBox(this, QString());
    m_pOnAirDelayCheck->setMaximumSize(25, 20);
    m_pOnAirDelayCheck->setEnabled(false);
    m_pOnAirDelaySlider = levelSlider(this, 130, 7, 0, QStringLiteral("0sec"));
    m_pOnAirDelaySlider->setEnabled(false);
    // Position 10 stands for 100%, so one step is 10 percent. The three volume sliders below start
    // on the same scale.
    m_pMicMixSlider = levelSlider(this, 50, 10, 10, QStringLiteral("100%"));
    m_pMicMixSlider->hide();
    m_pMonitoringSpeakerButton = speakerButton(this);
    m_pOnAirSpeakerButton = speakerButton(this);
    m_pInputSource2SpeakerButton = speakerButton(this);
    m_pMonitoringVolumeSlider = levelSlider(this, 130, 10, 10, QStringLiteral("100 %"));
    m_pOnAirVolumeSlider = levelSlider(this, 130, 10, 10, QStringLiteral("100%"));
    m_pInputSource2VolumeSlider = levelSlider(this, 130, 10, 10, QStringLiteral("100%"));
    m_pOnAirMixMicCheck = switchBox(this, QStringLiteral("MixMic"));
    m_pMonitoringMixMicCheck = switchBox(this, QStringLiteral("MixMic"));
    // The on-air switch is still disabled when the constructor ends. The monitoring switch is
    // decided again near the end, by whether a monitoring device is selected.
    for (QCheckBox *box : {m_pOnAirMixMicCheck, m_pMonitoringMixMicCheck}) {
        box->setFixedSize(60, 30);
        box->setEnabled(false);
    }
    m_pOnAirLevelLabel = plainLabel(this, QStringLiteral("Level"));
    m_pMonitoringLevelLabel = plainLabel(this, QStringLiteral("Level"));
    m_pInputSource2FaderLabel = plainLabel(this, QStringLiteral("Fader"));
    m_pOnAirDelayLabel = plainLabel(this, QStringLiteral("Delay"));
    m_pJitterToleranceCombo = deviceSelector(this, {QStringLiteral("Least"), QStringLiteral("Low"), QStringLiteral("High"),
                                                    QStringLiteral("Higher"), QStringLiteral("Highest")});
    // Takes back the borderless style that deviceSelector set; ApplyComboBoxStyle styles this
    // selector together with the other three later.
    m_pJitterToleranceCombo->setStyleSheet(QString());
    m_pInputAgcCheck = switchBox(this, QStringLiteral("Input AGC"));
    m_pOutputAgcCheck = switchBox(this, QStringLiteral("Output AGC"));
    m_pMonitoringAgcCheck = switchBox(this, QStringLiteral("Monitoring AGC"));
    // The Levelwise box's style draws every switch's text black, disabled or
    // not: a disabled one is greyed, as a disabled switch elsewhere is.
    for (QCheckBox *box : {m_pInputAgcCheck, m_pOutputAgcCheck, m_pMonitoringAgcCheck}) {
        box->setMaximumSize(100, 20);
        box->setStyleSheet(QStringLiteral("QCheckBox {border: 0;} QCheckBox:disabled {color: #999;}"));
    }
    m_pMonitoringAgcCheck->setEnabled(false);

    // The groups.
    m_pInputSource2Group->setTitle(QStringLiteral("Input Source 2"));
    m_pMonitoringGroup->setTitle(QStringLiteral("Monitoring Device"));
    for (QGroupBox *g : {m_pOnAirGroup, m_pMonitoringGroup, m_pInputSource2Group})
        g->setStyleSheet(QString::fromLatin1(DeviceGroupStyle));
    // The icons match the starting heights: collapse on the open on-air group, expand on the two
    // folded ones.
    qOpenedTalkbackDisplayMinimizeTbfirst =
        collapseButton(m_pInputSource2Group, "qOpenedTalkbackDisplayMinimizeTbfirst", ":/ORVI/Images/expand.png");
    qOnAIrMinimizeTbfirst = collapseButton(m_pOnAirGroup, "qOnAIrMinimizeTbfirst", ":/ORVI/Images/collapse.png");
    qMonitoringDisplayMinimizeTbfirst =
        collapseButton(m_pMonitoringGroup, "qMonitoringDisplayMinimizeTbfirst", ":/ORVI/Images/expand.png");
    qOpenedTalkbackDisplayMinimizeTbfirst->setEnabled(false);
    {
        // The controls were created as children of the page. Taking them into this layout makes
        // them children of the group, so they move and disappear together with it.
        auto *column = new QVBoxLayout(m_pInputSource2Group);
        column->setContentsMargins(1, 12, 2, 1);
        auto *top = centredRow({m_pInputSource2Meter, m_pInputSource2Combo});
        // Added behind the row's closing stretch, so it stands at the right edge, and the meter
        // and selector are centred in the width that remains.
        top->addWidget(m_pReportTimeLabel);
        column->addLayout(top);
        auto *fader = new QHBoxLayout;
        fader->addWidget(m_pInputSource2FaderLabel);
        fader->addLayout(centredRow({m_pInputSource2SpeakerButton, m_pInputSource2VolumeSlider}));
        column->addLayout(fader);
    }
    {
        auto *column = new QVBoxLayout(m_pOnAirGroup);
        column->setContentsMargins(0, 5, 2, 0);
        column->addLayout(centredRow({m_pOnAirMeter, m_pOnAirDeviceCombo}));
        auto *level = new QHBoxLayout;
        level->addWidget(m_pOnAirLevelLabel);
        level->addSpacing(40);
        level->addLayout(centredRow({m_pOnAirSpeakerButton, m_pOnAirVolumeSlider}));
        level->addWidget(m_pOnAirMixMicCheck, 0, Qt::AlignRight);
        level->addWidget(m_pMicMixSlider, 0, Qt::AlignRight);
        column->addLayout(level);
        // Outside host mode every control of this row is hidden later, and the row then takes up
        // no height of its own.
        auto *delay = new QHBoxLayout;
        delay->addWidget(m_pOnAirDelayLabel);
        delay->addSpacing(40);
        delay->addLayout(centredRow({m_pOnAirDelayCheck, m_pOnAirDelaySlider}));
        delay->addWidget(m_pBleepButton, 0, Qt::AlignRight);
        column->addLayout(delay);
    }
    {
        auto *column = new QVBoxLayout(m_pMonitoringGroup);
        column->setContentsMargins(0, 5, 2, 0);
        column->addLayout(centredRow({m_pMonitoringMeter, m_pMonitoringDeviceCombo}));
        auto *level = new QHBoxLayout;
        level->addWidget(m_pMonitoringLevelLabel);
        level->addSpacing(40);
        level->addLayout(centredRow({m_pMonitoringSpeakerButton, m_pMonitoringVolumeSlider}));
        level->addWidget(m_pMonitoringMixMicCheck, 0, Qt::AlignRight);
        column->addLayout(level);
    }
    m_pJitterToleranceGroup = new QGroupBox(QStringLiteral("Jitter Tolerance"));
    m_pJitterToleranceGroup->setStyleSheet(QStringLiteral("QGroupBox{font: bold 8px; border: 0;}"));
    m_pJitterToleranceGroup->setMaximumHeight(35);
    {
        auto *column = new QVBoxLayout(m_pJitterToleranceGroup);
        column->addSpacing(3);
        column->addWidget(m_pJitterToleranceCombo);
    }
    // The leading blanks push the title to the right. The trade mark sign is given by its code
    // point, so it does not depend on the encoding of the source.
    m_pLoudnessGroup->setTitle(QString(16, QLatin1Char(' ')) + QStringLiteral("Levelwise") + QChar(0x2122));
    m_pLoudnessGroup->setStyleSheet(QString::fromLatin1(LoudnessGroupStyle));
    {
        auto *column = new QVBoxLayout(m_pLoudnessGroup);
        auto *wave = new QLabel(m_pLoudnessGroup);
        wave->setMaximumSize(50, 15);
        wave->setPixmap(QPixmap(QStringLiteral(":/ORVI/Images/wave.png")));
        column->addWidget(wave);
        auto *agc = new QHBoxLayout;
        // Outside host mode the other two switches are hidden, so this one is centred instead of
        // set to the left.
        agc->addWidget(m_pInputAgcCheck, 0, hostMode ? Qt::AlignLeft : Qt::AlignHCenter);
        agc->addWidget(m_pOutputAgcCheck, 0, Qt::AlignHCenter);
        agc->addWidget(m_pMonitoringAgcCheck, 0, Qt::AlignRight);
        column->addLayout(agc);
    }

    for (QComboBox *combo : {m_pInputSource2Combo, m_pMonitoringDeviceCombo, m_pOnAirDeviceCombo, m_pJitterToleranceCombo})
        ApplyComboBoxStyle(combo);
    ApplyToolButtonStyle(m_pAddParticipantButton);

    // Of these controls the constructor can enable only two again, the monitoring speaker button
    // and the monitoring volume slider, in the check near its end.
    for (QWidget *control : {static_cast<QWidget *>(m_pInputSource2Combo),
                             static_cast<QWidget *>(qOpenedTalkbackDisplayMinimizeTbfirst),
                             static_cast<QWidget *>(m_pMonitoringDeviceCombo),
                             static_cast<QWidget *>(m_pMonitoringSpeakerButton),
                             static_cast<QWidget *>(m_pInputSource2SpeakerButton),
                             static_cast<QWidget *>(m_pMonitoringVolumeSlider),
                             static_cast<QWidget *>(m_pOnAirDelaySlider), static_cast<QWidget *>(m_pMicMixSlider),
                             static_cast<QWidget *>(m_pInputSource2VolumeSlider)})
        control->setEnabled(false);

    // The slots of the on-air group carry "Monitoring" in their names and those of
    // the monitoring group "OnAir": the slots act on the controls by member.
    const struct {
        // Each row below is one connection, and direct is passed on to ConnectToWindow as it
        // stands. Signals and slots are given as text, so the compiler does not notice a misspelt
        // or renamed one.
        QObject *sender;
        const char *signal;
        const char *slot;
        bool direct;
    } connections[] = {
        {m_pPreProcessingButton, "clicked()", "SetPreProcessingAudioParams", true},
        {m_pPreProcessCheck, "clicked()", "SetAudioParams", false},
        {m_pRecordButton, "clicked()", "CallRecord", true},
        {m_pOnAirDelayCheck, "stateChanged(int)", "OnDelayOnAir", false},
        {m_pOnAirMixMicCheck, "stateChanged(int)", "SetMicWithMonitor", false},
        {m_pInputAgcCheck, "stateChanged(int)", "OnApplyInputAGC", true},
        {m_pOutputAgcCheck, "stateChanged(int)", "OnApplyOutputAGC", true},
        {qOnAIrMinimizeTbfirst, "clicked()", "ExpandCollapseOnAirDisplayPanel", true},
        {m_pJitterToleranceCombo, "textActivated(QString)", "SetNetworkLatency", true},
        {m_pMonitoringDeviceCombo, "textActivated(QString)", "SetOutputDeviceForOnAir", true},
        {m_pOnAirDeviceCombo, "textActivated(QString)", "SetOutputDeviceForMonitoring", true},
        {m_pMonitoringSpeakerButton, "clicked()", "SetOnAirSpeaker", true},
        {m_pOnAirSpeakerButton, "clicked()", "SetMonitoringSpeaker", true},
        {m_pInputSource2SpeakerButton, "clicked()", "SetInputDevice2Speaker", false},
        {m_pOnAirVolumeSlider, "valueChanged(int)", "SetMonitoringVolume", false},
        {m_pMonitoringVolumeSlider, "valueChanged(int)", "SetOnAirVolume", false},
        {m_pOnAirDelaySlider, "valueChanged(int)", "SetOnAirDelay", false},
        {m_pMicMixSlider, "valueChanged(int)", "SetOnAirMicMixLevel", false},
        {m_pInputSource2VolumeSlider, "valueChanged(int)", "SetInputDevice2Volume", false},
    };
    // Runs after the starting values are set. stateChanged and valueChanged are also emitted for
    // changes made by code, so connecting earlier would run slots on a page that is only half
    // built.
    for (const auto &c : connections)
        w->ConnectToWindow(c.sender, c.signal, c.slot, c.direct);

    frameLayout->setContentsMargins(2, 2, 2, 2);
    // Holds the frame at no less than the size its layout needs.
    frameLayout->setSizeConstraint(QLayout::SetMinimumSize);
    frameLayout->addLayout(tableRow);
    // A host page leaves the two codec labels out of the layout and hides them below.
    if (!hostMode) {
        auto *codecRow = new QHBoxLayout;
        codecRow->addWidget(m_pIncomingCodecCaption, 0, Qt::AlignLeft);
        codecRow->addWidget(m_pIncomingCodecLabel, 0, Qt::AlignLeft);
        codecRow->addStretch();
        frameLayout->addLayout(codecRow);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pAddParticipantButton, 0, Qt::AlignLeft);
    buttons->addWidget(m_pJitterToleranceGroup, 0, Qt::AlignLeft);
    buttons->addWidget(m_pPreProcessGroup, 0, Qt::AlignLeft);
    buttons->addStretch();
    buttons->addWidget(m_pRecordButton, 0, Qt::AlignRight);
    frameLayout->addLayout(buttons);
    // This is the order of the groups from top to bottom. Their stretch factors are equal, but the
    // height limits set above take precedence, so spare height does not enlarge a folded group.
    for (QGroupBox *g : {m_pLoudnessGroup, m_pInputSource2Group, m_pOnAirGroup, m_pMonitoringGroup}) {
        frameLayout->addWidget(g, 132);
        frameLayout->addSpacing(2);
    }

    if (hostMode) {
        m_pIncomingCodecCaption->hide();
        m_pIncomingCodecLabel->hide();
        m_pOnAirGroup->setTitle(QStringLiteral("On Air Device"));
    } else {
        m_pOnAirGroup->setTitle(QStringLiteral("Output Device"));
        // The controls that only a host page offers. The list is kept in a member, so it is still
        // known after construction which controls are to stay out of sight. When m_nStlTransmitter
        // is 1, the microphone mix switch and slider join it.
        m_keptHidden = {m_pMonitoringGroup, m_pBleepButton, m_pOnAirDelayCheck, m_pOnAirDelaySlider,
                        m_pOnAirDelayLabel, m_pOutputAgcCheck, m_pMonitoringAgcCheck};
        if (w->m_nStlTransmitter == 1)
            m_keptHidden << m_pOnAirMixMicCheck << m_pMicMixSlider;
        for (QWidget *hidden : m_keptHidden)
            hidden->hide();
        // Replaces the device selected earlier by Off, so the check near the end leaves the
        // monitoring controls disabled.
        m_pMonitoringDeviceCombo->setCurrentIndex(0);
    }
    m_pPreProcessGroup->hide();
    // Taken after the reset above, so that each property agrees with the entry its selector shows;
    // outside host mode the monitoring one is 0.
    m_pOnAirDeviceCombo->setProperty("Index", m_pOnAirDeviceCombo->currentIndex());
    m_pMonitoringDeviceCombo->setProperty("Index", m_pMonitoringDeviceCombo->currentIndex());
    // Applies in both modes, unlike the test for the tile meters.
    if (!showMeters)
        m_pAddParticipantButton->hide();

    pageLayout->addWidget(m_pFrame);
    pageLayout->addSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    setProperty("ChatConferenceID", -1);

    m_pPopupMenu = new QMenu(this);
    m_pPopupMenu->setStyleSheet(QStringLiteral("background-color:white;border: 1px solid gray;"));
    m_pPopupMenu->addAction(QIcon(QStringLiteral(":/ORVI/Images/sendFileIcon.png")), QStringLiteral("Send File"));
    if (!hostMode) {
        m_pPopupMenu->addAction(QIcon(QStringLiteral(":/ORVI/Images/chatIconSmall.png")), QStringLiteral("Start Chat"));
        m_pPopupMenu->addAction(QIcon(QStringLiteral(":/ORVI/Images/previewOfflineRpt.png")),
                               QStringLiteral("Buffer Statistics"));
    }
    // Runs once all entries are in, so they all start disabled: one on a host page, three
    // otherwise.
    for (QAction *a : m_pPopupMenu->actions())
        a->setEnabled(false);
    m_pPopupMenu->hide();

    // Index 0 is Off. With a device at index 2, for example, the three controls are enabled;
    // whether they are visible is settled separately below.
    const bool monitoringOn = m_pMonitoringDeviceCombo->currentIndex() != 0;
    for (QWidget *control : {static_cast<QWidget *>(m_pMonitoringSpeakerButton),
                             static_cast<QWidget *>(m_pMonitoringVolumeSlider),
                             static_cast<QWidget *>(m_pMonitoringMixMicCheck)})
        control->setEnabled(monitoringOn);

    CompactSettingsPanel();
    // Forced to 1 right before the call, so the slot finds the same value each time a page is
    // built, whatever an earlier page or the operator left there.
    f.qOpenedCallsDisplayMinimizeTb->setProperty("IsExpanded", 1);
    w->ExpandCollapseCallsDisplayPanel();

    // These are the contents of the two folded groups. A widget hidden explicitly stays hidden
    // when its page is shown, so both groups appear as titles only. Whether a control is enabled
    // does not change here.
    for (QWidget *hidden : {static_cast<QWidget *>(m_pInputSource2Meter), static_cast<QWidget *>(m_pInputSource2Combo),
                            static_cast<QWidget *>(m_pReportTimeLabel), static_cast<QWidget *>(m_pInputSource2FaderLabel),
                            static_cast<QWidget *>(m_pInputSource2SpeakerButton),
                            static_cast<QWidget *>(m_pInputSource2VolumeSlider),
                            static_cast<QWidget *>(m_pMonitoringMeter), static_cast<QWidget *>(m_pMonitoringDeviceCombo),
                            static_cast<QWidget *>(m_pMonitoringLevelLabel),
                            static_cast<QWidget *>(m_pMonitoringSpeakerButton),
                            static_cast<QWidget *>(m_pMonitoringVolumeSlider),
                            static_cast<QWidget *>(m_pMonitoringMixMicCheck)})
        hidden->hide();
}

// Moves the input device and outgoing codec frames into the first row of the station settings
// panel, hides the other two frames and fixes the panel's height. The constructor of each call
// page runs it, so it must bear repeating: addWidget first takes a widget out of the layout it is
// in, and a second run leaves the same two frames at the end of the row in the same order.
void CallPage::CompactSettingsPanel()
{
    MainForm &f = g_MainForm;
    if (QLayout *panel = f.radioStationSettingsGb->layout()) {
        // An empty layout gives a null item here. Unless the first item is itself a box layout
        // nothing is changed, neither the hidden frames nor the height, so the panel is never left
        // half rearranged.
        QLayoutItem *first = panel->itemAt(0);
        if (auto *row = qobject_cast<QBoxLayout *>(first ? first->layout() : nullptr)) {
            row->addWidget(f.inputDevice1Frame);
            row->addWidget(f.outgoingCodecFrame);
            if (f.outgoingCodecFrame->layout())
                f.outgoingCodecFrame->layout()->setAlignment(Qt::AlignTop);
            f.incomingCodecFrame->hide();
            f.outputDeviceFrame->hide();
            f.radioStationSettingsGb->setFixedHeight(60);
        }
    }
}

// Builds the contact page, which has only a name, a picture and the codec text. The timer, tiles,
// audio controls and connections of the other constructor are not made here, so code that serves
// both kinds of page has to tell them apart before it uses those members.
CallPage::CallPage(QWidget *parent, int contactIndex)
    : QWidget(parent)
{
    setAcceptDrops(true);
    m_pFrame = new QFrame(this);
    m_pFrame->setStyleSheet(QString::fromLatin1(FrameStyle));
    auto *column = new QVBoxLayout(m_pFrame);
    // This may be null, and the page is built all the same: the name falls back to "Anonymous" and
    // the picture stays empty.
    const MainScreen *w = MainScreen::existingInstance();
    const TileContact who = w ? tileContact(w, contactIndex) : TileContact{QStringLiteral("Anonymous"), QString(), QString()};
    column->addWidget(new QFrame(m_pFrame));
    m_pContactNameLabel = PlainText::AsWritten(new QLabel(who.name, m_pFrame));
    m_pContactNameLabel->setStyleSheet(QStringLiteral("font: bold 13px; color: black; border: 0;"));
    m_pContactNameLabel->setMaximumHeight(50);
    m_pContactNameLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_pContactNameLabel, 0, Qt::AlignHCenter);
    m_pContactPictureLabel = new QLabel(m_pFrame);
    m_pContactPictureLabel->setFixedSize(100, 100);
    m_pContactPictureLabel->setStyleSheet(QStringLiteral("border: 2px solid #ac824c; border-radius: 10px;"));
    // The index is tested again because tileContact gives only a stock image, and at() needs a
    // valid index. For an unknown contact the bordered label stays empty. A picture is stretched
    // to 100 by 100 whatever its proportions.
    if (w && contactIndex >= 0 && contactIndex < w->PhonebookContacts.size())
        m_pContactPictureLabel->setPixmap(QPixmap(w->PhonebookContacts.at(contactIndex).Picture)
                                              .scaled(100, 100, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    column->addWidget(m_pContactPictureLabel, 0, Qt::AlignHCenter);
    m_pIncomingCodecCaption = new QLabel(QStringLiteral("Incoming Codec :"), m_pFrame);
    m_pIncomingCodecLabel = PlainText::AsWritten(new QLabel(QStringLiteral("AAC32"), m_pFrame));
    for (QLabel *label : {m_pIncomingCodecCaption, m_pIncomingCodecLabel})
        label->setStyleSheet(QString::fromLatin1(CodecTextStyle));
    // Caption and codec sit between two stretches, so they stay side by side and are centred as a
    // pair.
    column->addLayout(centredRow({m_pIncomingCodecCaption, m_pIncomingCodecLabel}));
    column->addWidget(new QFrame(m_pFrame));
    auto *page = new QVBoxLayout(this);
    // Without margins the frame reaches the edges of the page, as it does on a call page.
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(m_pFrame);
}
