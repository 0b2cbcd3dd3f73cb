/*
 * Applies the form to a QMainWindow once and compares the resulting widget tree with hand-written
 * tables of names, classes, parents, geometries and size limits. The same rows serve twice: as
 * test data, one case per widget, and as one joined list for checks that span the whole form, such
 * as stacking order and hidden widgets. Other slots pin single properties, texts, pictures and the
 * pages of the stacked widgets. These read one shared window that is set up first and never shown,
 * while the slots that follow the focus chain, press Tab or grab a picture build a window of their
 * own.
 */
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>

#include "ui_MainWindow.h"
#include "ShownPictures.h"

// The main window form applied to a plain QMainWindow, as start-up applies it
// to the console's window.
namespace {

// QWIDGETSIZE_MAX is Qt's default maximum for a widget's width and height, so U in a row means
// that direction has no upper limit. A maximum of {U, 30} caps the height at 30 and leaves the
// width free.
constexpr int U = QWIDGETSIZE_MAX;
// A default-constructed QRect has zero width and height, so isNull() holds and checkRow skips the
// geometry comparison. QRect judges null by the size alone, whatever the position, so a row that
// wants its position compared needs a size that is not zero by zero.
const QRect Placed;                 // geometry given by a layout or a stacked widget: not compared

// One expected widget. The members are filled by position, so a row that only limits the maximum
// must still write the minimum: IconLabel gives {0, 0} before {25, 25}. Where a row stops early,
// the defaults are Qt's own for a plain widget, and they are compared too, so leaving the limits
// out asserts that the widget has none.
struct Row
{
    // Serves as the object name to look up and as the test's data tag, so it has to be unique
    // within the window and spelled exactly as the form sets it.
    const char* name;
    // The class name reported by the widget's meta-object, compared exactly, so a base class name
    // does not match. IconsTableForCalls is the exception and is checked by a cast in checkRow.
    const char* cls;
    // Object name of the direct parent, not of some ancestor further up.
    const char* parent;
    QRect geometry;
    QSize min = QSize(0, 0);
    QSize max = QSize(U, U);
};

// Rows in creation order; later siblings lie above earlier ones.
const Row windowRows[] = {
    {"centralwidget", "QWidget", "MainWindow", Placed, {350, 0}},
    {"statusBarFrame", "QFrame", "centralwidget", {0, 680, 1199, 30}, {16, 30}, {U, 30}},
    {"verticalLayout_2", "QWidget", "statusBarFrame", {-26, 694, 1171, 61}},
    {"statusBarFrame_2", "QFrame", "verticalLayout_2", Placed},
    {"frame_5", "QFrame", "statusBarFrame_2", {50, 30, 152, 28}},
    {"toolButton_13", "QToolButton", "frame_5", {35, 4, 25, 20}},
    {"toolButton_14", "QToolButton", "frame_5", {6, 4, 25, 20}},
    {"horizontalSlider_3", "QSlider", "frame_5", {63, 5, 81, 19}},
    {"settingsFrame", "QFrame", "statusBarFrame", {8, -11, 91, 41}, {91, 41}, {91, 41}},
    {"toolButton_17", "QToolButton", "settingsFrame", {33, 14, 25, 20}},
    {"toolButton_19", "QToolButton", "settingsFrame", {5, 14, 25, 20}},
    {"toolButton_20", "QToolButton", "settingsFrame", {60, 14, 25, 20}},
    {"statusBarFillerFrame1", "QFrame", "settingsFrame", {95, 0, 81, 61}},
    {"statusLabel", "QLabel", "statusBarFrame", {10, 31, 0, 0}},
    {"collapseOnPhoneSideTb", "QToolButton", "statusBarFrame", {1150, 0, 52, 25}, {52, 25}, {52, 25}},
    {"expandOnPhoneSideTb", "QToolButton", "statusBarFrame", {1120, 0, 52, 25}, {52, 25}, {52, 25}},
    {"qInstanceCountLabel", "QLabel", "statusBarFrame", {5, 5, 130, 25}},
    {"STLlabel", "QLabel", "statusBarFrame", {110, 0, 161, 31}},
    {"qSaveChangesTb", "QToolButton", "statusBarFrame", {290, 8, 50, 20}},
    {"topBarFrame", "QFrame", "centralwidget", {0, 0, 1209, 35}, {16, 35}, {U, 35}},
    {"topBarMaxMinFrame", "QFrame", "topBarFrame", {1130, 10, 40, 20}, {40, 20}, {40, 20}},
    {"minimizeAppTb", "QToolButton", "topBarMaxMinFrame", {0, 0, 20, 20}},
    {"closeAppTb", "QToolButton", "topBarMaxMinFrame", {20, 0, 20, 20}},
    {"topBarSubFrame", "QFrame", "topBarFrame", {0, 0, 121, 21}},
    {"label", "QLabel", "topBarFrame", {40, 6, 270, 25}, {0, 0}, {U, 25}},
    {"IconLabel", "QLabel", "topBarFrame", {2, 4, 25, 25}, {0, 0}, {25, 25}},
    {"contentsFrame", "QFrame", "centralwidget", {70, -20, 1209, 648}},
    {"phoneAreaStartUpFrame", "QFrame", "contentsFrame", {10, 10, 350, 651}},
    {"startUpStackedWidget", "QStackedWidget", "phoneAreaStartUpFrame", {10, 0, 561, 651}, {350, 16}},
    {"menuBar", "QMenuBar", "MainWindow", {0, 0, 1200, 22}},
};

// The first two pages of startUpStackedWidget, which is itself a row of windowRows. Rows of
// different parents may be mixed, as the children of imageFrame are here, because
// siblingsStackInCreationOrder keeps a separate position for each parent. Only the order among
// siblings counts.
const Row loginRows[] = {
    {"loginPage", "QWidget", "startUpStackedWidget", Placed},
    {"serverLabel", "QLabel", "loginPage", {50, 340, 289, 15}, {0, 0}, {U, 15}},
    {"passwdLineEdit", "QLineEdit", "loginPage", {51, 236, 281, 20}, {20, 20}, {U, 20}},
    {"serverLocationCb", "QComboBox", "loginPage", {50, 360, 281, 20}, {72, 20}, {U, 20}},
    {"userNameLabel", "QLabel", "loginPage", {51, 138, 289, 15}, {0, 0}, {U, 15}},
    {"loginTb", "QPushButton", "loginPage", {226, 410, 91, 30}, {91, 30}, {91, 30}},
    {"passwordLabel", "QLabel", "loginPage", {51, 215, 289, 15}, {0, 0}, {U, 15}},
    {"loginPageFillerFrame", "QFrame", "loginPage", {50, 480, 271, 80}},
    {"idCreationLabel", "QLabel", "loginPage", {50, 190, 201, 15}, {15, 15}, {U, 15}},
    {"forgotPasswordLbl", "QLabel", "loginPage", {50, 260, 141, 19}, {15, 15}},
    {"findServersLabel", "QLabel", "loginPage", {50, 390, 131, 19}, {15, 15}},
    // The combo box look's minimum width gives these boxes a minimum of 72 pixels.
    {"qUserNameCB", "QComboBox", "loginPage", {51, 159, 281, 20}, {72, 0}},
    {"imageFrame", "QFrame", "loginPage", {-10, 0, 471, 141}},
    {"mainPageLogoLabel", "QLabel", "imageFrame", {40, 10, 281, 111}, {281, 111}, {289, 111}},
    {"imageFillerFrameLeft", "QFrame", "imageFrame", {10, 30, 21, 80}},
    {"imageFillerFrameRight", "QFrame", "imageFrame", {320, 40, 21, 80}},
    {"qInterfaceIPLabel", "QLabel", "loginPage", {50, 289, 281, 15}},
    {"qInterfaceIpCB", "QComboBox", "loginPage", {50, 310, 281, 20}, {72, 0}},
    {"LoadingPhonebookPage", "QWidget", "startUpStackedWidget", Placed},
    {"loadingLabel", "QLabel", "LoadingPhonebookPage", {20, 210, 289, 100}},
    {"menuFrameHelp", "QFrame", "LoadingPhonebookPage", {-20, 0, 331, 16}, {55, 16}, {355, 16}},
};

// The third page of startUpStackedWidget. phoneAreaFrame appears here with only its first child,
// phoneAreaStackWidget; its later children fill panelRows, so that table has to follow this one in
// allRows.
const Row phonePageRows[] = {
    {"phoneAreaPage", "QWidget", "startUpStackedWidget", Placed},
    {"userStatusFrame", "QFrame", "phoneAreaPage", {0, 0, 331, 20}, {331, 20}, {U, 30}},
    {"hostOnlineStatusTb", "QToolButton", "userStatusFrame", {0, 4, 35, 30}, {30, 25}, {40, 30}},
    {"UserNameToolButton", "QToolButton", "userStatusFrame", {43, 0, 291, 17}},
    {"phoneAreaFrame", "QFrame", "phoneAreaPage", {20, 10, 331, 530}},
    {"phoneAreaStackWidget", "QStackedWidget", "phoneAreaFrame", {1, 1, 327, 128}},
    {"phonebookPage", "QWidget", "phoneAreaStackWidget", Placed},
    {"phoneBookFrame", "QFrame", "phonebookPage", {0, 0, 331, 131}},
    {"phonebookGroupBox", "QGroupBox", "phoneBookFrame", {0, 0, 327, 15}, {327, 15}, {10000, 15}},
    {"groupBox_18", "QGroupBox", "phonebookGroupBox", {20, 570, 301, 61}},
    {"label_42", "QLabel", "groupBox_18", {10, 16, 35, 35}},
    {"label_43", "QLabel", "groupBox_18", {50, 16, 35, 35}},
    {"label_44", "QLabel", "groupBox_18", {90, 15, 35, 35}},
    {"phoneBookGroupBoxTitle", "QLabel", "phonebookGroupBox", {150, 0, 91, 16}},
    {"qPhonebookTable", "QTableWidget", "phoneBookFrame", {0, 30, 327, 121}, {327, 0}},
    {"phoneBookGadgetsFrame", "QFrame", "phoneBookFrame", {0, 10, 331, 30}, {16, 30}, {U, 30}},
    {"addContactTb", "QToolButton", "phoneBookGadgetsFrame", {4, 1, 25, 25}, {0, 0}, {30, 30}},
    {"searchGroupBox", "QGroupBox", "phoneBookGadgetsFrame", {123, 0, 191, 30}, {2, 30}, {U, 30}},
    {"searchLabel", "QLabel", "searchGroupBox", {2, 4, 20, 20}, {0, 20}, {20, 20}},
    {"searchTextTb", "QToolButton", "searchGroupBox", {16, 0, 171, 20}, {0, 20}, {U, 20}},
    {"searchText", "QLineEdit", "searchGroupBox", {166, 6, 12, 20}, {0, 0}, {U, 20}},
    {"closeSearchTb", "QToolButton", "searchGroupBox", {210, 0, 20, 20}, {20, 20}, {20, 20}},
    {"qAddFromGroupBox", "QGroupBox", "phoneBookGadgetsFrame", {32, 0, 81, 30}, {81, 30}, {U, 30}},
    {"qAddFromServerRadioButton", "QRadioButton", "qAddFromGroupBox", {0, 0, 84, 16}, {84, 0}},
    {"qAddFixedIPRadioButton", "QRadioButton", "qAddFromGroupBox", {0, 14, 84, 16}, {84, 0}},
    {"page_6", "QWidget", "phoneAreaStackWidget", Placed},
    {"phoneButtonsFrame", "QFrame", "phoneAreaPage", {9, 530, 331, 70}, {321, 70}, {331, 70}},
    {"shareTabButton", "QToolButton", "phoneButtonsFrame", {148, 41, 75, 25}},
    {"phonebookTb", "QToolButton", "phoneButtonsFrame", {110, 19, 121, 38}, {0, 0}, {155, 70}},
    {"connectTb", "QToolButton", "phoneButtonsFrame", {31, 19, 81, 38}, {60, 30}},
    {"disconnectTb", "QToolButton", "phoneButtonsFrame", {229, 19, 60, 38}, {60, 30}},
    {"separationLine", "QFrame", "phoneAreaPage", {340, 0, 16, 631}, {5, 16}},
    {"coverUpFrame_2", "QFrame", "phoneAreaPage", {353, 610, 81, 81}},
    {"frame_6", "QFrame", "coverUpFrame_2", {170, -50, 111, 61}},
    {"coverUpFrame_3", "QFrame", "coverUpFrame_2", {50, 10, 81, 81}},
    {"frame_8", "QFrame", "coverUpFrame_3", {170, -50, 111, 61}},
};

// Everything below phoneAreaFrame other than its stacked widget. Row order matters because these
// panels overlap: radioStationSettingsGb covers heights 350 to 430 and the device and codec
// frames, also placed at 350, are created after it and so lie on top. callsTable, by contrast,
// starts exactly where its header ends, at 129 + 15 = 144.
const Row panelRows[] = {
    {"callsTable", "IconsTableForCalls", "phoneAreaFrame", {1, 144, 327, 55}, {327, 55}, {U, 55}},
    {"callsGroupBox_min", "QGroupBox", "phoneAreaFrame", {1, 129, 327, 15}, {327, 15}, {U, 15}},
    {"groupBox_14", "QGroupBox", "callsGroupBox_min", {20, 570, 301, 61}},
    {"label_30", "QLabel", "groupBox_14", {10, 16, 35, 35}},
    {"label_31", "QLabel", "groupBox_14", {50, 16, 35, 35}},
    {"label_32", "QLabel", "groupBox_14", {90, 15, 35, 35}},
    {"label_11", "QLabel", "callsGroupBox_min", {150, 0, 91, 16}},
    {"qOpenedCallsDisplayMinimizeTb", "QToolButton", "callsGroupBox_min", {4, 3, 10, 10}, {0, 0}, {10, 10}},
    {"coverUpFrame", "QFrame", "phoneAreaFrame", {10, 380, 327, 128}},
    {"frame_2", "QFrame", "coverUpFrame", {170, -50, 111, 61}},
    {"addToCallApplyTb", "QToolButton", "coverUpFrame", {55, 100, 92, 25}, {0, 0}, {92, 25}},
    {"addToCallCancelTb", "QToolButton", "coverUpFrame", {146, 100, 50, 25}, {0, 0}, {50, 25}},
    {"addToChatApplyTb", "QToolButton", "coverUpFrame", {0, 0, 92, 25}, {0, 0}, {92, 25}},
    {"addToChatCancelTb", "QToolButton", "coverUpFrame", {10, 10, 50, 25}, {0, 0}, {50, 25}},
    {"radioStationSettingsGb", "IconsTableForCalls", "phoneAreaFrame", {0, 350, 327, 80}, {0, 40}, {U, 80}},
    {"codecSettingsHeader", "QGroupBox", "phoneAreaFrame", {0, 340, 327, 15}, {327, 15}, {U, 15}},
    {"groupBox_16", "QGroupBox", "codecSettingsHeader", {20, 570, 301, 61}},
    {"label_36", "QLabel", "groupBox_16", {10, 16, 35, 35}},
    {"label_37", "QLabel", "groupBox_16", {50, 16, 35, 35}},
    {"label_38", "QLabel", "groupBox_16", {90, 15, 35, 35}},
    {"label_14", "QLabel", "codecSettingsHeader", {150, 0, 91, 16}},
    {"qSettingsPanelMinimizeTb", "QToolButton", "codecSettingsHeader", {4, 2, 14, 12}},
    {"inputDevice1Frame", "QFrame", "phoneAreaFrame", {0, 350, 101, 51}},
    {"audioDeviceCb", "QComboBox", "inputDevice1Frame", {0, 20, 107, 20}, {72, 20}, {U, 20}},
    {"inputDevice1Lbl", "QLabel", "inputDevice1Frame", {10, 0, 91, 15}, {0, 15}, {U, 15}},
    {"inputDev1VolSlider", "QSlider", "inputDevice1Frame", {0, 40, 71, 19}, {0, 19}, {U, 19}},
    {"inputDev1SpeakerTb", "QToolButton", "inputDevice1Frame", {73, 36, 25, 25}, {0, 0}, {30, 30}},
    {"outgoingCodecFrame", "QFrame", "phoneAreaFrame", {200, 350, 111, 51}},
    {"outgoingCodecLabel", "QLabel", "outgoingCodecFrame", {0, 0, 101, 15}, {0, 15}, {U, 15}},
    {"codecCb", "QComboBox", "outgoingCodecFrame", {0, 20, 107, 20}, {72, 20}, {U, 20}},
    {"outputDeviceFrame", "QFrame", "phoneAreaFrame", {100, 350, 101, 51}},
    // Its maximum height lies below its minimum: the minimum wins.
    {"outputDeviceCb", "QComboBox", "outputDeviceFrame", {0, 20, 72, 20}, {72, 20}, {U, 18}},
    {"outputDeviceLabel", "QLabel", "outputDeviceFrame", {10, 0, 91, 15}, {0, 15}, {U, 15}},
    {"outputDevVolSlider", "QSlider", "outputDeviceFrame", {0, 40, 61, 19}, {0, 19}, {U, 19}},
    {"outputDevSpeakerTb", "QToolButton", "outputDeviceFrame", {70, 40, 25, 25}, {0, 0}, {30, 30}},
    {"chatFrame", "QFrame", "phoneAreaFrame", {10, 250, 311, 80}},
    {"chatsTable", "IconsTableForCalls", "chatFrame", {0, 41, 330, 60}, {330, 60}, {U, 60}},
    {"chatsGroupBox_min", "QGroupBox", "chatFrame", {-1, 31, 327, 15}, {327, 15}, {U, 15}},
    {"groupBox_15", "QGroupBox", "chatsGroupBox_min", {20, 570, 301, 61}},
    {"label_33", "QLabel", "groupBox_15", {10, 16, 35, 35}},
    {"label_34", "QLabel", "groupBox_15", {50, 16, 35, 35}},
    {"label_35", "QLabel", "groupBox_15", {90, 15, 35, 35}},
    {"label_13", "QLabel", "chatsGroupBox_min", {150, 2, 100, 16}, {0, 0}, {100, 16}},
    {"chatAreaStackedWidget", "QStackedWidget", "chatFrame", {0, 15, 327, 16}},
    {"page_9", "QWidget", "chatAreaStackedWidget", Placed},
    {"page_10", "QWidget", "chatAreaStackedWidget", Placed},
    {"currentChatGroupBox", "QGroupBox", "chatFrame", {0, 0, 277, 20}, {277, 15}, {277, 20}},
    {"groupBox_19", "QGroupBox", "currentChatGroupBox", {20, 570, 301, 61}},
    {"label_45", "QLabel", "groupBox_19", {10, 16, 35, 35}},
    {"label_46", "QLabel", "groupBox_19", {50, 16, 35, 35}},
    {"label_47", "QLabel", "groupBox_19", {90, 15, 35, 35}},
    {"currentChatMinTb", "QToolButton", "currentChatGroupBox", {259, 0, 20, 20}, {0, 0}, {20, 20}},
    {"label_10", "QLabel", "currentChatGroupBox", {91, 2, 100, 16}},
    {"editProfileGroupBox", "IconsTableForCalls", "phoneAreaFrame", {0, 180, 321, 100}, {0, 100}, {U, 100}},
    {"qUserPicture", "QLabel", "phoneAreaFrame", {10, 180, 70, 70}, {0, 0}, {70, 70}},
    {"editProfileToolButton", "QToolButton", "phoneAreaFrame", {150, 210, 101, 30}, {0, 0}, {U, 30}},
    {"qStionIDLabel", "QLabel", "phoneAreaFrame", {160, 190, 46, 14}},
    {"incomingCodecFrame", "QFrame", "phoneAreaFrame", {100, 350, 101, 51}},
    {"incomingCodecLabel", "QLabel", "incomingCodecFrame", {10, 0, 101, 15}, {0, 15}, {U, 15}},
    {"incomingCodecCb", "QComboBox", "incomingCodecFrame", {0, 20, 107, 20}, {72, 20}, {U, 20}},
    {"TalkbackmainHeader", "QGroupBox", "phoneAreaFrame", {10, 10, 327, 15}, {327, 15}, {U, 15}},
    {"groupBox_17", "QGroupBox", "TalkbackmainHeader", {20, 570, 301, 61}},
    {"label_39", "QLabel", "groupBox_17", {10, 16, 35, 35}},
    {"label_40", "QLabel", "groupBox_17", {50, 16, 35, 35}},
    {"label_41", "QLabel", "groupBox_17", {90, 15, 35, 35}},
    {"label_15", "QLabel", "TalkbackmainHeader", {150, 0, 71, 16}},
    {"qTalkbackPanelMinimizeTb", "QToolButton", "TalkbackmainHeader", {4, 2, 14, 12}},
    {"TalkbackDeviceCb", "QComboBox", "phoneAreaFrame", {220, 220, 107, 20}, {72, 20}, {U, 20}},
    {"m_pMixOutputTalkbackSlider", "QSlider", "phoneAreaFrame", {270, 270, 85, 10}, {85, 10}, {85, 10}},
    {"qOrviIDLabel", "QLabel", "phoneAreaFrame", {280, 280, 46, 14}},
    {"qLocalIDLabel", "QLabel", "phoneAreaFrame", {290, 290, 46, 14}},
};

// Expected tab order, where each name must be followed directly by the next. The first seven are
// the login page's controls, which tabbingOnTheLoginPage also walks with real key presses.
// tabChainRunsInOrder pins the number of names, so adding or removing one means changing that
// number as well.
const char* const tabChain[] = {
    "qUserNameCB", "idCreationLabel", "passwdLineEdit", "forgotPasswordLbl", "serverLocationCb", "findServersLabel",
    "loginTb", "callsTable", "editProfileGroupBox", "editProfileToolButton", "currentChatMinTb", "chatsTable",
    "toolButton_13", "qPhonebookTable", "radioStationSettingsGb", "searchTextTb", "addToChatApplyTb",
    "addToChatCancelTb", "inputDev1SpeakerTb", "outputDevVolSlider", "outputDeviceCb", "outputDevSpeakerTb",
    "codecCb", "addToCallApplyTb", "addToCallCancelTb", "connectTb", "phonebookTb", "shareTabButton",
    "disconnectTb", "toolButton_19", "toolButton_17", "toolButton_20", "audioDeviceCb", "inputDev1VolSlider",
    "closeSearchTb", "qSettingsPanelMinimizeTb", "searchText", "expandOnPhoneSideTb", "collapseOnPhoneSideTb",
    "horizontalSlider_3", "toolButton_14", "minimizeAppTb", "closeAppTb", "UserNameToolButton",
    "hostOnlineStatusTb", "qOpenedCallsDisplayMinimizeTb", "addContactTb",
};

// Joins the tables in creation order, which the sibling check depends on: with panelRows before
// phonePageRows, phoneAreaStackWidget would come after its younger siblings and the check would
// fail. The pointers refer to the constant arrays above, so they stay valid for the whole run.
QList<const Row*> allRows()
{
    QList<const Row*> rows;
    for (const Row& r : windowRows) rows << &r;
    for (const Row& r : loginRows) rows << &r;
    for (const Row& r : phonePageRows) rows << &r;
    for (const Row& r : panelRows) rows << &r;
    return rows;
}

// Turns a table into test data. Taking the array by reference lets the compiler deduce N and keeps
// the range loop usable; a plain pointer would lose the length. The row's name becomes the data
// tag, from which checkRow learns which widget to look up, so it has no column of its own.
template <size_t N>
void addRows(const Row (&rows)[N])
{
    // The column names and types have to match the QFETCH lines in checkRow exactly, since QtTest
    // pairs them by name and rejects a different type at run time.
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QSize>("min");
    QTest::addColumn<QSize>("max");
    for (const Row& r : rows)
        QTest::newRow(r.name) << QString(r.cls) << QString(r.parent) << r.geometry << r.min << r.max;
}

} // namespace

