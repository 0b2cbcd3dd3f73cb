/*
 * Builds call pages and drives a signed-in console window, then compares widget state with
 * expected values. The earlier tests construct CallPage directly from phonebook indexes, a host
 * flag and a meters flag, so no call is placed; later ones dial or answer through the bench and
 * then click, type or script engine replies. Each test signs in through cb before it builds or
 * shows a page. State shared beyond a page sits in g_MainForm, CurrentCallColumn and
 * PhoneAreaView. A slot ending in _data supplies rows, and QtTest runs the slot of the same name
 * once per row. Effects of timers and deferred deletion are awaited with the QTRY macros.
 */
#include <QtTest>

#include "CallKit.h"
#include "CallRules.h"
#include "../audio/AudioTestKit.h"
#include "CReportRecorder.h"
#include "CBufferStatistics.h"
#include "CVUMeter.h"
#include "TraceLog.h"
#include "WidgetStyles.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>

// The call page built for a line, its teardown, the recording bar, the talkback
// shortcut and the phonebook view toggle, on a signed-in window.
class TstCallPage : public CallTest
{
    Q_OBJECT

private slots:

    void participants_data()
    {
        QTest::addColumn<QList<int>>("indices");
        QTest::addColumn<bool>("host");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("names");        // as the tiles show them
        QTest::addColumn<QStringList>("ids");          // SIPID of each tile's status label
        // With nobody in the call the table keeps one row but has no columns, and the empty name
        // list means the tile loop does not run.
        QTest::newRow("none") << QList<int>() << false << 1 << 0 << QStringList() << QStringList();
        // Tile names keep six characters and then two dots, the space included: "Bob Baker"
        // becomes "Bob Ba..".
        QTest::newRow("three") << QList<int>{0, 1, 2} << false << 1 << 3 << QStringList{"Alice ..", "Bob Ba..", "Carol .."}
                               << QStringList{"alice", "bob", "carol"};
        // Five participants wrap after four columns, giving two rows. Index 0 comes twice on
        // purpose: a repeated contact gets a second tile instead of being merged.
        QTest::newRow("five, host") << QList<int>{0, 1, 2, 3, 0} << true << 2 << 4
                                    << QStringList{"Alice ..", "Bob Ba..", "Carol ..", "Dave D..", "Alice .."}
                                    << QStringList{"alice", "bob", "carol", "dave", "alice"};
        // An index below zero or past the end of the phonebook must still give a tile, shown and
        // identified as "Anonymous".
        QTest::newRow("not in the phonebook") << QList<int>{-1, 99} << true << 1 << 2
                                              << QStringList{"Anonym..", "Anonym.."} << QStringList{"Anonymous", "Anonymous"};
    }
    void participants()
    {
        QFETCH(QList<int>, indices);
        QFETCH(bool, host);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(QStringList, names);
        QFETCH(QStringList, ids);
        QVERIFY(cb->signIn());
        CallPage page(cb->w, indices, host, true);
        QCOMPARE(page.m_pParticipantsTable->rowCount(), rows);
        QCOMPARE(page.m_pParticipantsTable->columnCount(), columns);
        // Duplicates and unknown indexes are counted too, so the count equals the length of the
        // list passed in.
        QCOMPARE(page.m_nParticipantCount, indices.size());
        for (int i = 0; i < names.size(); ++i) {
            // The lookup goes by participant number, not by column: in the five-person row, number
            // 4 lies beyond the four columns of the first table row.
            ConferenceParticipantWidget *tile = CallBench::tile(&page, i);
            QVERIFY(tile);
            QCOMPARE(tile->GetNameLabel()->text(), names[i]);
            QCOMPARE(tile->GetStatusLabel()->property("SIPID").toString(), ids[i]);
            // A participant's page leaves this property unset, and an unset property reads back as
            // an empty string.
            QCOMPARE(tile->GetIncomingCodecCombo()->property("SIPID").toString(), host ? ids[i] : QString());
            // The page is never shown here, so isVisible would be false for everything; isHidden
            // tells whether the widget itself was hidden.
            QCOMPARE(tile->GetEndCallButton()->isHidden(), !host);
            if (host) {
                QAction *statistics = tile->GetMenu()->actions().last();
                QCOMPARE(statistics->text(), QString("Buffer Statistics"));
                // The action carries the tile number, not the contact, so the two tiles of Alice
                // in the five-person row stay distinct as 0 and 4.
                QCOMPARE(statistics->property("BufferObjectIndex").toInt(), i);
            }
        }
        QCOMPARE(page.property("CallPage").toString(), QString("1"));
        // An unset property would read as 0, so -1 shows that the constructor has set it.
        QCOMPARE(page.property("ChatConferenceID").toInt(), -1);
        QCOMPARE(page.m_pOnAirGroup->title(), host ? QString("On Air Device") : QString("Output Device"));
        QCOMPARE(page.m_pIncomingCodecLabel->isHidden(), host);
        QCOMPARE(page.m_pPopupMenu->actions().size(), host ? 1 : 3);
        QVERIFY(!page.LineWatchTimer->isActive());
    }

