// The manager's places that show a text from outside, each reached as the
// operator reaches it, show it as written: what a station sends (device and
// channel names), the profile file's names, the central database's IDs, and the
// paths of files; an "&" in them marks no shortcut.

#include "AdminPanelDialog.h"
#include "AdminTestKit.h"
#include "CMsgBox.h"
#include "CentralTestDatabase.h"
#include "ChannelArea.h"
#include "ChannelRowWidgets.h"
#include "EditProfileDialog.h"
#include "ManagerWindow.h"
#include "MyDialog.h"
#include "ProfileBytes.h"
#include "ProfileFile.h"
#include "ScriptedDialogs.h"
#include "ServerDialog.h"
#include "ShownText.h"
#include "StartScreenUi.h"
#include "StationAdmin.h"
#include "StationLists.h"
#include "Timings.h"
#include "TuningCore.h"
#include "TuningScreenUi.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QtEndian>
#include <functional>
#include <memory>

using Reach = std::function<QString()>;
Q_DECLARE_METATYPE(Reach)

namespace {

TuningScreenUi &ui = g_TuningScreenUi;

const QString kDevice = QStringLiteral("<b>Mic</b> A");
const QByteArray kProfile = "Custom-10-<b></b>Talk<!--";
const QString kProfileName = QString::fromLatin1(kProfile);
const QString kChannel = QStringLiteral("<b>News<!--");

// The main window on a stand-in station whose devices, profiles and channels
// the row gives; its dialogs are answered as the operator answers them.
struct Desk {
    std::unique_ptr<ManagerWindow> window;
    std::unique_ptr<StationStandin> station;
    ScriptedDialogs dialogs;
    // What the row does with any other dialog the window runs.
    std::function<void(QDialog *)> onDialog;

    explicit Desk(const QList<QByteArray> &profiles = {"Talk"},
                  const QList<StationStandin::Device> &inputs = {{0, "Mic A"}},
                  const QList<StationStandin::Device> &outputs = {{0, "Out A"}})
    {
        ResetChannelArea();
        window = std::make_unique<ManagerWindow>();
        QList<QByteArray> records;
        for (const QByteArray &name : profiles)
            records << ProfileBytes::record(name);
        QFile file(CustomProfilesPath());
        if (file.open(QIODevice::WriteOnly))
            file.write(ProfileBytes::file(records));
        file.close();
        station = window->openStation("127.0.0.2", 0);
        if (!station || !QTest::qWaitFor([this] { return w()->m_selectedIndex >= 0; }, StepWaitMs))
            return;
        w()->m_pInstanceTableTimer->stop();
        station->setDevices(inputs, outputs);
        dialogs.onExec([this](QDialog *d) {
            if (d->windowTitle() == QLatin1String("Select Sample Rate")) {
                auto *list = d->findChild<QListWidget *>();
                list->setCurrentItem(list->findItems("48000", Qt::MatchExactly).value(0));
                d->show();
                QTest::mouseClick(d->findChild<QToolButton *>(), Qt::LeftButton);
            } else if (onDialog) {
                d->show();
                onDialog(d);
            }
        });
    }
    ~Desk()
    {
        onDialog = nullptr;   // what it reads is gone by now
        ResetChannelArea();
    }
    ServerDialog *w() const { return window->window(); }
    template <typename W>
    W *cell(int column) const
    {
        return qobject_cast<W *>(window->ui().channelsDetailsTable->cellWidget(0, column));
    }
    // A channel row named as typed; started when `play`.
    bool addRow(const QString &typed, bool play = false)
    {
        if (!station)
            return false;
        w()->AddNewRowInChannelsTable();
        if (window->ui().channelsDetailsTable->rowCount() != 1)
            return false;
        QTest::keyClicks(cell<QLineEdit>(ServerDialog::NameColumn), typed);
        if (play)
            QTest::mouseClick(cell<QToolButton>(ServerDialog::PlayColumn), Qt::LeftButton);
        return !play || cell<QLineEdit>(ServerDialog::NameColumn)->property("ChannelID").toULongLong() != 0;
    }
    // `text` with the run's documents folder written as "<documents>".
    QString inDocuments(QString text) const { return text.replace(window->env().documents(), "<documents>"); }
    // The tuning screen of the started row, opened by its "Fine Tune" button.
    bool openTuningScreen()
    {
        QTest::mouseClick(cell<QToolButton>(ServerDialog::FineTuneColumn), Qt::LeftButton);
        return QTest::qWaitForWindowExposed(g_pTuningScreen);
    }
    // What a selector's tool tip and its first entry's tool tip show.
    QString selectorTips(int column) const
    {
        auto *box = cell<QComboBox>(column);
        return box ? ShownText(box->toolTip()) + '|' + ShownText(box->itemData(0, Qt::ToolTipRole).toString())
                   : QString();
    }
    // The file `path` chosen through the tuning screen's slot `choice`: what
    // `label`'s tool tip and text then show.
    QString fileChosen(const char *choice, const QString &path, QLabel *label)
    {
        dialogs.answer(path);
        // No control of the screen calls the file choice yet: its slot is called as one would.
        bool chosen = false;
        QMetaObject::invokeMethod(g_pTuningScreen, choice, Q_RETURN_ARG(bool, chosen));
        return chosen ? inDocuments(ShownText(label->toolTip())) + '|' + ShownText(label) : QString();
    }
    // What a selector's tool tip shows once the operator has chosen its second
    // entry with the keyboard.
    QString chosenTip(int column) const
    {
        auto *box = cell<QComboBox>(column);
        if (!box)
            return QString();
        QTest::keyClick(box, Qt::Key_Down);
        return box->currentIndex() == 1 ? ShownText(box->toolTip()) : QString();
    }
    // What the question a click on the row's button `column` asks shows.
    QString question(int column)
    {
        QString shown;
        onDialog = [&shown](QDialog *d) {
            if (auto *notice = qobject_cast<ChannelNotice *>(d))
                shown = ShownText(notice->Label());
            d->close();
        };
        QTest::mouseClick(cell<QToolButton>(column), Qt::LeftButton);
        return shown;
    }
};

// What the first entry of `menu` that `is` takes shows.
QString firstEntry(QMenu *menu, const std::function<bool(QAction *)> &is)
{
    for (QAction *a : menu->actions())
        if (is(a))
            return ShownWithShortcuts(a->text());
    return QString();
}

// Opens `menu` on the tuning screen and clicks its entry `text`, as the operator does.
void choose(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() != text)
            continue;
        menu->popup(g_pTuningScreen->mapToGlobal(QPoint(20, 20)));
        if (QTest::qWaitForWindowExposed(menu))
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
        return;
    }
}

