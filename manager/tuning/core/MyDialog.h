#pragma once
#include <QDialog>
#include <QPoint>
#include <string>

// The tuning screen: the large frameless editor of one channel's processing. One
// window per process, created hidden at start-up before the main window and kept
// for the whole run.
class MyDialog : public QDialog
{
    Q_OBJECT
public:
    // Frameless, mouse tracking on, not dragging; names the discovery thread
    // object "PlayThread". Shows nothing.
    MyDialog();

    int CustomProfileCount = 0;   // valid records of the custom-profile store
    int FactoryPresetCount = 0;   // no factory presets: every profile number is custom

public slots:
    // --- Profiles (custom profiles on disk, their menu entries, the display) ---
    // Reads "CustomProfiles.jux" into the store and appends its entries to the
    // profile menu, then "Save Profile".
    void LoadCustomProfiles();
    // Saves the parameters as "Custom-24-"/"Custom-10-" + name: in place when the
    // name exists and the operator confirms, else as a new profile.
    void SaveProfileDetails(std::string profileName);
    // The yes answer of the modification question.
    void SetProfileUpdateFlag();
    // Removes custom profile deleteIndex from file, store and menu.
    void ShuffleProfileMenuItems(int deleteIndex);
    void ShowCustomProfile(int profileNumber);
    void ShowDefaultProfile(int profileNumber);
    void SetProfileChecked(int profileNumber);
    // A custom profile's menu entry: select it on the processing program and show it.
    void ShowSelectedCustomProfile();
    // The channel's input settings from its processing program.
    void GetHardwareNewParams();
    // The leaving step: the channel's prescale into the parameters, back to the main window.
    void CloseThirdScreen();

    // The way back: shows the main window again.
    void ApplicationShutdown();
    // Keeps the second bass-enhancement box usable only with the first, then copies
    // the screen's boxes, selectors and knobs into the parameter block; while an
    // Auto profile is shown it refuses with a message and copies nothing.
    void ChangeNoiseParamsFromGUI();
    // The live genre slot: the genre presets by the selectors' item indexes.
    void OnGenreSelection();
    // The genre presets of the genre whose name the genre selector shows, for the
    // band layout chosen on the band-count selector; then every band is locked and
    // the screen copied. Connected to nothing: reached by name only.
    void OnGenreSelection0();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_pressPoint;
    bool m_dragging = false;
};

// The one tuning screen, set by start-up.
extern MyDialog *g_pTuningScreen;

// The two steps of start-up that complete the hidden screen, run right after it
// is constructed: the form "Dialog" (TuningScreenUi::setupUi), then the layout
// builder (CreateTuningWidgets). Each is defined in the folder of its subsystem
// (manager/tuning/form, manager/tuning/builder) and does nothing until it is built.
void BuildTuningScreenForm(MyDialog *screen);
void BuildTuningScreenLayout(MyDialog *screen);

// Services start-up and the main window use.
void StartPlayThread();          // starts the discovery thread with inherited priority
void StartupHook();              // empty; called once after the screen is built
void CallApplicationShutdown();  // ApplicationShutdown on the screen
// Opens the screen for the channel row the main window stored (ChannelArea).
void OpenTuningScreen();