    // The studio-transmitter settings and the saved output sources.
    void settingsShapeThePage_data()
    {
        QTest::addColumn<bool>("host");
        QTest::addColumn<int>("stlStudio");
        QTest::addColumn<int>("stlTransmitter");
        QTest::addColumn<QString>("monitoring");
        QTest::newRow("host, studio") << true << 1 << 0 << "Speakers (Demo)";
        QTest::newRow("host, no studio") << true << 0 << 0 << "Speakers (Demo)";
        // The one row in which the On Air microphone check box is expected to be hidden: that
        // takes both a participant's page and a transmitter setting other than zero. A host's page
        // shows it whatever the setting.
        QTest::newRow("participant, transmitter") << false << 0 << 1 << "Speakers (Demo)";
        // A saved source that is not among the devices must fall back to "Off", with the volume
        // slider and the microphone check box disabled.
        QTest::newRow("monitoring source unknown") << true << 0 << 0 << "Gone Device";
    }
    void settingsShapeThePage()
    {
        QFETCH(bool, host);
        QFETCH(int, stlStudio);
        QFETCH(int, stlTransmitter);
        QFETCH(QString, monitoring);
        QVERIFY(cb->signIn());
        // The settings go in before the page is built and nothing refreshes it afterwards, so the
        // page has to read them during construction.
        cb->w->m_nStlMode = stlStudio;
        cb->w->m_nStlTransmitter = stlTransmitter;
        cb->w->m_strMonitoringOutputSource = monitoring;
        cb->w->m_strOnAirMixOutputSource = "Not Listed";
        CallPage page(cb->w, {0, 1, 2}, host, true);
        for (int i = 0; i < 3; ++i) {
            ConferenceParticipantWidget *tile = CallBench::tile(&page, i);
            QVERIFY(tile->GetSecondCodecCombo()->isHidden());
            QCOMPARE(tile->GetOnSpeakerRadio()->isHidden(), !(host && stlStudio));
            // On a host's page with the studio setting on, the first tile starts as the one on the
            // speaker; tiles 1 and 2 start unchecked.
            QCOMPARE(tile->GetOnSpeakerRadio()->isChecked(), host && stlStudio && i == 0);
            // The second codec list is filled for the studio case although it is still hidden,
            // with "SameAsOnAir" as its first entry.
            if (host && stlStudio)
                QCOMPARE(tile->GetSecondCodecCombo()->itemText(0), QString("SameAsOnAir"));
        }
        QCOMPARE(page.m_pOnAirDeviceCombo->currentIndex(), 0);   // not listed: the first device
        // The source counts as known on a host's page alone: the participant row saves "Speakers
        // (Demo)" as well, yet its combo is expected to read "Off".
        const bool monitoringKnown = host && monitoring != "Gone Device";
        QCOMPARE(page.m_pMonitoringDeviceCombo->currentText(), monitoringKnown ? monitoring : QString("Off"));
        QCOMPARE(page.m_pMonitoringVolumeSlider->isEnabled(), monitoringKnown);
        QCOMPARE(page.m_pMonitoringMixMicCheck->isEnabled(), monitoringKnown);
        // The "Index" property has to agree with the combo's selection after construction, also
        // when the saved source was not found and the selection fell back.
        QCOMPARE(page.m_pMonitoringDeviceCombo->property("Index").toInt(), page.m_pMonitoringDeviceCombo->currentIndex());
        QCOMPARE(page.m_pMonitoringGroup->isHidden(), !host);
        QCOMPARE(page.m_pOutputAgcCheck->isHidden(), !host);
        QCOMPARE(page.m_pOnAirMixMicCheck->isHidden(), !host && stlTransmitter);
        QVERIFY(page.m_pPreProcessGroup->isHidden());
    }

