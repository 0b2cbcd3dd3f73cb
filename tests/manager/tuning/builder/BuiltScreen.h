#pragma once
#include <QDialog>
#include <QHash>
#include <QPalette>
#include <QSet>
#include <QStringList>

#include "ManagerStartup.h"
#include "TuningScreenUi.h"

// The manager's tuning screen as start-up leaves it: the global screen, hidden,
// its form applied and its layout built by the manager's own start, in a folder
// of its own holding the help pages the caller gives (file name -> bytes; a page
// left out is missing). One at a time: each is the manager's only screen.
struct BuiltScreen {
    explicit BuiltScreen(const QHash<QString, QByteArray> &pages = ManagerStartup::DefaultHelpPages());
    ~BuiltScreen();

    // A widget by member name: "frame_6" (a form member), "opSlider[3]" (an element
    // of a builder row), "window". Null (with a warning) for an unknown name.
    QWidget *member(const QString &name) const;
    // Visible once the window is shown: the widget and all its parents up to the
    // window are not hidden.
    bool visible(const QString &name) const;

    ManagerStartup start;
    QWidget &window;       // the tuning screen's window
    TuningScreenUi &ui;    // the manager's one form object
    QHash<QString, QWidget *> members;
    const QSet<QObject *> &formObjects;   // everything that existed before the builder ran
};

// The widgets the builder added as direct children of a parent, in creation order
// (internal widgets of the toolkit, named "qt_...", left out).
QList<QWidget *> builtChildren(const BuiltScreen &s, const QWidget *parent);

// The receivers of the signals of a widget and its parts that lie outside it (the
// toolkit connects a widget's parts to each other and to the widget).
QStringList foreignReceivers(QObject *root);

// A property's value as text: sizes "WxH", enumerations and flags as numbers,
// numbers in their shortest form.
QString shown(const QVariant &v);

// The texts of the widgets of one object name and class that the builder put on a
// parent, in creation order, joined by "|".
QString builtTexts(const BuiltScreen &s, const QWidget *parent, const QString &name, const QString &cls);

// Columns and rows of the shared checks below, for their _data functions.
void settingsColumns();
void settingsRow(const char *widget, const char *property, const QString &value);
void paletteColumns();
void paletteRow(const char *tag, const char *widget, QPalette::ColorGroup group, QPalette::ColorRole role,
                const char *colour);
void captionColumns();
void captionRow(const char *tag, const char *parent, const char *name, const char *cls, const QString &texts);

// The checks the panels' tests share, run on one built screen; each test gives the
// rows for its own widgets in settings_data, palettes_data and captions_data.
class ScreenChecks : public QObject
{
    Q_OBJECT
protected:
    BuiltScreen *m_screen = nullptr;
    QWidget *member(const QString &name) const { return m_screen->member(name); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    // A property read back as text (columns widget, property, value).
    void settings();
    // One colour of a widget's palette (columns widget, group, role, colour).
    void palettes();
    // The texts of the unkept widgets of one name and class on a parent (columns
    // parent, name, cls, texts).
    void captions();
};