// QtTest runs the private slots in the order they are declared, against one window shared by the
// whole object. A slot that changed that window would alter what later slots see, so a test that
// needs to show it or move the focus should create a local window, as the last three do.
class TstMainWindowForm : public QObject
{
    Q_OBJECT
    QMainWindow window;
    Ui_MainWindow ui;

    // Looks a widget up by object name and gives null when there is none of that name and type.
    // findChild searches descendants only, so the window's own name is tested first. The
    // const_cast is needed because the method is const while its callers expect a pointer they can
    // modify.
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        if (window.objectName() == QLatin1String(name))
            return qobject_cast<T*>(const_cast<QMainWindow*>(&window));
        return window.findChild<T*>(QLatin1String(name));
    }

    // Shared body of the four row-driven tests. A failing QCOMPARE or QVERIFY returns from this
    // function only, not from the slot that called it. The slots do nothing after the call; one
    // that did more would carry on after a failure here.
    void checkRow()
    {
        QFETCH(QString, cls);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        QFETCH(QSize, min);
        QFETCH(QSize, max);
        // The data tag is the object name. Asking for the full list rather than the first match
        // lets the count of one catch a duplicate name as well as an absent widget, and makes
        // first() valid on the list.
        const QList<QWidget*> all = window.findChildren<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(all.size(), 1);
        QWidget* w = all.first();
        // The table class adds no meta-object of its own.
        if (cls == "IconsTableForCalls")
            QVERIFY(dynamic_cast<IconsTableForCalls*>(w));
        else
            QCOMPARE(QString(w->metaObject()->className()), cls);
        QVERIFY(w->parentWidget());
        QCOMPARE(w->parentWidget()->objectName(), parent);
        // Rows marked Placed get their rectangle from a layout or a stacked widget, so only their
        // geometry is passed over. Their size limits are still compared below, such as the minimum
        // width of 350 for centralwidget.
        if (!geometry.isNull())
            QCOMPARE(w->geometry(), geometry);
        QCOMPARE(w->minimumSize(), min);
        QCOMPARE(w->maximumSize(), max);
    }