// The manager's window with its station administration, against a database of
// the row's own that holds the stations of fillStations and then the row's
// statements.
struct Administration {
    ManagerWindow manager{adminStart()};
    CentralTestDatabase db;
    AdminDialogs dialogs;

    explicit Administration(const QStringList &statements)
    {
        fillStations(db);
        for (const QString &s : statements)
            QVERIFY2(db.exec(s), qPrintable(s));
    }
    // Opens the phonebook of `user` from the panel as the administrator does.
    void openPhonebook(const QString &user)
    {
        StationAdmin &admin = managerAdmin();
        dialogs.on("qEditProfileDialog", [&admin](QDialog *) {
            click(admin.EditProfile()->ui.qManagePhonebook);
            click(admin.EditProfile()->ui.qCancelChanges);
        });
        signInAs(dialogs, "JUX Labs Global Server", "chief", "chiefpass1", false, [user](Ui_qAdminPanelDialog &panel) {
            selectItems(panel.qStationMemberListWidget, {user});
            click(panel.qModifyUserToolButton);
        });
    }
};

} // namespace

class TstManagerOutsideTexts : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ShortChannelWaits();
    }
    void cleanup() { Timings::reset(); }

    void shownAsWritten_data()
    {
        QTest::addColumn<Reach>("reach");
        QTest::addColumn<QString>("shown");

        QTest::newRow("channel row: an input device") << Reach([] {
            Desk d({"Talk"}, {{0, kDevice.toLatin1()}});
            return d.addRow("News") ? d.selectorTips(ServerDialog::InputColumn) : QString();
        }) << kDevice + '|' + kDevice;
        QTest::newRow("channel row: an output device") << Reach([] {
            Desk d({"Talk"}, {{0, "Mic A"}}, {{0, kDevice.toLatin1()}});
            return d.addRow("News") ? d.selectorTips(ServerDialog::OutputColumn) : QString();
        }) << kDevice + '|' + kDevice;
        QTest::newRow("channel row: a profile") << Reach([] {
            Desk d({kProfile});
            return d.addRow("News") ? d.selectorTips(ServerDialog::ProfileColumn) : QString();
        }) << kProfileName + '|' + kProfileName;
        // A device chosen by the operator: the selector's tool tip follows it.
        QTest::newRow("channel row: an input device chosen") << Reach([] {
            Desk d({"Talk"}, {{0, "Mic A"}, {0, kDevice.toLatin1()}});
            return d.addRow("News") ? d.chosenTip(ServerDialog::InputColumn) : QString();
        }) << kDevice;
        QTest::newRow("channel row: an output device chosen") << Reach([] {
            Desk d({"Talk"}, {{0, "Mic A"}}, {{0, "Out A"}, {0, kDevice.toLatin1()}});
            return d.addRow("News") ? d.chosenTip(ServerDialog::OutputColumn) : QString();
        }) << kDevice;
        QTest::newRow("channel row: the channel's name") << Reach([] {
            Desk d;
            return d.addRow(kChannel, true) ? ShownText(d.cell<QLineEdit>(ServerDialog::NameColumn)->toolTip())
                                            : QString();
        }) << kChannel;
        QTest::newRow("channel row: the stop question") << Reach([] {
            Desk d;
            return d.addRow(kChannel, true) ? d.question(ServerDialog::PlayColumn) : QString();
        }) << "This will stop \"" + kChannel + "\"\n   Are you sure?";
        QTest::newRow("channel row: the delete question") << Reach([] {
            Desk d;
            return d.addRow(kChannel, true) ? d.question(ServerDialog::DeleteColumn) : QString();
        }) << "This will delete \"" + kChannel + "\"\n  Are you sure?";
        QTest::newRow("channel configuration not saved") << Reach([] {
            Desk d;
            if (!d.addRow("News", true))
                return QString();
            // No control of the window calls the save yet: its slot is called as one
            // would. A folder that is not there: the file cannot be written.
            d.dialogs.answer(d.window->env().documents() + '/' + kDevice + "/saved.tmc");
            d.w()->SaveChannelsConfig();
            return d.inDocuments(ShownText(d.dialogs.lastText()).section(": ", 0, 0));
        }) << "The channel configuration could not be saved to <documents>/" + kDevice + "/saved.tmc";

        QTest::newRow("tuning screen: the modification question") << Reach([] {
            Desk d({kProfile});
            if (!d.addRow("News", true) || !d.openTuningScreen())
                return QString();
            QString shown;
            d.onDialog = [&shown](QDialog *dialog) {
                if (dialog == ui.form.saveProfileFrame)
                    QTest::mouseClick(ui.form.saveProfileTb, Qt::LeftButton);
                else if (dialog == ui.form.updateProfileScreen)
                    shown = ShownText(ui.form.updateProfileLabel);
                dialog->close();
            };
            choose(ui.menuProfiles, "Save Profile");
            return shown;
        }) << "  Modifying profile: " + kProfileName + "\n\n Do you wish to continue?";
        QTest::newRow("tuning screen: a profile in its menu") << Reach([] {
            Desk d({"Custom-10-R&D"});
            if (!d.addRow("News", true) || !d.openTuningScreen())
                return QString();
            return firstEntry(ui.menuProfiles, [](QAction *a) { return dynamic_cast<MenuAction *>(a) != nullptr; });
        }) << "Custom-10-R&D";
        QTest::newRow("tuning screen: a channel in its menu") << Reach([] {
            Desk d;
            if (!d.addRow("R&D", true) || !d.openTuningScreen())
                return QString();
            return firstEntry(ui.menuChannels, [](QAction *a) { return !a->isSeparator(); });
        }) << "R&D";
        QTest::newRow("tuning screen: the file it plays") << Reach([] {
            Desk d;
            if (!d.addRow("News", true) || !d.openTuningScreen())
                return QString();
            // A 16-bit stereo WAV file of a moment of silence.
            QByteArray wav(44 + 400, '\0');
            auto put = [&wav](int at, const QByteArray &bytes) { wav.replace(at, bytes.size(), bytes); };
            auto le = [](quint32 v, int size) {
                QByteArray b(4, '\0');
                qToLittleEndian(v, b.data());
                return b.left(size);
            };
            put(0, "RIFF" + le(quint32(wav.size() - 8), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4)
                       + le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(400, 4));
            const QString path = d.window->env().documents() + "/<b>Take R&D<!--.wav";
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(wav) != wav.size())
                return QString();
            file.close();
            return d.fileChosen("FileSelect", path, ui.inputDeviceLabel);
        }) << QStringLiteral("<documents>/<b>Take R&D<!--.wav|Input Device : <b>Take R&D<!--.wav");
        QTest::newRow("tuning screen: the file it writes") << Reach([] {
            Desk d;
            if (!d.addRow("News", true) || !d.openTuningScreen())
                return QString();
            return d.fileChosen("OutputFileSelect", d.window->env().documents() + "/<b>Take R&D<!--.wav",
                                ui.outputDeviceLabel);
        }) << QStringLiteral("<documents>/<b>Take R&D<!--.wav|Output Device : <b>Take R&D<!--.wav");
        QTest::newRow("profile export: the profiles") << Reach([] {
            Desk d({kProfile});
            QString shown;
            d.onDialog = [&shown](QDialog *dialog) {
                if (auto *box = dialog->findChild<QComboBox *>())
                    shown = ShownText(box->toolTip()) + '|' + ShownText(box->itemData(0, Qt::ToolTipRole).toString());
                dialog->close();
            };
            // No control of the window calls the export yet: its slot is called as one would.
            QMetaObject::invokeMethod(d.w(), "ExportProfile");
            return shown;
        }) << kProfileName + '|' + kProfileName;

        QTest::newRow("station administration: the station's ID") << Reach([] {
            Administration a({"UPDATE Station SET station_id = '<b>Radio</b> One<!--' WHERE station_id = 'RadioOne'",
                              "UPDATE subscriber SET rpid = '<b>Radio</b> One<!--' WHERE rpid = 'RadioOne'"});
            QString shown;
            signInAs(a.dialogs, "JUX Labs Global Server", "chief", "chiefpass1", false,
                     [&shown](Ui_qAdminPanelDialog &panel) { shown = ShownText(panel.qStationIDLabel); });
            return shown;
        }) << "Station ID: <b>Radio</b> One<!--";
        QTest::newRow("station administration: the administrator's ID") << Reach([] {
            const QString id = "<b>chief</b><!--";
            Administration a({"UPDATE subscriber SET username = '" + id + "' WHERE username = 'chief'",
                              "UPDATE Station SET station_host = '" + id + "' WHERE station_host = 'chief'"});
            QString shown;
            signInAs(a.dialogs, "JUX Labs Global Server", id, "chiefpass1", false,
                     [&shown](Ui_qAdminPanelDialog &panel) { shown = ShownText(panel.qAdminName); });
            return shown;
        }) << "(<b>chief</b><!--)";
        QTest::newRow("station administration: a contact's ID") << Reach([] {
            Administration a({"INSERT INTO anna VALUES ('" + kDevice + "', 'Mic', 'A', 'Y', '0', '0900')"});
            QString shown;
            a.dialogs.on("qEditPhonebookDialog", [&shown](QDialog *) {
                QListWidget *list = managerAdmin().EditPhonebook()->ui.qPhonebookList;
                for (QListWidgetItem *item : list->findItems("Mic A", Qt::MatchExactly))
                    shown = ShownText(item->toolTip());
            });
            a.openPhonebook("anna");
            return shown;
        }) << kDevice;
        QTest::newRow("station administration: a message naming a user") << Reach([] {
            const QString id = "<b>Mic<!-- A";
            Administration a({"INSERT INTO subscriber (username, password, ha1, rpid, first_name, last_name, "
                              "email_address) VALUES ('" + id + "', 'x', 'c0ffee', 'RadioOne', 'Odd', 'Name', '')",
                              "CREATE TABLE `" + id + "` (id int, note text)"});
            QString shown;
            a.dialogs.whileMessage(
                [&shown](QDialog *box) { shown = ShownText(static_cast<CMsgBox *>(box)->textLabel()); });
            a.openPhonebook(id);
            return shown;
        }) << "The phonebook of <b>Mic<!-- A cannot be edited:\nthe table of that name is not a phonebook.";
    }
    void shownAsWritten()
    {
        QFETCH(Reach, reach);
        QFETCH(QString, shown);
        QCOMPARE(reach(), shown);
    }
};

QTEST_MAIN(TstManagerOutsideTexts)
#include "tst_manager_outside_texts.moc"