    // A disabled control of the page looks it beside the live one of its kind:
    // none of the colour the live one is drawn in, but grey.
    void disabledControlsLookDisabled_data()
    {
        QTest::addColumn<QString>("disabled");
        QTest::addColumn<QString>("live");
        QTest::addColumn<QRgb>("liveColour");
        QTest::addColumn<QRgb>("greyed");
        QTest::newRow("Input Source 2's expand button, beside On Air's")
            << "qOpenedTalkbackDisplayMinimizeTbfirst" << "qOnAIrMinimizeTbfirst" << qRgb(0x38, 0x02, 0x02)
            << qRgb(0x99, 0x99, 0x99);
        QTest::newRow("Monitoring AGC, beside Input AGC")
            << "Monitoring AGC" << "Input AGC" << qRgb(0, 0, 0) << qRgb(0x99, 0x99, 0x99);
    }
    void disabledControlsLookDisabled()
    {
        QFETCH(QString, disabled);
        QFETCH(QString, live);
        QFETCH(QRgb, liveColour);
        QFETCH(QRgb, greyed);
        QVERIFY(cb->signIn());
        CallPage page(cb->w, {0}, true, true);
        // The comparison below reads rendered pixels, so the page is shown and exposed first to
        // have its layout and styles applied.
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // A control by its object name or its text.
        auto control = [&page](const QString &name) -> QWidget * {
            // The first button whose object name or text matches is taken; an unknown name gives
            // null, which the check after the two lookups catches.
            for (QAbstractButton *b : page.findChildren<QAbstractButton *>())
                if (b->objectName() == name || b->text() == name)
                    return b;
            return nullptr;
        };
        QWidget *off = control(disabled), *on = control(live);
        QVERIFY(off && on);
        QVERIFY(!off->isEnabled());
        QVERIFY(on->isEnabled());
        // Counts exact matches of a colour. The picture is converted to RGB32 and both sides are
        // masked to 24 bits so that alpha plays no part; blended edge pixels do not count.
        auto pixels = [](QWidget *w, QRgb colour) {
            const QImage picture = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            int n = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    n += (picture.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
            return n;
        };
        // The live control must contain its colour, or finding none of it in the disabled one
        // would prove nothing. Likewise the grey must be absent from the live control, so that its
        // presence in the other can be put down to the disabled state.
        QVERIFY(pixels(on, liveColour) > 0);
        QCOMPARE(pixels(on, greyed), 0);
        QCOMPARE(pixels(off, liveColour), 0);
        QVERIFY(pixels(off, greyed) > 0);
    }

    // Passes false as the last constructor argument: a host's tile keeps its meter all the same,
    // while a participant's tile hides it.
    void showMetersOff()
    {
        QVERIFY(cb->signIn());
        CallPage host(cb->w, {0}, true, false);
        QVERIFY(host.m_pAddParticipantButton->isHidden());
        QToolButton common;   // the console's one tool button look
        ApplyToolButtonStyle(&common);
        // Comparing with a scratch button styled by the same function keeps the test valid when
        // that shared style changes.
        QCOMPARE(host.m_pAddParticipantButton->styleSheet(), common.styleSheet());
        QVERIFY(!CallBench::tile(&host, 0)->GetVUMeter()->isHidden());
        CallPage participant(cb->w, {0}, false, false);
        QVERIFY(CallBench::tile(&participant, 0)->GetVUMeter()->isHidden());
    }

    // A page that goes collapses the talkback panel and closes its participants'
    // statistics windows.
    void teardown()
    {
        QVERIFY(cb->signIn());
        // Allocated on the heap so that the test chooses the moment of destruction and can look at
        // the window afterwards.
        auto *page = new CallPage(cb->w, {0, 1}, true, true);
        QPointer<CBufferStatistics> windows[2];
        for (int i = 0; i < 2; ++i) {
            windows[i] = new CBufferStatistics;
            // The windows are named after the page's own participants, phonebook indexes 0 and 1.
            windows[i]->m_participant = i ? "bob" : "alice";
            windows[i]->show();
            cb->w->Calls.BufferStatisticsDialogs[i] = windows[i];
        }
        // The panel is put into its open state first; otherwise the collapsed state checked below
        // could be there without the page doing anything.
        g_MainForm.qTalkbackPanelMinimizeTb->setProperty("IsExpanded", 1);
        cb->w->TalkGroupBox->show();
        delete page;
        // The test does not turn the event loop between the delete and this check, so the windows
        // must already be destroyed when the page's destructor returns. The QPointers become null
        // at that moment.
        QVERIFY(!windows[0] && !windows[1]);
        // The window's own table must not keep a pointer to the destroyed dialog either.
        QVERIFY(!cb->w->Calls.BufferStatisticsDialogs[0]);
        QCOMPARE(g_MainForm.qTalkbackPanelMinimizeTb->property("IsExpanded").toInt(), 0);
        QVERIFY(g_MainForm.TalkbackmainHeader->isHidden());
        QVERIFY(cb->w->TalkGroupBox->isHidden());
    }

    // A call page, however its line came, folds the call lines' strip away and
    // leaves its button to open it; the button opens and folds it, the phonebook
    // opens it while lines run, and a line's tab pressed there folds it again and
    // shows that line's page.
    void callLinesStripFolds_data()
    {
        QTest::addColumn<QStringList>("called");   // none: Alice's call answered as host
        QTest::newRow("single call") << QStringList{"Bob Baker"};
        QTest::newRow("conference") << QStringList{"Bob Baker", "Carol Cole"};
        QTest::newRow("answered as host") << QStringList{};
    }
    void callLinesStripFolds()
    {
        QFETCH(QStringList, called);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(QTest::qWaitForWindowExposed(cb->w));
        MainForm &f = g_MainForm;
        QToolButton *strip = f.qOpenedCallsDisplayMinimizeTb;
        // The strip starts open after sign-in, so the folded state seen later is the work of the
        // call page.
        QCOMPARE(strip->property("IsExpanded").toInt(), 1);
        if (called.isEmpty())
            cb->answer("Alice Archer", true);
        else
            cb->connectTo(called);
        // The same page is expected again at the end, after the detour through the phonebook:
        // pressing the tab must bring back this object, not build a new one.
        CallPage *page = cb->shownPage();
        QVERIFY(page);
        QVERIFY(f.callsGroupBox_min->isVisible());
        QVERIFY(!cb->calls()->isVisible());
        // The button's property and the strip's visibility have to change together; the checks
        // after each click compare them again.
        QCOMPARE(strip->property("IsExpanded").toInt(), 0);

        QTest::mouseClick(strip, Qt::LeftButton);
        QVERIFY(cb->calls()->isVisible());
        QCOMPARE(strip->property("IsExpanded").toInt(), 1);
        QTest::mouseClick(strip, Qt::LeftButton);
        QVERIFY(!cb->calls()->isVisible());

        auto *lineTab = qobject_cast<QLabel *>(cb->calls()->cellWidget(0, 0));
        QVERIFY(lineTab);
        // The current line is marked through the label's style sheet alone, so comparing the
        // sheets is how the test sees which line is marked.
        QCOMPARE(lineTab->styleSheet(), QString::fromLatin1(CallRules::CurrentTabStyle));
        QTest::mouseClick(f.phonebookTb, Qt::LeftButton);
        // Index 0 of the phone area's stack is the phonebook; the call pages come after it.
        QCOMPARE(f.phoneAreaStackWidget->currentIndex(), 0);
        QVERIFY(cb->calls()->isVisible());
        // The line is no longer what the phone area shows: its tab loses the mark.
        QCOMPARE(lineTab->styleSheet(), QString::fromLatin1(CallRules::OtherTabStyle));
        // visualRect answers in viewport coordinates, so the click is sent to the viewport and not
        // to the table around it.
        const QRect tab = cb->calls()->visualRect(cb->calls()->model()->index(0, 0));
        QTest::mouseClick(cb->calls()->viewport(), Qt::LeftButton, {}, tab.center());
        QCOMPARE(cb->shownPage(), page);
        QVERIFY(!cb->calls()->isVisible());
        QCOMPARE(lineTab->styleSheet(), QString::fromLatin1(CallRules::CurrentTabStyle));
        // Taking or placing the call and switching views must not have raised a message on the
        // way.
        QVERIFY(dialogs.texts().isEmpty());
    }

    // Another line's tab pressed in the strip makes that line the current one and
    // shows its page, whether the phonebook or the current line's page was shown.
    void otherLinesTabSelectsIt_data()
    {
        QTest::addColumn<bool>("phonebookShown");
        QTest::newRow("phonebook shown") << true;
        QTest::newRow("call page shown") << false;
    }
    void otherLinesTabSelectsIt()
    {
        QFETCH(bool, phonebookShown);
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(QTest::qWaitForWindowExposed(cb->w));
        MainForm &f = g_MainForm;
        // Two separate calls give two lines: Alice's in column 0 and Bob's in column 1. The later
        // one becomes current, so pressing column 0 is a real change of line.
        cb->connectTo({"Alice Archer"});
        CallPage *alice = cb->shownPage();
        cb->connectTo({"Bob Baker"});
        CallPage *bob = cb->shownPage();
        QVERIFY(alice && bob && alice != bob);
        QCOMPARE(cb->calls()->columnCount(), 2);
        QCOMPARE(CurrentCallColumn, 1);

        // The strip is opened as the operator opens it: by the phonebook, or by its button.
        QTest::mouseClick(phonebookShown ? f.phonebookTb : f.qOpenedCallsDisplayMinimizeTb, Qt::LeftButton);
        QVERIFY(cb->calls()->isVisible());
        // shownPage gives null while the phonebook is up, so this confirms that each row really
        // starts from the view it names.
        QCOMPARE(cb->shownPage() == nullptr, phonebookShown);
        const QRect tab = cb->calls()->visualRect(cb->calls()->model()->index(0, 0));
        QTest::mouseClick(cb->calls()->viewport(), Qt::LeftButton, {}, tab.center());
        QCOMPARE(cb->shownPage(), alice);
        QCOMPARE(CurrentCallColumn, 0);
        // PhoneAreaView is 1 with a call page in front; mirroredLineFollowsTheEngine expects 2
        // once the phonebook is back.
        QCOMPARE(PhoneAreaView, 1);
        // The mark on the name labels has to move along with the one on the tabs: set for the
        // chosen line and cleared for the line left behind.
        QVERIFY(cb->name(0)->property("ActivityStatus").toBool());
        QVERIFY(!cb->name(1)->property("ActivityStatus").toBool());
        QCOMPARE(cb->tab(0)->styleSheet(), QString::fromLatin1(CallRules::CurrentTabStyle));
        QCOMPARE(cb->tab(1)->styleSheet(), QString::fromLatin1(CallRules::OtherTabStyle));
    }

    // Space opens the talkback panel while a call page is shown, then toggles TALK.
    void talkbackShortcut()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        QVERIFY(QTest::qWaitForWindowExposed(cb->w));
        cb->connectTo({"Bob Baker"});
        QVERIFY(cb->shownPage());
        // Forces the collapsed state so that the first Space takes the opening path, whatever
        // state the call left the panel in.
        g_MainForm.qTalkbackPanelMinimizeTb->setProperty("IsExpanded", 0);
        // Keyboard focus and shortcuts need an active window, so activation is requested and
        // awaited before a key is sent.
        cb->w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(cb->w));
        // The operator opens the folded call lines' strip and works in it.
        QTest::mouseClick(g_MainForm.qOpenedCallsDisplayMinimizeTb, Qt::LeftButton);
        QVERIFY(cb->calls()->isVisible());
        // An item view has a use of its own for Space, so pressing it with the focus in the table
        // checks that the shortcut still receives it.
        cb->calls()->setFocus();
        QTRY_VERIFY(cb->calls()->hasFocus());
        QTest::keyClick(cb->calls(), Qt::Key_Space);
        QCOMPARE(g_MainForm.qTalkbackPanelMinimizeTb->property("IsExpanded").toInt(), 1);
        QCOMPARE(g_MainForm.TalkbackmainHeader->height(), 140);
        QVERIFY(!cb->w->TalkbackCheckBox->isHidden());
        // Read after the first Space, so the second press is judged by itself, and compared as a
        // change, so the starting state does not matter.
        const bool talk = cb->w->TalkbackCheckBox->isChecked();
        QTest::keyClick(cb->calls(), Qt::Key_Space);
        QCOMPARE(cb->w->TalkbackCheckBox->isChecked(), !talk);
    }

    // "Stop Recording" ends the recording and the recording bar alone, and brings
    // the phonebook back. The recording is filed from the menu before the call
    // starts (no report is filed during a call).
    void recordingBar()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        CriticalLogging = true;
        // The fake backend offers a single capture device, so recording can start on a machine
        // without a microphone. It stays in force until the test function ends.
        FakeBackendScope fake;
        fake.backend.AddEndpoint(Audio::Flow::Capture, "Mic", 44100, 2);
        g_MainForm.audioDeviceCb->setCurrentIndex(0);
        // The file name is queued before the menu entry is chosen, because the dialog that asks
        // for it opens during that choice.
        dialogs.answer(env.root() + "/report.wav");
        QVERIFY(PhonebookBench::choose(cb->w->qMenuActions, "File a Report"));
        // The recorder may not exist yet while this polls, so the pointer is tested before it is
        // used.
        QTRY_VERIFY(CReportRecorder::existingInstance() && CReportRecorder::existingInstance()->IsRecording());
        QStackedWidget *stack = g_MainForm.phoneAreaStackWidget;
        // The recording bar is itself a CallPage, told apart by its "Recorder" property, and it
        // sits in the same stack as the pages of the lines.
        auto *bar = qobject_cast<CallPage *>(stack->currentWidget());
        QVERIFY(bar && bar->property("Recorder").toInt() == 1);
        // Being a child of the bar, the timer is destroyed with it. That is why the check after
        // the stop accepts either a timer that is gone or one that has stopped.
        QCOMPARE(cb->w->RecordingBarTimer->parent(), bar);
        QVERIFY(g_MainForm.phoneButtonsFrame->isHidden());
        // A 20 ms interval lets the picture change quickly; the two images compared below show
        // that the timer really redraws the label.
        cb->w->RecordingBarTimer->setInterval(20);
        const QImage before = bar->m_pRecordingLabel->pixmap(Qt::ReturnByValue).toImage();
        QVERIFY(!before.isNull());
        QTRY_VERIFY(bar->m_pRecordingLabel->pixmap(Qt::ReturnByValue).toImage() != before);
        // The call is placed while the recording runs, so that the stop has a line's page beside
        // it which it must leave alone.
        cb->connectTo({"Bob Baker"});
        QTRY_COMPARE(cb->calls()->columnCount(), 1);
        CallPage *line = cb->w->Calls.Lines.PageAt(cb->calls(), 0);
        QVERIFY(line);

        // Deletion of the bar may be deferred, so a QPointer follows it and the QTRY check further
        // down turns the event loop until it is null.
        QPointer<CallPage> gone(bar);
        QTest::mouseClick(bar->m_pSaveButton, Qt::LeftButton);
        QVERIFY(!CReportRecorder::instance()->IsRecording());
        CReportRecorder::DestroyInstance();
        QVERIFY(!cb->w->RecordingBarTimer || !cb->w->RecordingBarTimer->isActive());
        QVERIFY(!g_MainForm.phoneButtonsFrame->isHidden());
        QCOMPARE(stack->currentIndex(), 0);
        // With the phonebook at 0 and the line's page at 1, the bar has given up its place in the
        // stack, even if the object itself is still waiting to be deleted.
        QCOMPARE(stack->indexOf(line), 1);
        QTRY_VERIFY(!gone);
        QFile log(FrontendLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The file is opened without the Text flag, so the bytes are compared as written and the
        // entry must end in a bare newline.
        QVERIFY(log.readAll().contains(" -> in CallPage::CloseCallPage() recording stopped\n"));
    }

    // The engine's call is shown on the page of the line that made it (the
    // last one dialled): its tiles, codec and meters follow the status poll, and
    // when the engine's call ends that line goes; a conference line, for which
    // the engine took no call, stays.
    void mirroredLineFollowsTheEngine()
    {
        QVERIFY(cb->signIn());
        ScriptedDialogs dialogs;
        // The order matters: the conference takes column 0 and the single call column 1, which
        // makes the single call the last one dialled.
        cb->connectTo({"Bob Baker", "Carol Cole"});
        cb->connectTo({"Alice Archer"});
        QStackedWidget *stack = g_MainForm.phoneAreaStackWidget;
        QPointer<CallPage> lines[2] = {cb->w->Calls.Lines.PageAt(cb->calls(), 0), cb->w->Calls.Lines.PageAt(cb->calls(), 1)};
        // A page's stack index is its column plus one, since the phonebook holds index 0.
        QCOMPARE(stack->indexOf(lines[1]), 2);
        const int pages = stack->count();
        const QByteArray presence = CallBench::Everyone;
        // This reply adds call fields to the presence data. "Connected" and "AAC64" from it are
        // the texts awaited on the tile and on the page below.
        cb->engine().script("42", EngineStandin::Response::accept(presence + "+5$20$40$60$80+On Call+Connected+AAC64+AAC128"));
        QTRY_COMPARE(cb->w->Calls.MirroredPage.data(), lines[1].data());
        // The count must not grow: the engine's call takes over the dialled line's page and gets
        // none of its own.
        QCOMPARE(stack->count(), pages);
        QCOMPARE(cb->shownPage(), lines[1].data());
        CallPage *mirrored = lines[1];
        QTRY_COMPARE(CallBench::tile(mirrored, 0)->GetStatusLabel()->text(), QString("Connected"));
        QCOMPARE(mirrored->m_pIncomingCodecLabel->text(), QString("AAC64"));
        auto green = [](QWidget *meter) { return meter->findChildren<QProgressBar *>().value(0); };
        // The bars move on a timer, so the first value is awaited; the next two are then compared
        // at once and must have been set by that time.
        QTRY_COMPARE(green(CallBench::tile(mirrored, 0)->GetVUMeter())->value(), 63);
        QCOMPARE(green(mirrored->m_pOnAirMeter)->value(), 40);
        QCOMPARE(green(mirrored->m_pInputSource2Meter)->value(), 0);   // its source is "Off"

        // Everyone is still present in this reply, but the call fields are gone, which is how the
        // end of the engine's call reaches the console.
        cb->engine().script("42", EngineStandin::Response::accept(PhonebookBench::statusReply(presence)));
        // The raw pointer mirrored must not be used from here on, as its page is destroyed; the
        // QPointers show which of the two lines is left.
        QTRY_VERIFY(!lines[1]);
        QVERIFY(lines[0]);
        QCOMPARE(cb->calls()->columnCount(), 1);
        QCOMPARE(cb->w->Calls.CallLineCount, 1);
        QCOMPARE(cb->tab(0)->property("ConferenceTab").toInt(), 1);
        // The view returns to the phonebook and does not jump to the remaining conference's page.
        QCOMPARE(stack->currentIndex(), 0);
        QCOMPARE(PhoneAreaView, 2);
        // The meter timer stops although a line remains, because that line has no engine call to
        // supply levels.
        QVERIFY(!cb->w->CallVUMeterTimer->isActive());
    }

    // Each run counts the rows afresh; the first shows every row's check boxes,
    // the second every row's buttons and hides the boxes again.
    void phonebookViewToggle()
    {
        QVERIFY(cb->signIn());
        MainScreen *w = cb->w;
        // With an empty phonebook the loops below would pass without checking a single row.
        QVERIFY(!w->PhonebookRows.isEmpty());
        QVERIFY(!w->Calls.CompactViewFlag);
        // The boxes are hidden by hand so that finding them shown after the toggle is the toggle's
        // doing.
        for (const PhonebookRowWidgets &row : w->PhonebookRows) {
            row.chatCheckBox->hide();
            row.callCheckBox->hide();
        }
        // Any value but 0 would do here and before the second run: it makes the reset visible,
        // which a counter already at 0 would not.
        w->PhonebookRowCounter = 5;
        w->ToggleMode();
        QCOMPARE(w->PhonebookRowCounter, 0);
        QVERIFY(w->Calls.CompactViewFlag);
        for (const PhonebookRowWidgets &row : w->PhonebookRows)
            QVERIFY(!row.chatCheckBox->isHidden() && !row.callCheckBox->isHidden());

        // As the add-to-call mode leaves them: the buttons hidden.
        for (const PhonebookRowWidgets &row : w->PhonebookRows) {
            row.chatButton->hide();
            row.callButton->hide();
        }
        w->PhonebookRowCounter = 3;
        w->ToggleMode();
        QCOMPARE(w->PhonebookRowCounter, 0);
        QVERIFY(!w->Calls.CompactViewFlag);
        for (const PhonebookRowWidgets &row : w->PhonebookRows) {
            QVERIFY(row.chatCheckBox->isHidden() && row.callCheckBox->isHidden());
            QVERIFY(!row.chatButton->isHidden() && !row.callButton->isHidden());
        }
    }
};

// Supplies main, which creates the application object and runs the slots. The moc file is included
// after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstCallPage)
#include "tst_call_page.moc"