private slots:
    // QtTest calls this slot by its name once, before the first test, so the members of ui are
    // usable in every slot that follows.
    void initTestCase()
    {
        ui.setupUi(&window);
    }

    // QtTest pairs a slot with the one of the same name ending in _data: that one fills the table
    // first, then the test runs once per row. A new table therefore needs both slots, and also a
    // line in allRows to take part in the checks over the whole form.
    void windowTree_data() { addRows(windowRows); }
    void windowTree() { checkRow(); }
    void loginPages_data() { addRows(loginRows); }
    void loginPages() { checkRow(); }
    void phoneAreaPage_data() { addRows(phonePageRows); }
    void phoneAreaPage() { checkRow(); }
    void phoneAreaPanels_data() { addRows(panelRows); }
    void phoneAreaPanels() { checkRow(); }

    // Where siblings overlap, the one created later must lie above (stacked pages
    // are ordered by their stacked widget instead).
    void siblingsStackInCreationOrder()
    {
        // Position of the last sibling seen, by parent. A parent not met yet gives -1, so a first
        // child at index 0 passes.
        QHash<QWidget*, int> lastIndex;
        for (const Row* r : allRows()) {
            QWidget* w = find(r->name);
            QWidget* parent = w->parentWidget();
            if (qobject_cast<QStackedWidget*>(parent))
                continue;
            // Qt keeps child widgets in children() from bottom to top, and raise() or lower()
            // moves them within it. The list also holds objects that are not widgets, such as
            // layouts, so indexes may have gaps; the check asks only that they rise.
            const int at = parent->children().indexOf(w);
            QVERIFY2(at > lastIndex.value(parent, -1), r->name);
            lastIndex[parent] = at;
        }
        // The loop compares siblings only with one another. This fixes the bottom end: nothing,
        // not even a layout, comes before statusBarFrame among the central widget's children.
        QCOMPARE(ui.centralwidget->children().indexOf(ui.statusBarFrame), 0);
    }

    void formMembersAreTheNamedWidgets()
    {
        // The lookup uses QTableWidget because findChild matches by meta-object, and the table
        // class has none of its own to be matched by.
        QCOMPARE(ui.callsTable, find<QTableWidget>("callsTable"));
        QCOMPARE(ui.qUserNameCB, find<QComboBox>("qUserNameCB"));
        QCOMPARE(ui.qLocalIDLabel, find<QLabel>("qLocalIDLabel"));
        // Despite its name, verticalLayout_2 is a widget, and vboxLayout is the layout set on it.
        // That layout holds statusBarFrame_2 and so decides its rectangle, which is why that row
        // is marked Placed.
        QCOMPARE(ui.vboxLayout, ui.verticalLayout_2->layout());
        QCOMPARE(ui.vboxLayout->objectName(), QString("vboxLayout"));
        QCOMPARE(ui.vboxLayout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(ui.vboxLayout->count(), 1);
        QCOMPARE(ui.vboxLayout->itemAt(0)->widget(), ui.statusBarFrame_2);
    }

    void windowAfterSetUp()
    {
        QCOMPARE(window.objectName(), QString("MainWindow"));
        QCOMPARE(window.size(), QSize(1200, 750));
        QCOMPARE(window.windowTitle(), QString("ORVI Professional : Studio Contributor"));
        QCOMPARE(window.windowModality(), Qt::NonModal);
        QCOMPARE(window.sizePolicy().verticalStretch(), 9);
        QCOMPARE(window.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(window.iconSize(), QSize(10, 10));
        QCOMPARE(window.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QVERIFY(IconShows(window.windowIcon(), ":/ORVI/Images/orviIcon.png"));
        QVERIFY(window.styleSheet().contains("TextureLinedBrown.png"));
        QCOMPARE(window.centralWidget(), ui.centralwidget);
        QCOMPARE(window.menuBar(), ui.menuBar);
        QVERIFY(ui.menuBar->actions().isEmpty());

        // Pages are pinned by index as well as by identity: a page inserted ahead of another would
        // shift the numbers after it even though each widget still existed under its name.
        QCOMPARE(ui.startUpStackedWidget->count(), 3);
        QCOMPARE(ui.startUpStackedWidget->widget(0), ui.loginPage);
        QCOMPARE(ui.startUpStackedWidget->widget(1), ui.LoadingPhonebookPage);
        QCOMPARE(ui.startUpStackedWidget->widget(2), ui.phoneAreaPage);
        QCOMPARE(ui.startUpStackedWidget->currentWidget(), ui.loginPage);
        QCOMPARE(ui.phoneAreaStackWidget->count(), 2);
        QCOMPARE(ui.phoneAreaStackWidget->currentWidget(), ui.phonebookPage);
        QCOMPARE(ui.phoneAreaStackWidget->widget(1), ui.page_6);
        QCOMPARE(ui.chatAreaStackedWidget->count(), 2);
        QCOMPARE(ui.chatAreaStackedWidget->widget(0), ui.page_9);
        // Unlike the other two stacked widgets, this one starts on its second page.
        QCOMPARE(ui.chatAreaStackedWidget->currentWidget(), ui.page_10);
    }

    // Only the interface caption and box start hidden, and nothing starts disabled
    // (pages other than the current one are hidden by their stacked widget).
    void visibilityAndEnabledState()
    {
        // Filled in row order, and the comparison below respects order, so the expected names must
        // stand as they do in loginRows: the caption before the box.
        QStringList hidden;
        for (const Row* r : allRows()) {
            QWidget* w = find(r->name);
            QVERIFY2(w->isEnabled(), r->name);
            // The window is never shown, so isVisible() would be false throughout and tell
            // nothing. The explicit show/hide attribute together with isHidden() singles out
            // widgets that were hidden by a call of their own rather than through a parent that is
            // not showing.
            const bool hiddenByForm = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden();
            if (hiddenByForm && !qobject_cast<QStackedWidget*>(w->parentWidget()))
                hidden << r->name;
        }
        QCOMPARE(hidden, QStringList({"qInterfaceIPLabel", "qInterfaceIpCB"}));
    }

    // Each row names a widget, a property and its expected value, so one test body covers
    // captions, group box titles and tool tips alike. An empty expected text is a real check that
    // the widget carries no caption.
    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("expected");
        const struct { const char* name; const char* property; const char* text; } rows[] = {
            {"toolButton_13", "text", "<"}, {"toolButton_14", "text", "4"}, {"toolButton_17", "text", "X"},
            {"toolButton_19", "text", "@"}, {"toolButton_20", "text", "L"}, {"statusLabel", "text", "Idle"},
            {"collapseOnPhoneSideTb", "text", "3"}, {"expandOnPhoneSideTb", "text", "4"},
            {"qInstanceCountLabel", "text", "Instance Number : "}, {"STLlabel", "text", ""},
            {"qSaveChangesTb", "text", "Save"}, {"minimizeAppTb", "text", ""}, {"closeAppTb", "text", ""},
            {"serverLabel", "text", "Server Location"}, {"userNameLabel", "text", "ORVI ID"},
            {"loginTb", "text", "Log in"}, {"passwordLabel", "text", "Password"},
            {"idCreationLabel", "text", "Don't Have an ORVI Id?"}, {"forgotPasswordLbl", "text", "Forgot your Password?"},
            {"findServersLabel", "text", "Add New Servers"}, {"qUserNameCB", "toolTip", "Please Enter Username"},
            {"UserNameToolButton", "text", "JUX Labs"}, {"phoneBookGroupBoxTitle", "text", "Phone Book"},
            {"addContactTb", "text", "+"}, {"searchTextTb", "text", "Type the name to search"},
            {"closeSearchTb", "text", "X"}, {"qAddFromGroupBox", "title", "GroupBox"},
            {"qAddFromServerRadioButton", "text", "From Server"}, {"qAddFixedIPRadioButton", "text", "Fixed IP"},
            {"shareTabButton", "text", "Share"}, {"shareTabButton", "toolTip", "Share"},
            {"phonebookTb", "text", "PHONEBOOK"}, {"phonebookTb", "toolTip", "Go To Phonebook"},
            {"connectTb", "text", "START"}, {"connectTb", "toolTip", "Start"},
            {"disconnectTb", "text", "END"}, {"disconnectTb", "toolTip", "End"},
            {"label_11", "text", "Connected Calls"}, {"addToCallApplyTb", "toolTip", "Add to call"},
            {"addToCallCancelTb", "text", "Close"}, {"addToCallCancelTb", "toolTip", "Share"},
            {"addToChatApplyTb", "toolTip", "Add to call"}, {"addToChatCancelTb", "text", "Close"},
            {"addToChatCancelTb", "toolTip", "Share"}, {"label_14", "text", "Settings"},
            {"inputDevice1Lbl", "text", "Input Source"}, {"inputDev1VolSlider", "toolTip", "100%"},
            {"inputDev1SpeakerTb", "text", ""}, {"inputDev1SpeakerTb", "toolTip", "Mute"},
            {"outgoingCodecLabel", "text", "Outgoing Codec"}, {"outputDeviceLabel", "text", "Output Source"},
            {"outputDevVolSlider", "toolTip", "100%"}, {"outputDevSpeakerTb", "text", ""},
            {"outputDevSpeakerTb", "toolTip", "Mute"}, {"currentChatMinTb", "text", "X"},
            {"editProfileToolButton", "text", "Edit Profile"}, {"incomingCodecLabel", "text", "Incoming Codec"},
            {"label_15", "text", "Talkback"}, {"m_pMixOutputTalkbackSlider", "toolTip", "100%"},
            {"callsGroupBox_min", "title", ""}, {"TalkbackmainHeader", "title", ""},
            {"groupBox_14", "title", "Chats"}, {"groupBox_16", "title", "Chats"}, {"groupBox_15", "title", "Chats"},
            {"groupBox_17", "title", "Chats"}, {"groupBox_18", "title", "Chats"}, {"groupBox_19", "title", "Chats"},
        };
        // The property is part of the tag because a widget can appear more than once:
        // shareTabButton gives the cases shareTabButton.text and shareTabButton.toolTip.
        for (const auto& r : rows)
            QTest::addRow("%s.%s", r.name, r.property) << QString(r.name) << QByteArray(r.property) << QString(r.text);
    }
    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, property);
        QFETCH(QString, expected);
        QWidget* w = window.findChild<QWidget*>(name);
        QVERIFY(w);
        const QVariant v = w->property(property.constData());
        // An unknown property name yields an invalid QVariant, which converts to an empty string.
        // Without this check, a misspelled property would pass in the rows that expect an empty
        // text.
        QVERIFY(v.isValid());
        QCOMPARE(v.toString(), expected);
    }

    void interfaceCaptionIsRichText()
    {
        QVERIFY(Qt::mightBeRichText(ui.qInterfaceIPLabel->text()));
        // The label's text is HTML, so comparing it directly would tie the test to the markup. The
        // document reduces it to what the user reads, while the font name is looked for in the raw
        // text because it exists only in the markup.
        QTextDocument doc;
        doc.setHtml(ui.qInterfaceIPLabel->text());
        QCOMPARE(doc.toPlainText(), QString("IP"));
        QVERIFY(ui.qInterfaceIPLabel->text().contains("MS Shell Dlg 2"));
    }

    void comboBoxes()
    {
        // Visits each combo box in the window, so one added to the form has to start empty or be
        // named in the condition below. The two named boxes hold two items with empty texts, which
        // is not the same as holding none.
        for (QComboBox* box : window.findChildren<QComboBox*>()) {
            const bool twoEmpty = box == ui.audioDeviceCb || box == ui.TalkbackDeviceCb;
            QCOMPARE(box->count(), twoEmpty ? 2 : 0);
            for (int i = 0; i < box->count(); ++i)
                QCOMPARE(box->itemText(i), QString());
        }
        QVERIFY(ui.qUserNameCB->isEditable());
        // With no items there is nothing to select, hence -1.
        QCOMPARE(ui.qUserNameCB->currentIndex(), -1);
        QCOMPARE(ui.qUserNameCB->insertPolicy(), QComboBox::InsertAtBottom);
        QVERIFY(ui.qUserNameCB->acceptDrops());
        QCOMPARE(ui.qUserNameCB->font().family(), QString("Arial"));
        QCOMPARE(ui.qUserNameCB->font().pointSize(), 10);
        QVERIFY(!ui.serverLocationCb->isEditable());
    }

    void loginControls()
    {
        QCOMPARE(ui.passwdLineEdit->echoMode(), QLineEdit::Password);
        QCOMPARE(ui.passwdLineEdit->focusPolicy(), Qt::StrongFocus);
        QVERIFY(ui.loginTb->autoDefault());
        QCOMPARE(ui.idCreationLabel->font().family(), QString("Arial"));
        QCOMPARE(ui.idCreationLabel->font().pointSize(), 8);
        QVERIFY(ui.idCreationLabel->font().bold());
        // The label opens a clicked link itself instead of emitting linkActivated, so the address
        // comes from the label's own text.
        QVERIFY(ui.idCreationLabel->openExternalLinks());
        QVERIFY(ui.forgotPasswordLbl->font().bold());
        QCOMPARE(ui.findServersLabel->font().family(), QString("Arial"));
        // A plain label takes no focus. This policy lets Tab stop here, which
        // tabbingOnTheLoginPage relies on when it expects this label between serverLocationCb and
        // loginTb.
        QCOMPARE(ui.findServersLabel->focusPolicy(), Qt::TabFocus);
        QVERIFY(ui.findServersLabel->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
        // ReturnByValue selects the overload that returns a QPixmap rather than a pointer. A null
        // pixmap would mean the label has no picture, for example because its resource could not
        // be loaded.
        QVERIFY(!ui.mainPageLogoLabel->pixmap(Qt::ReturnByValue).isNull());
    }

    void phoneAreaControls()
    {
        QVERIFY(ui.UserNameToolButton->isCheckable());
        QVERIFY(ui.UserNameToolButton->isChecked());
        QCOMPARE(ui.hostOnlineStatusTb->popupMode(), QToolButton::MenuButtonPopup);
        QVERIFY(IconShows(ui.hostOnlineStatusTb->icon(), ":/ORVI/Images/Online.png"));
        QCOMPARE(ui.hostOnlineStatusTb->iconSize(), QSize(13, 13));
        // These buttons show their texts: the form gives them no icon.
        for (QToolButton* b : {ui.addContactTb, ui.closeSearchTb, ui.inputDev1SpeakerTb, ui.outputDevSpeakerTb}) {
            // A tool button in icon-only style falls back to drawing its text when its icon is
            // null, which is how addContactTb shows its plus sign. Giving such a button an icon
            // would replace that text.
            QVERIFY2(b->icon().isNull(), qPrintable(b->objectName()));
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QCOMPARE(b->layoutDirection(), Qt::RightToLeft);
        }
        QCOMPARE(ui.phonebookTb->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QVERIFY(ui.phonebookTb->icon().isNull());
        QVERIFY(ui.phonebookTb->autoRaise());
        QCOMPARE(ui.phonebookTb->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(247, 248, 233));
        // Compared as a brush, since a gradient has no single colour to check. Only the kind of
        // gradient is pinned, not its stops.
        QCOMPARE(ui.phonebookTb->palette().brush(QPalette::Active, QPalette::Button).style(), Qt::LinearGradientPattern);
        QCOMPARE(ui.qPhonebookTable->rowCount(), 0);
        QCOMPARE(ui.qPhonebookTable->columnCount(), 0);
        QCOMPARE(ui.qPhonebookTable->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(ui.qPhonebookTable->gridStyle(), Qt::NoPen);
        QCOMPARE(ui.qPhonebookTable->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Both radio buttons start unchecked, so the form itself preselects neither source.
        QVERIFY(!ui.qAddFromServerRadioButton->isChecked());
        QVERIFY(!ui.qAddFixedIPRadioButton->isChecked());
    }

    void panelControls()
    {
        // The sliders start at the top of their range, 10 out of 10, in agreement with the 100%
        // tool tip that the texts test expects of each.
        for (QSlider* s : {ui.inputDev1VolSlider, ui.outputDevVolSlider, ui.m_pMixOutputTalkbackSlider}) {
            QCOMPARE(s->maximum(), 10);
            QCOMPARE(s->value(), 10);
            QCOMPARE(s->orientation(), Qt::Horizontal);
        }
        for (QTableWidget* t : {ui.callsTable, ui.chatsTable, ui.radioStationSettingsGb, ui.editProfileGroupBox}) {
            QVERIFY(t->acceptDrops());
            QCOMPARE(t->rowCount(), 0);
            QCOMPARE(t->lineWidth(), 0);
        }
        QCOMPARE(ui.chatsTable->gridStyle(), Qt::SolidLine);
        QVERIFY(ui.chatsTable->showGrid());
        QCOMPARE(ui.chatsTable->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(ui.callsTable->gridStyle(), Qt::NoPen);
        QCOMPARE(ui.radioStationSettingsGb->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // With the Ignored policy a layout disregards the table's width hint and gives it whatever
        // width is available.
        QCOMPARE(ui.editProfileGroupBox->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
        QCOMPARE(ui.editProfileToolButton->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(ui.addToCallApplyTb->iconSize(), QSize(125, 25));
        QVERIFY(!ui.label_13->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(!ui.label_10->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(ui.inputDevice1Lbl->font().pointSize(), 8);
        QVERIFY(ui.inputDevice1Lbl->font().bold());
        QVERIFY(ui.outputDeviceLabel->font().bold());
        // The button's text is the character 3, which this symbol font draws as a sign. The font
        // is therefore part of the caption: in an ordinary font the user would see the digit.
        QCOMPARE(ui.collapseOnPhoneSideTb->font().family(), QString("wingdings 3"));
        QVERIFY(ui.collapseOnPhoneSideTb->font().bold());
        // The incoming codec frame covers the output device frame exactly.
        QCOMPARE(ui.incomingCodecFrame->geometry(), ui.outputDeviceFrame->geometry());
    }

    // Checks that the pictures load, not only that they are named. windowAfterSetUp, for instance,
    // finds TextureLinedBrown.png in the style sheet's text, which would succeed even if the
    // resource were absent.
    void images_data()
    {
        QTest::addColumn<QString>("path");
        for (const char* f : {"orviIcon.png", "orviIconSmall.png", "caption.png", "collapse.png", "closeBtn.png",
                              "Speaker.png", "ToolBox.png", "MicButton.png", "TextureLinedBrown.png", "downArrowCB.png",
                              "Online.png", "addToConference.png", "addToConfChat.png", "openedChatsLbl.png",
                              "currentChatLbl.png", "editProfileIcon.png", "expand.png"})
            QTest::newRow(f) << QString(":/ORVI/Images/") + f;
    }
    void images()
    {
        QFETCH(QString, path);
        // QPixmap reports no error for a path it cannot find or decode; it simply stays null.
        QVERIFY(!QPixmap(path).isNull());
    }

    // Follows the focus chain itself, without key presses. The chain links widgets whatever their
    // focus policy or visibility, so controls on pages that are not current can be checked too,
    // but a widget slipped between two listed names breaks the pair. The 47 names give 46 pairs;
    // the link from the last back to the first is not compared.
    void tabChainRunsInOrder()
    {
        QMainWindow w;
        Ui_MainWindow form;
        form.setupUi(&w);
        const int n = int(sizeof(tabChain) / sizeof(tabChain[0]));
        QCOMPARE(n, 47);
        for (int i = 0; i + 1 < n; ++i) {
            QWidget* from = w.findChild<QWidget*>(tabChain[i]);
            QWidget* to = w.findChild<QWidget*>(tabChain[i + 1]);
            // Both pointers are used below, so a name in the table that matches no widget has to
            // stop the test here.
            QVERIFY(from && to);
            // Step over the widget's own inner parts (an editable combo box's line edit).
            QWidget* next = from->nextInFocusChain();
            while (next && from->isAncestorOf(next))
                next = next->nextInFocusChain();
            // The target may be reached through one of its inner parts, so a descendant of it
            // counts as arriving. The message names the widget actually found, which shows where
            // the chain departs from the table.
            QVERIFY2(next == to || to->isAncestorOf(next),
                     qPrintable(QString("%1 -> %2, found %3").arg(tabChain[i], tabChain[i + 1], next ? next->objectName() : "none")));
        }
    }

    // Complements tabChainRunsInOrder with real key presses. Here Qt passes over widgets that are
    // hidden or do not accept Tab, so this covers focus policies and visibility as well as the
    // order.
    void tabbingOnTheLoginPage()
    {
        QMainWindow w;
        Ui_MainWindow form;
        form.setupUi(&w);
        w.show();
        // Keyboard focus is only given within the active window, so the test needs a platform
        // where the window can become active.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        form.qUserNameCB->setFocus();
        QTRY_VERIFY(form.qUserNameCB->hasFocus());
        const QList<QWidget*> expected = {form.idCreationLabel, form.passwdLineEdit, form.forgotPasswordLbl,
                                          form.serverLocationCb, form.findServersLabel, form.loginTb};
        for (QWidget* target : expected) {
            // keyClick delivers to the widget it is given, not to the one that has the focus, so
            // the focus widget is read anew for each press. The check then retries, as focus may
            // change only once events are processed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QTRY_VERIFY2(target->hasFocus(), qPrintable(target->objectName()));
        }
    }

    // Renders the window without showing it and makes sure that something was drawn. It does not
    // compare against a stored picture, so changes of style or font leave it passing.
    void grabShowsTheForm()
    {
        QMainWindow w;
        Ui_MainWindow form;
        form.setupUi(&w);
        const QImage shot = w.grab().toImage();
        // grab() returns a picture in device pixels, so these numbers equal the window's size at a
        // device pixel ratio of 1.
        QCOMPARE(shot.size(), QSize(1200, 750));
        const QRgb first = shot.pixel(0, 0);
        bool varied = false;
        // Samples every seventh pixel in both directions, at most 172 by 108 points for 1200 by
        // 750, and stops at the first one that differs from the top left corner. A picture of one
        // flat colour leaves varied false.
        for (int y = 0; y < shot.height() && !varied; y += 7)
            for (int x = 0; x < shot.width() && !varied; x += 7)
                varied = shot.pixel(x, y) != first;
        QVERIFY(varied);
    }
};

// Creates the QApplication that widgets and pixmaps need before it runs the slots. The moc include
// has to stay below the class, because the generated code refers to its full definition.
QTEST_MAIN(TstMainWindowForm)
#include "tst_main_window_form.moc"
