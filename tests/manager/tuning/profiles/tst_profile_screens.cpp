// The tuning screen's profile screens against a stand-in station and its
// processing program: the save frame opened from the profile menu, the remove
// page and the save question of a profile switch, each worked by its own buttons
// with the profile file checked byte for byte; the name checks, the preset
// choice, the device and sample-rate slots, and the main window's profile export
// read back with minizip.

#include "ProfileScreenDesk.h"

class TstProfileScreens : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ShortChannelWaits();
    }
    void cleanup() { ResetChannelArea(); }

    void layoutPrefix_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("custom 24") << QByteArray("Custom-24-Alpha") << QByteArray("Alpha");
        QTest::newRow("custom 10") << QByteArray("Custom-10-Beta") << QByteArray("Beta");
        QTest::newRow("preset 10") << QByteArray("Preset-10-Gamma") << QByteArray("Gamma");
        QTest::newRow("no prefix: 10 characters cut all the same") << QByteArray("Morning drive") << QByteArray("ive");
        QTest::newRow("shorter than a prefix") << QByteArray("Custom-1") << QByteArray("");
        QTest::newRow("prefix alone") << QByteArray("Custom-10-") << QByteArray("");
    }
    void layoutPrefix()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, shown);
        QCOMPARE(WithoutLayoutPrefix(stored), shown);
    }

    void saveFrameFromTheMenu()
    {
        Desk d;
        const QByteArray talk = record("Custom-10-Talk", 70, 1.0f), wide = record("Custom-24-Wide");
        writeFile(file({talk, wide}));
        d.openScreen(0);
        QString prefilled;
        bool hintHidden = false;
        d.onDialog = [&](QDialog *dlg) {
            QCOMPARE(dlg, ui.form.saveProfileFrame);
            prefilled = ui.form.saveProfileName->text();
            hintHidden = ui.form.saveProfileHintLabel->isHidden();
            Desk::typeAndSave("Studio A");
        };
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        d.choose("Save Profile");
        QCOMPARE(prefilled, QString("Talk"));
        QVERIFY(hintHidden);
        QVERIFY(!ui.form.saveProfileFrame->isVisible());

        const QByteArray bytes = readFile(CustomProfilesPath());
        QCOMPARE(bytes.size(), 4 + 3 * 4148);
        QCOMPARE(bytes.left(4 + 2 * 4148), file({talk, wide}).replace(0, 4, le32(3)));
        const ProfileFile::Record saved = ProfileFile::Decode(bytes).records.value(2);
        QCOMPARE(saved.Name(), QByteArray("Custom-10-Studio A"));
        QVERIFY(ProfileFile::SaveTime(saved.values.data()) >= before);
        QCOMPARE(saved.Encode(), bytes.mid(4 + 2 * 4148));
        QTRY_COMPARE(d.requests(7).size(), 1);
        QCOMPARE(d.requests(7).first().frame.size(), 4198);
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-Studio A"));
    }

    // The save frame's Save passes the name as typed: a stored name and a name
    // with Latin-1 letters are saved like any other.
    void typedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("saved");
        QTest::newRow("stored name of a profile") << "Custom-10-Talk" << QByteArray("Custom-10-Custom-10-Talk");
        QTest::newRow("70 typed, the field holds 35") << QString(70, 'n') << "Custom-10-" + QByteArray(35, 'n');
        QTest::newRow("Latin-1 letters") << QString::fromUtf8("J\u00fcrgen \u00c5se") << QByteArray("Custom-10-J\xfcrgen \xc5se");
    }
    void typedNames()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, saved);
        Desk d;
        writeFile(file({record("Custom-10-Talk")}));
        d.openScreen(0);
        bool closed = false;
        d.onDialog = [&](QDialog *) {
            retypeText(ui.form.saveProfileName, typed);
            QTest::mouseClick(ui.form.saveProfileTb, Qt::LeftButton);
            closed = !ui.form.saveProfileFrame->isVisible();
        };
        d.choose("Save Profile");
        QVERIFY(closed);
        QVERIFY(ui.form.saveProfileHintLabel->isHidden());
        const QByteArray bytes = readFile(CustomProfilesPath());
        QCOMPARE(ProfileFile::Decode(bytes).records.value(1).Name(), saved);
        QTRY_COMPARE(d.requests(7).size(), 1);
    }

    // A blank name, or one the profile file cannot hold as typed (one byte a
    // character), is refused in the frame: its hint says why, it stays open with
    // the name for another try or Cancel, and nothing is stored or sent.
    void namesRefusedInTheFrame_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("hint");
        QTest::newRow("empty") << "" << "* Please provide a profile name";
        QTest::newRow("blanks") << "   " << "* Please provide a profile name";
        QTest::newRow("Greek and Japanese")
            << QString::fromUtf8("J\u00fcrgen \u03a9mega \u65e5\u672c") << QString::fromUtf8("* Profile name must not contain \"\u03a9\" (U+03A9)");
        QTest::newRow("beyond the basic plane")
            << QString::fromUtf8("Night \U0001F319") << QString::fromUtf8("* Profile name must not contain \"\U0001F319\" (U+1F319)");
    }
    void namesRefusedInTheFrame()
    {
        QFETCH(QString, typed);
        QFETCH(QString, hint);
        Desk d;
        const QByteArray stored = file({record("Custom-10-Talk")});
        writeFile(stored);
        d.openScreen(0);
        const QString label = ui.currentProfileLabel->text();
        bool open = false, hintShown = false;
        QString hintText, kept;
        d.onDialog = [&](QDialog *) {
            retypeText(ui.form.saveProfileName, typed);
            QTest::mouseClick(ui.form.saveProfileTb, Qt::LeftButton);
            open = ui.form.saveProfileFrame->isVisible();
            hintShown = ui.form.saveProfileHintLabel->isVisible();
            hintText = ui.form.saveProfileHintLabel->text();
            kept = ui.form.saveProfileName->text();
            QTest::mouseClick(ui.form.cancelProfileTb, Qt::LeftButton);
        };
        d.dialogs.clear();
        d.choose("Save Profile");
        QVERIFY(open);
        QVERIFY(hintShown);
        QCOMPARE(hintText, hint);
        QCOMPARE(kept, typed);
        QVERIFY(!ui.form.saveProfileFrame->isVisible());
        QCOMPARE(readFile(CustomProfilesPath()), stored);
        QCOMPARE(d.requests(7).size(), 0);
        QCOMPARE(d.dialogs.texts(), QStringList{"Save Profile"});
        QCOMPARE(ui.currentProfileLabel->text(), label);
        QStringList entries;
        for (QAction *a : ui.menuProfiles->actions())
            if (!a->isSeparator() && a->text() != "Save Profile")
                entries << a->text();
        QCOMPARE(entries, QStringList{"Custom-10-Talk"});
    }

    // The name checks, which no control runs.
    void nameChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("hint");
        QTest::newRow("empty") << "" << false << "* Please provide a profile name";
        QTest::newRow("stored name of a profile") << "Custom-10-Talk" << false << "* Profile already exists";
        QTest::newRow("typed name of a profile") << "Talk" << true << "unchanged";
    }
    void nameChecks()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QFETCH(QString, hint);
        Desk d;
        writeFile(file({record("Custom-10-Talk")}));
        d.openScreen(0);
        ui.form.saveProfileHintLabel->setText("unchanged");
        QCOMPARE(g_pTuningScreen->ValidateProfileName(name.toStdString()), valid);
        QCOMPARE(ui.form.saveProfileHintLabel->text(), hint);
    }

    void removePage()
    {
        Desk d;
        const QByteArray a = record("Custom-10-A"), b = record("Custom-10-B"), c = record("Custom-10-C");
        writeFile(file({a, b, c}));
        d.openScreen(0);   // the row shows A
        QStringList listed;
        QString inUseNotice;
        int pick = 2;
        d.onDialog = [&](QDialog *dlg) {
            if (dlg != ui.form.removeProfilesDialog) {
                inUseNotice = d.dialogs.lastText();
                dlg->close();
                return;
            }
            QListWidget *list = ui.form.removeProfilesLst;
            listed.clear();
            for (int i = 0; i < list->count(); ++i)
                listed << list->item(i)->text();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(pick)).center());
            QTest::mouseClick(ui.form.removeProfilesApplyTb, Qt::LeftButton);
        };
        // No control of the screen opens the page.
        const int entryCounter = Tuning().profileEntryCounter;
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "RemoveProfile"));
        QCOMPARE(listed, (QStringList{"Custom-10-A", "Custom-10-B", "Custom-10-C"}));
        QCOMPARE(readFile(CustomProfilesPath()), file({a, b}));
        QCOMPARE(Tuning().profileEntryCounter, entryCounter - 1);
        QVERIFY(!ui.form.removeProfilesDialog->isVisible());
        QTRY_COMPARE(d.requests(8).size(), 1);

        // The profile the channel row shows stays, and so does the page.
        pick = 0;
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "RemoveProfile"));
        QCOMPARE(inUseNotice, QString("Profile in use ,can not be deleted."));
        QCOMPARE(readFile(CustomProfilesPath()), file({a, b}));
        QVERIFY(ui.form.removeProfilesDialog->isVisible());
        QTest::mouseClick(ui.form.removeProfilesCancelTb, Qt::LeftButton);
        QVERIFY(!ui.form.removeProfilesDialog->isVisible());
        QCOMPARE(readFile(CustomProfilesPath()), file({a, b}));
        QCOMPARE(d.requests(8).size(), 1);
    }

    // A removal that fails (the file cannot be written), is refused for the
    // profile a channel row shows, or is refused for a damaged file keeps the
    // profile's menu entry and its number. A profile saved afterwards takes the
    // next number: choosing it shows and selects it, and a Save from there rewrites
    // it, not the profile whose number it would otherwise repeat.
    void removalNotDoneKeepsTheNumbers_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<QString>("how");
        QTest::newRow("file cannot be written") << 2 << "unwritable";
        QTest::newRow("profile in use") << 0 << "in use";
        QTest::newRow("damaged file") << 2 << "damaged";
    }
    void removalNotDoneKeepsTheNumbers()
    {
        QFETCH(int, pick);
        QFETCH(QString, how);
        Desk d;
        const QByteArray a = record("Custom-10-A"), b = record("Custom-10-B"), c = record("Custom-10-C");
        QByteArray stored = file({a, b, c});
        if (how == "damaged")
            stored.replace(0, 4, le32(4));   // claims one profile more than it holds
        writeFile(stored);
        d.openScreen(0);   // the row shows A
        const auto entries = [] {
            QStringList out;
            for (QAction *e : ui.menuProfiles->actions())
                if (!e->isSeparator() && e->text() != "Save Profile")
                    out << e->text() + "=" + e->data().toString();
            return out;
        };
        QCOMPARE(entries(), (QStringList{"Custom-10-A=0", "Custom-10-B=1", "Custom-10-C=2"}));

        const QString path = CustomProfilesPath();
        d.onDialog = [&](QDialog *dlg) {
            if (dlg == ui.form.removeProfilesDialog) {
                QListWidget *list = ui.form.removeProfilesLst;
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(pick)).center());
                // A folder where the file goes takes no file.
                if (how == "unwritable") {
                    QVERIFY(QFile::rename(path, path + ".aside"));
                    QVERIFY(QDir().mkdir(path));
                }
                QTest::mouseClick(ui.form.removeProfilesApplyTb, Qt::LeftButton);
                if (how == "unwritable") {
                    QVERIFY(QDir().rmdir(path));
                    QVERIFY(QFile::rename(path + ".aside", path));
                }
            } else if (dlg == ui.form.saveProfileFrame) {
                QCOMPARE(ui.form.saveProfileName->text(), QString(Tuning().currentProfile == 3 ? "New" : "A"));
                Desk::typeAndSave("New");
            } else if (dlg == ui.form.updateProfileScreen) {
                QTest::mouseClick(ui.form.yesBtn1, Qt::LeftButton);
            } else {
                dlg->close();   // the channel row's notice of a profile in use
            }
        };
        // No control of the screen opens the page.
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "RemoveProfile"));
        if (how == "in use") {
            QCOMPARE(d.dialogs.lastText(), QString("Profile in use ,can not be deleted."));
            QTest::mouseClick(ui.form.removeProfilesCancelTb, Qt::LeftButton);
        } else {
            QVERIFY(d.dialogs.lastText().startsWith(how == "damaged" ? "The profile file could not be read whole"
                                                                     : "The profile could not be removed: "));
        }
        QVERIFY(!ui.form.removeProfilesDialog->isVisible());
        QCOMPARE(entries(), (QStringList{"Custom-10-A=0", "Custom-10-B=1", "Custom-10-C=2"}));
        QCOMPARE(Tuning().profileEntryCounter, 3);
        QCOMPARE(d.requests(8).size(), 0);
        if (how == "damaged")
            return;   // saves are refused as well until the file is repaired
        QCOMPARE(readFile(path), stored);

        d.choose("Save Profile");
        QCOMPARE(entries(), (QStringList{"Custom-10-A=0", "Custom-10-B=1", "Custom-10-C=2", "Custom-10-New=3"}));
        const QByteArray saved = readFile(path);
        QCOMPARE(saved.size(), 4 + 4 * 4148);
        QCOMPARE(saved.left(4 + 3 * 4148), file({a, b, c}).replace(0, 4, le32(4)));

        d.processing()->clearLog();
        d.choose("Custom-10-New");
        QTRY_COMPARE(d.requests(1).size(), 1);
        QVERIFY(d.requests(1).first().decoded.endsWith("profile=\"Custom-10-New\"\ncustom=1"));
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-New"));
        QCOMPARE(d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->currentText(), QString("Custom-10-New"));

        // Saved again under the name the frame offers: the new profile is asked
        // about and rewritten in its place; A, B and C stay as they were.
        d.choose("Save Profile");
        QCOMPARE(ui.form.updateProfileLabel->text(), QString("  Modifying profile: Custom-10-New\n\n Do you wish to continue?"));
        const QByteArray rewritten = readFile(path);
        QCOMPARE(rewritten.left(4 + 3 * 4148), saved.left(4 + 3 * 4148));
        QCOMPARE(ProfileFile::Decode(rewritten).records.value(3).Name(), QByteArray("Custom-10-New"));
    }

    // A profile's name shows as written, whatever it holds; an edit puts the red
    // mark after it.
    void profileNameShownAsWritten_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("a tag of no meaning") << QByteArray("Voice <Male>");
        QTest::newRow("a tag of meaning") << QByteArray("<b>Voice</b> Male");
        QTest::newRow("an entity") << QByteArray("R&amp;B");
        QTest::newRow("a run of blanks") << QByteArray("Two  Blanks");
        QTest::newRow("blanks at either end") << QByteArray(" Edges ");
    }
    void profileNameShownAsWritten()
    {
        QFETCH(QByteArray, name);
        Desk d;
        writeFile(file({record(name)}));
        d.openScreen(0);
        const QString written = QString::fromLatin1(name);
        QCOMPARE(ShownText(ui.currentProfileLabel), written);

        Desk::drag(ui.SFS_SLIDER, QPoint(25, 0));
        QCOMPARE(ShownText(ui.currentProfileLabel), written + " (Modified)");
        QTextDocument shown;   // as the label draws its rich text
        shown.setHtml(ui.currentProfileLabel->text());
        const QTextCursor mark = shown.find("(Modified)");
        QVERIFY(!mark.isNull());
        QCOMPARE(mark.charFormat().foreground().color(), QColor(Qt::red));
        QTextCursor before(&shown);
        before.setPosition(1);
        QCOMPARE(before.charFormat().foreground().color() == QColor(Qt::red), false);
    }

    // An edit made right after the screen opens marks the profile; choosing
    // another profile then asks "Do you want to save this profile?". Its buttons,
    // and those of the save frame and of the modification question they lead to,
    // decide what the profile file keeps. The switch goes on once the edit is
    // saved or "No" dropped it; a question left with Escape, or a save frame left
    // without a save (a modification not confirmed keeps the frame open until
    // Cancel), keeps the profile shown with its edit and its mark.
    void saveQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("pages");   // the pages run, in order
        QTest::addColumn<bool>("switches");
        const QStringList toTheQuestion{"save question", "save frame", "modification question"};
        QTest::newRow("Yes, Save under its own name, Yes") << int(OwnNameConfirmed) << toTheQuestion << true;
        QTest::newRow("Yes, Save under its own name, question closed, Cancel")
            << int(OwnNameRefused) << toTheQuestion << false;
        QTest::newRow("Yes, Save under a new name") << int(NewName) << QStringList{"save question", "save frame"}
                                                    << true;
        QTest::newRow("Yes, Cancel") << int(FrameCancelled) << QStringList{"save question", "save frame"} << false;
        QTest::newRow("No") << int(No) << QStringList{"save question"} << true;
        QTest::newRow("Escape on the question") << int(QuestionEscaped) << QStringList{"save question"} << false;
    }
    void saveQuestion()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, pages);
        QFETCH(bool, switches);
        Desk d;
        const QByteArray a = record("Custom-10-A"), b = record("Custom-10-B");
        const QByteArray before = file({a, b});
        writeFile(before);
        d.openScreen(0);
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-A"));

        Desk::drag(ui.SFS_SLIDER, QPoint(25, 0));
        const float edited = ui.SFS_SLIDER->ThumbValue();
        QVERIFY(edited != 0);
        QCOMPARE(ProcessingParameters[58], edited);
        QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-A <font color=red> (Modified)</font>"));
        // A box ticked after the drag reaches nothing by itself; a save stores it.
        Desk::tick(ui.anrcb);
        QVERIFY(ui.anrcb->isChecked());
        QCOMPARE(ProcessingParameters[61], 0.0f);

        QStringList ran;
        QString prefilled, question;
        d.onDialog = [&](QDialog *dlg) {
            if (dlg == ui.form.saveConfirmDialog) {
                ran << "save question";
                QVERIFY(Tuning().switchPending);
                if (answer == QuestionEscaped)
                    QTest::keyClick(dlg, Qt::Key_Escape);
                else
                    QTest::mouseClick(answer == No ? ui.form.saveConfirmNoTb : ui.form.saveConfirmYesTb, Qt::LeftButton);
            } else if (dlg == ui.form.saveProfileFrame) {
                ran << "save frame";
                prefilled = ui.form.saveProfileName->text();
                if (answer == FrameCancelled)
                    QTest::mouseClick(ui.form.cancelProfileTb, Qt::LeftButton);
                else if (answer == NewName)
                    Desk::typeAndSave("Kept");
                else
                    QTest::mouseClick(ui.form.saveProfileTb, Qt::LeftButton);
                if (answer == OwnNameRefused) {
                    QVERIFY(dlg->isVisible());
                    QTest::mouseClick(ui.form.cancelProfileTb, Qt::LeftButton);
                }
            } else if (dlg == ui.form.updateProfileScreen) {
                ran << "modification question";
                question = ui.form.updateProfileLabel->text();
                if (answer == OwnNameConfirmed)
                    QTest::mouseClick(ui.form.yesBtn1, Qt::LeftButton);
                else
                    dlg->close();
            } else {
                ran << dlg->windowTitle();
                dlg->close();
            }
            // Each page is left by the button that answered it.
            QVERIFY(!dlg->isVisible());
        };
        d.processing()->clearLog();
        d.choose("Custom-10-B");
        QCOMPARE(ran, pages);
        QVERIFY(!Tuning().switchPending);
        QVERIFY(g_pTuningScreen->isVisible());
        if (switches) {
            QTRY_COMPARE(ui.currentProfileLabel->text(), QString("Custom-10-B"));
            QVERIFY(!g_ModifiedMarkShown);
        } else {
            QCOMPARE(ui.currentProfileLabel->text(), QString("Custom-10-A <font color=red> (Modified)</font>"));
            QVERIFY(g_ModifiedMarkShown);
            QCOMPARE(ProcessingParameters[58], edited);
            QCOMPARE(ui.SFS_SLIDER->ThumbValue(), edited);
            QVERIFY(ui.anrcb->isChecked());
            QCOMPARE(Tuning().currentProfile, 0);
            QCOMPARE(d.cell<QComboBox>(0, ServerDialog::ProfileColumn)->currentText(), QString("Custom-10-A"));
        }
        if (answer != No && answer != QuestionEscaped)
            QCOMPARE(prefilled, QString("A"));
        if (pages.size() == 3)
            QCOMPARE(question, QString("  Modifying profile: Custom-10-A\n\n Do you wish to continue?"));

        const QByteArray after = readFile(CustomProfilesPath());
        switch (answer) {
        case OwnNameConfirmed: {
            // Rewritten in its place: the count and the other profile as they were.
            QCOMPARE(after.size(), before.size());
            QCOMPARE(after.left(4), le32(2));
            QCOMPARE(after.mid(4 + 4148), b);
            const ProfileFile::Record saved = ProfileFile::Decode(after).records.value(0);
            QCOMPARE(saved.Name(), QByteArray("Custom-10-A"));
            QCOMPARE(saved.values[58], edited);
            QCOMPARE(saved.values[61], 1.0f);
            QCOMPARE(saved.Encode(), after.mid(4, 4148));
            QCOMPARE(d.requests(7).size(), 1);
            break;
        }
        case NewName: {
            QCOMPARE(after.left(4 + 2 * 4148), file({a, b}).replace(0, 4, le32(3)));
            const ProfileFile::Record saved = ProfileFile::Decode(after).records.value(2);
            QCOMPARE(saved.Name(), QByteArray("Custom-10-Kept"));
            QCOMPARE(saved.values[58], edited);
            QCOMPARE(saved.values[61], 1.0f);
            QCOMPARE(saved.Encode(), after.mid(4 + 2 * 4148));
            QCOMPARE(d.requests(7).size(), 1);
            break;
        }
        default:
            QCOMPARE(after, before);
            QCOMPARE(d.requests(7).size(), 0);
        }
        // Before the switch selects B: "No" asks the program for the empty select,
        // and a profile rewritten is selected again on the running channel using it.
        // Without the switch nothing is selected.
        const QList<ProcessingStandin::LogEntry> selects = d.requests(1);
        if (!switches) {
            QCOMPARE(selects.size(), 0);
            return;
        }
        QCOMPARE(selects.size(), answer == No || answer == OwnNameConfirmed ? 2 : 1);
        if (answer == No)
            QCOMPARE(selects.first().frame.size(), 30);
        if (answer == OwnNameConfirmed)
            QVERIFY(selects.first().decoded.endsWith("profile=\"Custom-10-A\"\ncustom=1"));
        QVERIFY(selects.last().decoded.endsWith("profile=\"Custom-10-B\"\ncustom=1"));

        // Without edits the switch asks nothing.
        ran.clear();
        d.choose("Custom-10-A");
        QTRY_COMPARE(ui.currentProfileLabel->text(), QString("Custom-10-A"));
        QCOMPARE(ran, QStringList());
    }

    void presetChoice()
    {
        Desk d;
        writeFile(file({record("Custom-10-A")}));
        d.openScreen(0);
        QAction preset(QStringLiteral("Preset-10-Classic"));
        preset.setData(0);
        QObject::connect(&preset, &QAction::triggered, g_pTuningScreen, &MyDialog::ShowSelectedProfile);

        preset.trigger();
        QTRY_COMPARE(d.requests(1).size(), 1);
        QVERIFY(d.requests(1).first().decoded.endsWith("profile=\"Preset-10-Classic\"\ncustom=0"));
        QCOMPARE(d.record().channels.value(d.channelId()).profile, QByteArray("Preset-10-Classic"));
        QCOMPARE(d.record().channels.value(d.channelId()).customProfile, 0);

        // Unknown to the program: told, and the channel keeps its profile.
        d.processing()->setAnswer(1, ProcessingStandin::Answer::Refuse, 6);
        preset.setText(QStringLiteral("Preset-10-Gone"));
        preset.trigger();
        QTRY_COMPARE(d.requests(1).size(), 2);
        QCOMPARE(d.dialogs.lastText(), QString("Profile not found"));
        QCOMPARE(d.record().channels.value(d.channelId()).profile, QByteArray("Preset-10-Classic"));

        // Without a channel nothing is asked.
        Channels().TuningChannelID = 0;
        preset.trigger();
        QCOMPARE(d.requests(1).size(), 2);
    }

    void deviceAndRateSlots()
    {
        Desk d;
        writeFile(file({record("Custom-10-A")}));
        d.openScreen(0);
        MyDialog *screen = g_pTuningScreen;
        ProfileScreens &s = Screens();
        s.highestRates = {48000, 44100, 32000, 22050};
        auto items = [] {
            QStringList out;
            for (int i = 0; i < ui.form.sampleRateDialogLst->count(); ++i)
                out << ui.form.sampleRateDialogLst->item(i)->text();
            return out;
        };
        const QString pad(12, QLatin1Char(' '));
        screen->DeviceSelection(0);
        QCOMPARE(items(), (QStringList{"32000" + pad, "44100" + pad, "48000" + pad}));
        screen->DeviceSelection(1);
        QCOMPARE(items(), (QStringList{"32000" + pad, "44100" + pad}));
        screen->DeviceSelection(3);
        QCOMPARE(items(), QStringList());
        screen->DeviceSelection(9);
        QCOMPARE(items(), QStringList());

        screen->ApplyInputDeviceSettings(1);
        QCOMPARE(ui.inputDeviceLabel->text(), QString("Input Device : Microphone (USB Audio)"));
        QCOMPARE(items().size(), 2);
        ui.form.sampleRateDialog->show();
        ui.form.sampleRateDialogLst->setCurrentRow(1);
        screen->ApplySelectedSampleRate();
        QCOMPARE(ui.sampleRateLabel->text(), QString("Sample Rate : 44100"));
        QCOMPARE(TuningState::TuningSampleRate, 44100);
        QVERIFY(!ui.form.sampleRateDialog->isVisible());

        // The device menus: the entry triggered is the device chosen.
        QList<QAction *> entries;
        for (int i = 0; i < 3; ++i) {
            entries << new QAction(QStringLiteral("in %1").arg(i), screen);
            entries.last()->setData(i);
            s.inputEntries << entries.last();
            QObject::connect(entries.last(), &QAction::triggered, screen, &MyDialog::InputDevicesDisplay);
        }
        entries.at(2)->trigger();
        QCOMPARE(s.chosenInput, 2);
        entries.at(0)->trigger();
        QCOMPARE(s.chosenInput, 0);
        qDeleteAll(entries);
    }

    // Device names travel as single-byte Latin-1 texts: the labels show them so,
    // whatever the desktop's own encoding.
    void deviceLabelsKeepAccents()
    {
        Desk d;
        writeFile(file({record("Custom-10-A")}));
        d.station->setDevices({{0, "Micr\xf3" "fono de mesa"}}, {{0, "Sa\xef" "da \xe9" "cran"}});
        QTextCodec *previous = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
        d.openScreen(0);
        const QString input = QString::fromUtf8("Input Device : Micr\u00f3fono de mesa");
        const QString output = QString::fromUtf8("Output Device : Sa\u00efda \u00e9cran");
        QCOMPARE(ui.inputDeviceLabel->text(), input);
        QCOMPARE(ui.outputDeviceLabel->text(), output);
        Screens().highestRates = {48000};
        g_pTuningScreen->ApplyInputDeviceSettings(0);
        g_pTuningScreen->ApplyOutputDeviceSettings(0);
        QTextCodec::setCodecForLocale(previous);
        QCOMPARE(ui.inputDeviceLabel->text(), input);
        QCOMPARE(ui.outputDeviceLabel->text(), output);
    }

    // The station's device names show as written, tags and all, on opening and
    // after a device is applied; so does the title with the station's and the
    // channel's names.
    void stationTextsShownAsWritten()
    {
        Desk d;
        writeFile(file({record("Custom-10-A")}));
        d.station->setDevices({{0, "<b>Mic</b> One"}}, {{0, "<i>Out</i><!--"}});
        d.openScreen(0, "<b>News</b>");
        QCOMPARE(ShownText(ui.inputDeviceLabel), QString("Input Device : <b>Mic</b> One"));
        QCOMPARE(ShownText(ui.outputDeviceLabel), QString("Output Device : <i>Out</i><!--"));
        QCOMPARE(ShownText(ui.HeaderLabel), "Station  " + QString::fromLatin1(d.record().stationId) + " :  <b>News</b>");
        Screens().highestRates = {48000};
        g_pTuningScreen->ApplyInputDeviceSettings(0);
        g_pTuningScreen->ApplyOutputDeviceSettings(0);
        QCOMPARE(ShownText(ui.inputDeviceLabel), QString("Input Device : <b>Mic</b> One"));
        QCOMPARE(ShownText(ui.outputDeviceLabel), QString("Output Device : <i>Out</i><!--"));
    }

    void shortInputSettings()
    {
        Desk d;
        writeFile(file({record("Custom-10-A")}));
        d.openScreen(0);
        // Pre-emphasis 75 us, then prescale code 33 (1 dB): the 8-byte form.
        QByteArray reply(8, '\0');
        qToLittleEndian<float>(2.0f, reply.data());
        qToLittleEndian<float>(33.0f, reply.data() + 4);
        d.processing()->setReply(9, reply);
        ProcessingParameters[16] = -7;
        // No control or code asks for this form.
        QVERIFY(QMetaObject::invokeMethod(g_pTuningScreen, "GetHardwareParams"));
        QTRY_COMPARE(d.requests(9).size(), 1);
        QCOMPARE(d.requests(9).first().frame.size(), 30);
        QCOMPARE(ui.preEmphasisCombo->currentIndex(), 2);
        QVERIFY(!ui.preEmphasisCombo->isEnabled());
        QCOMPARE(ProcessingParameters[248], 2.0f);
        QCOMPARE(ProcessingParameters[21], 1.0f);
        QCOMPARE(ProcessingParameters[16], -7.0f);
        QVERIFY(!ui.prescaleThumb->isEnabled());
        QVERIFY(ui.volumeThermo2->isEnabled());
    }

    void cutoffListFollowsTheRate_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::newRow("32000") << "32000" << 6 << "16";
        QTest::newRow("44100") << "44100" << 7 << "22";
        QTest::newRow("48000") << "48000" << 8 << "24";
        QTest::newRow("other rate leaves the list") << "96000" << 8 << "24";
    }
    void cutoffListFollowsTheRate()
    {
        QFETCH(QString, rate);
        QFETCH(int, count);
        QFETCH(QString, shown);
        Desk d;
        writeFile(file({record("Custom-10-A")}));
        d.openScreen(0);
        Channels().TuningSampleRate = QStringLiteral("48000");
        g_pTuningScreen->ChangeBandWidthListOnSampleRateSelection();
        Channels().TuningSampleRate = rate;
        g_pTuningScreen->ChangeBandWidthListOnSampleRateSelection();
        QCOMPARE(ui.lowPassFilterCombo->count(), count);
        QCOMPARE(ui.lowPassFilterCombo->currentText(), shown);
        QCOMPARE(ui.bandWidthList.size(), count);
    }

    void exportFromTheMainWindow()
    {
        Desk d;
        const QByteArray a = record("Custom-10-A", 5, 1), b = record("Custom-10-Drive Time", 6, 2);
        writeFile(file({a, b, record("Custom-10-x/y")}));
        QStringList offered;
        QString pick = "Custom-10-Drive Time";
        d.onDialog = [&](QDialog *dlg) {
            auto *names = dlg->findChild<QComboBox *>();
            offered.clear();
            for (int i = 0; i < names->count(); ++i)
                offered << names->itemText(i);
            names->setCurrentIndex(names->findText(pick));
            QTest::mouseClick(dlg->findChild<QToolButton *>(), Qt::LeftButton);
        };
        // No menu entry or button reaches the export.
        QVERIFY(QMetaObject::invokeMethod(d.w(), "ExportProfile"));
        QCOMPARE(offered, (QStringList{"Custom-10-A", "Custom-10-Drive Time", "Custom-10-x/y"}));
        const QString folder = d.window->env().documents() + "/ORVIManager";
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Custom-10-Drive Time.zip"});
        QVector<ZipEntry> entries;
        QVERIFY(readZip(folder + "/Custom-10-Drive Time.zip", &entries));
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).name, QString("Custom-10-Drive Time.jux"));
        QCOMPARE(entries.at(0).bytes, file({b}));

        // A name that would leave the folder is not exported, and without a
        // custom profile nothing is: the export says nothing either way.
        const int shown = d.dialogs.count();
        pick = "Custom-10-x/y";
        QVERIFY(QMetaObject::invokeMethod(d.w(), "ExportProfile"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Custom-10-Drive Time.zip"});
        writeFile(file({}));
        QVERIFY(QMetaObject::invokeMethod(d.w(), "ExportProfile"));
        QCOMPARE(offered, QStringList());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Custom-10-Drive Time.zip"});
        QCOMPARE(d.dialogs.count(), shown + 2);   // the two export dialogs alone
    }
};

QTEST_MAIN(TstProfileScreens)
#include "tst_profile_screens.moc"
