/*
 * Drives the processing panel as an operator would and checks the form it builds, the entries its
 * selector lists and the values its controls show and store. Two tests take apart a panel of their
 * own, and the selector test builds one straight on the window's profile table. The others let the
 * main window open the panel and act on it from a callback while it is up. What those callbacks
 * change lives in the call page and in the window's band state, which the tests read during the
 * run or after the panel has closed. The shared bench is reset before each test.
 */
#include "ProcessingTestKit.h"
#include "TestEnv.h"

#include <QComboBox>
#include <QDial>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {
// The form's parent tree, each parent with its children in creation order.
const char *const kTree[] = {
    "qPreProcessingDialog: qApplyBtn qCancelBtn qLoudnessGB qDrcGB qWanrGB qEqualizerGB qExtendedDrcFrame "
    "qStereoProcessingGB qLoadDefaultProfileBtn",
    "qLoudnessGB: qLoudnessControlFrame",
    "qLoudnessControlFrame: qLoudControlCb qRelTimeLabel qAtkTimeLabel qTargetLabel qGainLabel qNoiseLabel "
    "qRelTimelSlider qAtkTimeSlider qTargetSlider qGainSlider qNoiseSlider qRelSlider1Label qAtkSlider2Label "
    "qTargetSlider3Label qGainSlider4Label qNoiseSlider5Label",
    "qDrcGB: qDrcDialFrame qDrcSlider1 qDrcSlider2 qDrcSlider3 qDrcSlider4 qDrcSlider5 qDrcSlider6 qDrcLabel1 "
    "qDrcLabel2 qDrcLabel3 qDrcLabel4 qDrcLabel5 qDrcLabel6 qDrcProfileNameCB qExtendedDrcTb",
    "qDrcDialFrame: qDrcDial qDrcDialCB qLessDrcLb qMoreDrcLb",
    "qWanrGB: qWanrDialFrame",
    "qWanrDialFrame: qWanrDial qWanrDialCB qLessWanrLb qMoreWanrLb",
    "qEqualizerGB: qEqualizerFrame",
    "qEqualizerFrame: qEqualizerCheckBox qEquSlider1 qEquSlider2 qEquSlider3 qEquSlider4 qEquSlider6 qEquSlider9 "
    "qEquSlider7 qEquSlider10 qEquSlider8 qEquSlider5 qEquSliderMaxValue1 qPreLabel qEquSlider2Label "
    "qEquSlider3Label qEquSlider4Label qEquSlider5Label qEquSlider7Label qEquSliderMinValue qEquSliderMaxValue "
    "qEquSlider6Label qEquSlider8Label qEquSlider9Label qEquSlider10Label qEquSlider11Label qEquSliderMinValue1 "
    "qResetBtn qEquSlider11",
    "qExtendedDrcFrame: qLockingGB qAttckGb qReleaseGb",
    "qLockingGB: qParamControlFrame1",
    "qParamControlFrame1: qOpLockCb qMasterFloatLockCb qSpeedCB qOpLabel qOpSlider1 qOpSlider2 qOpSlider4 "
    "qOpSlider6 qOpSlider3 qOpSlider5 qFloatLockLb qFloatLockCB1 qFloatLockCB2 qFloatLockCB3 qFloatLockCB4 "
    "qFloatLockCB5 qFloatLockCB6 qExpansionLb qExpansionSlider1 qExpansionSlider2 qExpansionSlider3 "
    "qExpansionSlider4 qExpansionSlider5 qExpansionSlider6 qCompressionLb qCompressionSlider1 qCompressionSlider2 "
    "qCompressionSlider3 qCompressionSlider4 qCompressionSlider5 qCompressionSlider6 qLimitLabel qLimitSlider1 "
    "qLimitSlider2 qLimitSlider3 qLimitSlider4 qLimitSlider5 qLimitSlider6 qNoiseLb qNoiseSlider1 qNoiseSlider2 "
    "qNoiseSlider3 qNoiseSlider4 qNoiseSlider5 qNoiseSlider6 qCouplingLockLb qCouplingLockCB1 qCouplingLockCB2 "
    "qCouplingLockCB5 qCouplingLockCB4 qCouplingLockCB3 qCouplingLockCB6",
    "qAttckGb: qParamControlFrame2",
    "qParamControlFrame2: qAttackSlider1 qAttackSlider2 qAttackSlider3 qAttackSlider4 qAttackSlider5 qAttackSlider6",
    "qReleaseGb: qParamControlFrame3",
    "qParamControlFrame3: qReleaseSlider1 qReleaseSlider2 qReleaseSlider3 qReleaseSlider4 qReleaseSlider5 "
    "qReleaseSlider6",
    "qStereoProcessingGB: qStereoProcessCB qStereoSlider",
};

// Names the direct child widgets of one parent, in the order of QObject's child list. For sibling
// widgets that list is also the stacking order, with later ones drawn on top, so a raise() or
// lower() in the form would change the result. Layouts and other children that are not widgets are
// passed over.
QStringList FormChildren(const QObject *parent)
{
    QStringList names;
    for (const QObject *c : parent->children()) {
        // Qt names its internal helper widgets with a "qt_" prefix, which also begins with 'q', so
        // the first test alone would let them in.
        const QString n = c->objectName();
        if (c->isWidgetType() && n.startsWith('q') && !n.startsWith("qt_"))
            names << n;
    }
    return names;
}

// Looks through the whole subtree below the panel, not just its direct children. The result is
// null when no descendant has both the name and the type T: a slider asked for as a QLabel is not
// found. Only formAsDesigned checks for that; the other callers use the pointer at once.
template<class T>
T *Find(QWidget *panel, const char *name)
{
    return panel->findChild<T *>(QString::fromLatin1(name));
}
}

// The processing panel: its form, its selector, how the main window opens and
// closes it, and what its controls show and hold.
class TstProcessingPanel : public QObject
{
    Q_OBJECT
    TestEnv env;
    // Declared after env, so it is constructed after it and destroyed before it. Swapping the two
    // members would turn that order round.
    ProcessingBench bench;

private slots:
    void initTestCase() { bench.build(); }
    // QtTest calls this before each test function and again before each data row, so a row of
    // selectorLists or valueDisplays does not start from what the row before it left in the
    // window.
    void init() { bench.reset(); }
    void cleanupTestCase() { bench.release(); }

    // Walks the tree table line by line and compares each parent's children by name and order,
    // then checks the texts, ranges and positions of a panel built without a profile table. A
    // widget added to the form has to be entered in the table at its place among its siblings, and
    // the total raised.
    void formAsDesigned()
    {
        CPreProcessingPanel panel;
        int widgets = 0;
        for (const char *line : kTree) {
            const QStringList parts = QString::fromLatin1(line).split(": ");
            // The dialog is the root of the search and findChild looks only at descendants, so it
            // could not find itself by name.
            QWidget *parent = parts[0] == "qPreProcessingDialog" ? &panel : Find<QWidget>(&panel, qPrintable(parts[0]));
            QVERIFY2(parent, line);
            QCOMPARE(FormChildren(parent), parts[1].split(' '));
            widgets += parts[1].split(' ').size();
        }
        // Each widget is counted once, as a child on its parent's line; the dialog is on no such
        // list and is left out. destructionGoesInwardOut expects the same number.
        QCOMPARE(widgets, 151);
        QCOMPARE(panel.objectName(), QString("qPreProcessingDialog"));
        QCOMPARE(panel.windowTitle(), QString("PreProcessing Panel"));
        QCOMPARE(panel.size(), QSize(222, 622));
        QCOMPARE(panel.minimumWidth(), panel.maximumWidth());
        QVERIFY(panel.isModal());
        QVERIFY(panel.qExtendedDrcFrame->isHidden());
        QCOMPARE(panel.qExtendedDrcTb->toolTip(), QString("Expose Parameter Controls"));
        QVERIFY(panel.qExtendedDrcTb->isCheckable());
        // Without a table the selector has nothing to list.
        QCOMPARE(panel.qDrcProfileNameCB->count(), 0);
        QCOMPARE(panel.qSpeedCB->itemText(0), QString("Slow"));
        QCOMPARE(panel.qSpeedCB->itemText(1), QString("Fast"));
        QCOMPARE(panel.qSpeedCB->currentIndex(), 0);
        // The constructor has already set the texts once. A second pass must rewrite the two speed
        // entries in place; adding them again would give four.
        panel.retranslateUi(&panel);
        QCOMPARE(panel.qSpeedCB->count(), 2);
        // The pattern wants a capital after the 'q', which keeps out scroll bars that Qt creates
        // inside other widgets under "qt_" names. Dials are QAbstractSliders too and are covered
        // by the same range, 0 to 100, on which the positions in the later tests rest.
        for (QAbstractSlider *s : panel.findChildren<QAbstractSlider *>(QRegularExpression("^q[A-Z]"))) {
            QCOMPARE(s->minimum(), 0);
            QCOMPARE(s->maximum(), 100);
            QCOMPARE(s->value(), 0);
        }
        for (QDial *d : {panel.qDrcDial, panel.qWanrDial}) {
            QCOMPARE(d->singleStep(), 5);
            QVERIFY(d->notchesVisible());
        }
        for (QCheckBox *c : panel.findChildren<QCheckBox *>())
            QVERIFY(!c->isChecked());
        QCOMPARE(panel.qEquSlider1->geometry(), QRect(20, 20, 10, 70));
        QCOMPARE(panel.qDrcLabel6->text(), QString("5.9  kHz"));
        QCOMPARE(panel.qRelSlider1Label->text(), QString("0.03 sec"));
        // The frame starts at 222, just past the right edge of the closed panel, and is 245 wide.
        // Opening it therefore takes the panel to 222 + 245 = 467, the width
        // extensionOpensAndCloses expects.
        QCOMPARE(panel.qExtendedDrcFrame->geometry(), QRect(222, 0, 245, 591));
        QCOMPARE(panel.qCouplingLockCB5->geometry(), QRect(150, 458, 16, 18));
        // The dial's check box lies over its dial's top-left corner, above it.
        QVERIFY(panel.qDrcDial->geometry().contains(panel.qDrcDialCB->geometry().topLeft()));
        // A later place among the siblings means higher in the stack. With the order reversed the
        // dial would cover the box and take its clicks.
        QVERIFY(FormChildren(panel.qDrcDialFrame).indexOf("qDrcDialCB") > FormChildren(panel.qDrcDialFrame).indexOf("qDrcDial"));
    }

    // Records the order in which the form's widgets die when the panel is deleted. A widget inside
    // a group or frame must go before its parent, and some groups must also go in a set order
    // among themselves.
    void destructionGoesInwardOut()
    {
        auto *panel = new CPreProcessingPanel;
        QStringList order;
        QHash<QString, QString> parentOf;
        for (QWidget *w : panel->findChildren<QWidget *>()) {
            const QString n = w->objectName();
            if (!n.startsWith('q') || n.startsWith("qt_"))
                continue;
            // The parent's name is noted while the widget is alive. By the time destroyed() is
            // emitted only the QObject part is left, so the lambda likewise carries its own copy
            // of the name.
            parentOf[n] = w->parentWidget()->objectName();
            connect(w, &QObject::destroyed, this, [&order, n] { order << n; });
        }
        delete panel;
        QCOMPARE(order.size(), 151);
        // As many distinct names as entries: no two of the form's widgets share a name, and none
        // is reported twice.
        QCOMPARE(QSet<QString>(order.begin(), order.end()).size(), 151);
        // Direct children of the dialog are skipped because the dialog itself is not recorded:
        // indexOf would give -1 for it and the comparison would fail.
        for (const QString &n : order)
            if (parentOf[n] != "qPreProcessingDialog")
                QVERIFY2(order.indexOf(n) < order.indexOf(parentOf[n]), qPrintable(n));
        QCOMPARE(order.indexOf("qWanrGB"), 5);   // the WANR group first: dial, box, two labels, frame, group
        QCOMPARE(order.mid(order.size() - 3), QStringList({"qApplyBtn", "qCancelBtn", "qLoadDefaultProfileBtn"}));
        QVERIFY(order.indexOf("qLockingGB") < order.indexOf("qExtendedDrcFrame"));
        // Neither of these two contains the other, so the rule of children before parents does not
        // cover them; this order has to be checked by itself.
        QVERIFY(order.indexOf("qReleaseGb") < order.indexOf("qParamControlFrame1"));
    }

    // A name is listed when it splits at '-' into exactly three parts, and the entry is the third.
    // "A--C" has an empty middle part and gives "C", "A-B-" gives an empty entry, while "A-B-C-D"
    // with four parts and "Speech" with one are left out.
    void selectorLists_data()
    {
        QTest::addColumn<QStringList>("names");    // records 0, 1, 2, ...
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QList<int>>("records");
        QTest::newRow("three parts listed, others not") << QStringList{"A-B-C", "", "X-Y", "P-Q-R"}
                                                        << QStringList{"C", "R"} << QList<int>{0, 3};
        QTest::newRow("empty parts kept") << QStringList{"A--C", "A-B-", "A-B-C-D", "Speech"} << QStringList{"C", ""}
                                          << QList<int>{0, 1};
        QTest::newRow("factory names") << QStringList{"Custom-24-Speech", "Custom--Talk"}
                                       << QStringList{"Speech", "Talk"} << QList<int>{0, 1};
        QTest::newRow("an earlier record skipped") << QStringList{"A-B-One", "unlisted", "A-B-Two"}
                                                   << QStringList{"One", "Two"} << QList<int>{0, 2};
        // "P-Q-" and 47 letters make 51 bytes, which leaves one for the terminator. The next row
        // offers 64 bytes, of which 52 are kept: 4 + 48, hence 48 letters in the entry. Nothing
        // ends that name inside its field, so the reader has to stop at the field's length.
        QTest::newRow("51 characters and a NUL") << QStringList{"P-Q-" + QString(47, 'x')}
                                                 << QStringList{QString(47, 'x')} << QList<int>{0};
        QTest::newRow("52 characters without a NUL") << QStringList{"P-Q-" + QString(60, 'y')}
                                                     << QStringList{QString(48, 'y')} << QList<int>{0};
    }
    void selectorLists()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, entries);
        QFETCH(QList<int>, records);
        // The window's own table, as the window hands it to every panel it opens.
        ProfileTable &table = bench.w->Profiles;
        for (int i = 0; i < names.size(); ++i) {
            const QByteArray n = names[i].toLatin1();
            // Only the characters are copied, without a terminator, and at most as many as the
            // field holds. A shorter name ends properly only because the rest of the record's name
            // is already zero, and an empty name leaves the record as it was.
            std::memcpy(table.Records[i].Name, n.constData(), std::min<int>(n.size(), ProfileNameBytes));
        }
        CPreProcessingPanel panel(&table);
        QStringList shown;
        for (int i = 0; i < panel.qDrcProfileNameCB->count(); ++i) {
            shown << panel.qDrcProfileNameCB->itemText(i);
            // Skipped records make entry and record numbers drift apart: with "unlisted" in record
            // 1, entry 1 stands for record 2. Code that needs the record has to go through this
            // mapping and not use the selector's index.
            QCOMPARE(panel.RecordOfEntry(i), records[i]);
        }
        QCOMPARE(shown, entries);
        // A QComboBox normally selects the first item added to it when empty. Here nothing may be
        // selected, even with entries present, until a profile is chosen.
        QCOMPARE(panel.qDrcProfileNameCB->currentIndex(), -1);
    }

    // The call page's processing button opens the panel for that call; Apply
    // keeps it open, Cancel closes and deletes it.
    void opensForTheCurrentCall()
    {
        ScriptedDialogs dialogs;
        bench.w->Profiles.Records[0] = ProcessingBench::Record("Custom-24-Speech", {{71, 0.5f}, {70, 1.0f}});
        bench.w->Profiles.Records[1] = ProcessingBench::Record("Custom-24-Music", {{71, 0.25f}, {70, 1.0f}});
        // Points at the second record, so the panel has to come up on "Music" with its 0.25 shown
        // as position 25. The first record holds 0.5, which tells the two apart.
        bench.page->ProfileIndex = 1;
        QPointer<CPreProcessingPanel> opened;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            opened = p;
            QCOMPARE(p->qDrcProfileNameCB->count(), 2);
            QCOMPARE(p->qDrcProfileNameCB->currentText(), QString("Music"));
            QCOMPARE(p->qRelTimelSlider->value(), 25);
            QCOMPARE(p->qRelSlider1Label->text(), QString("0.18 sec"));
            Click(p->qApplyBtn);
            QVERIFY(p->isVisible());
            Click(p->qCancelBtn);
            QVERIFY(!p->isVisible());
        });
        QVERIFY(bench.page->m_pPreProcessCheck->isChecked());
        QCOMPARE(dialogs.count(), 1);
        QCOMPARE(dialogs.requests().first().title, QString("PreProcessing Panel"));
        // The QPointer turns null by itself when the panel is destroyed. The check retries because
        // the deletion may come only after control returns to the event loop.
        QTRY_VERIFY(!opened);
    }

    void opensOnlyWhereItMay()
    {
        ScriptedDialogs dialogs;
        // The "Pre Process" box opens it only when the box is checked.
        bench.w->SetAudioParams();
        QCOMPARE(dialogs.count(), 0);
        bench.page->m_pPreProcessCheck->setChecked(true);
        bench.w->SetAudioParams();
        QCOMPARE(dialogs.count(), 1);
        // Without a call page the processing button does nothing; the box's
        // slot opens a panel with nothing to choose.
        g_MainForm.phoneAreaStackWidget->setCurrentIndex(0);
        bench.w->SetPreProcessingAudioParams();
        QCOMPARE(dialogs.count(), 1);
        // A name that would be listed if a call page were showing. It makes the empty selector
        // below the result of the missing page and not of an empty table.
        bench.w->Profiles.Records[0] = ProcessingBench::Record("A-B-C");
        dialogs.onExec([](QDialog *d) {
            QCOMPARE(static_cast<CPreProcessingPanel *>(d)->qDrcProfileNameCB->count(), 0);
            // Closed by Escape: the panel goes all the same.
            QTest::keyClick(d, Qt::Key_Escape);
        });
        bench.w->SetAudioParams();
        QCOMPARE(dialogs.count(), 2);
    }

    // Each row gives a slider position and the text expected for it. An equaliser band counts
    // tenths of a decibel from the middle, so 73 gives (73 - 50) / 10 = 2.3 dB. A DRC band shows
    // the nearest step of five: 37 becomes 0.35, 3 becomes 0.05 and 1 becomes 0.00. The trailing
    // space in the stereo text is part of what is compared.
    void valueDisplays_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("label");   // the value label beside it, where there is one
        QTest::newRow("release time") << "qRelTimelSlider" << 50 << "1.27 sec" << "qRelSlider1Label";
        QTest::newRow("attack time") << "qAtkTimeSlider" << 100 << "10.0 sec" << "qAtkSlider2Label";
        QTest::newRow("target") << "qTargetSlider" << 40 << "-6.0 dBfs" << "qTargetSlider3Label";
        QTest::newRow("gain") << "qGainSlider" << 7 << "0.07" << "qGainSlider4Label";
        QTest::newRow("noise") << "qNoiseSlider" << 100 << "-20.0 dB" << "qNoiseSlider5Label";
        QTest::newRow("equaliser band") << "qEquSlider4" << 73 << "2.3 dB" << "";
        QTest::newRow("DRC band at 37") << "qDrcSlider2" << 37 << "0.35" << "";
        QTest::newRow("DRC band at 3") << "qDrcSlider5" << 3 << "0.05" << "";
        QTest::newRow("DRC band at 1") << "qDrcSlider6" << 1 << "0.00" << "";
        QTest::newRow("stereo") << "qStereoSlider" << 45 << "0.45 " << "";
        QTest::newRow("attack of band 5") << "qAttackSlider5" << 100 << "2.25 sec" << "";
        QTest::newRow("release of band 2") << "qReleaseSlider2" << 100 << "10.00 sec" << "";
    }
    void valueDisplays()
    {
        QFETCH(QString, slider);
        QFETCH(int, position);
        QFETCH(QString, tip);
        QFETCH(QString, label);
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            QSlider *s = Find<QSlider>(p, qPrintable(slider));
            Drag(s, position);
            QCOMPARE(s->toolTip(), tip);
            if (!label.isEmpty())
                QCOMPARE(Find<QLabel>(p, qPrintable(label))->text(), tip);
        });
        // The band state belongs to the window and can be read after the panel has closed. It
        // counts bands from 0, so band 5 is at index 4, and it does not hold the figures shown:
        // 3.0 is stored where the tooltip says 2.25 sec, and 100.0 where it says 10.00 sec.
        if (slider == "qAttackSlider5")
            QCOMPARE(bench.w->BandState.AttackValues[4], 3.0f);
        if (slider == "qReleaseSlider2")
            QCOMPARE(bench.w->BandState.ReleaseValues[1], 100.0f);
    }

    // The first slider shifts the other bands by the distance it moves itself. A band that still
    // has room is stopped at the end of its range, but once a band stands at the end the move is
    // heading for, the whole move is refused and the slider goes back.
    void equaliserPreGainMovesTheBands()
    {
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            Click(p->qResetBtn);
            QCOMPARE(p->qEquSlider3->toolTip(), QString("0.00dB"));
            QCOMPARE(bench.page->EqMasterValue, 50);
            Drag(p->qEquSlider7, 90);
            // From 50 to 70 is a shift of 20: band 2 goes from 50 to 70, and band 7 would reach
            // 110 and is cut to 100. Its lead over band 2 shrinks from 40 to 30.
            Drag(p->qEquSlider1, 70);   // up by 20: band 7 stops at 100
            QCOMPARE(p->qEquSlider1->toolTip(), QString("2.0 dB"));
            QCOMPARE(p->qEquSlider7->value(), 100);
            QCOMPARE(p->qEquSlider2->value(), 70);
            QCOMPARE(bench.page->EqMasterValue, 70);
            Drag(p->qEquSlider1, 80);   // band 7 already at the top
            QCOMPARE(p->qEquSlider1->toolTip(), QString("Limit Reached"));
            QCOMPARE(p->qEquSlider1->value(), 70);
            QCOMPARE(p->qEquSlider2->value(), 70);
            Drag(p->qEquSlider11, 0);
            Drag(p->qEquSlider1, 60);   // down with band 11 at the bottom
            QCOMPARE(p->qEquSlider1->value(), 70);
            QCOMPARE(p->qEquSlider2->value(), 70);
        });
    }

    // The dial shifts the bands by its change in whole steps of five. Position 12 counts as 10, so
    // band 1 would go from 95 to 105 and is cut to 100, while band 2 goes to 10. Position 14 is
    // still short of the next step and moves nothing.
    void drcDialMovesTheBandsInFives()
    {
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            Drag(p->qDrcSlider1, 95);
            Drag(p->qDrcDial, 12);
            QCOMPARE(bench.page->DrcDialValue, 10);
            QCOMPARE(p->qDrcSlider1->value(), 100);
            QCOMPARE(p->qDrcSlider2->value(), 10);
            QCOMPARE(p->qDrcSlider2->toolTip(), QString("0.10"));
            Drag(p->qDrcDial, 14);
            QCOMPARE(p->qDrcSlider2->value(), 10);
            Drag(p->qDrcDial, 0);
            QCOMPARE(p->qDrcSlider2->value(), 0);
            // Turning back by 10 starts from the cut value, 100, so the band ends at 90 and not at
            // the 95 it had before. The dial does not remember what the cut took away.
            QCOMPARE(p->qDrcSlider1->value(), 90);
        });
    }

    void extensionOpensAndCloses()
    {
        ScriptedDialogs dialogs;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            Click(p->qExtendedDrcTb);
            QVERIFY(p->qExtendedDrcFrame->isVisible());
            QCOMPARE(p->width(), 467);
            QCOMPARE(p->qExtendedDrcTb->toolTip(), QString("Hide Parameter Controls"));
            Click(p->qExtendedDrcTb);
            QVERIFY(p->qExtendedDrcFrame->isHidden());
            QCOMPARE(p->width(), 222);
            QCOMPARE(p->qExtendedDrcTb->toolTip(), QString("Expose Parameter Controls"));
        });
    }

    // Each band keeps noise ≤ expansion ≤ operating point ≤ compression ≤ limit
    // for the value being moved; a coupled band's thresholds stand still.
    void bandThresholdsKeepTheirOrder()
    {
        ScriptedDialogs dialogs;
        ProcessingBandState &s = bench.w->BandState;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            Click(p->qExtendedDrcTb);
            // Limit is raised first and compression second, because each threshold is held under
            // the one above it and an untouched limit of 0 would hold compression at 0.
            Drag(p->qLimitSlider3, 80);         // 57600 × 0.8
            Drag(p->qCompressionSlider3, 50);   // 18000
            Drag(p->qOpSlider3, 90);            // 10800, within 0 .. 18000
            QCOMPARE(s.OpValues[2], 10800.0f);
            // The full position gives 12000, still under the compression of 18000, so the
            // operating point is not cut and compression is not pushed.
            Drag(p->qOpSlider3, 100);
            QCOMPARE(s.CompressionValues[2], 18000.0f);
            QCOMPARE(s.OpValues[2], 12000.0f);
            Drag(p->qNoiseSlider3, 50);         // 60, above expansion 0: held at 0
            QCOMPARE(s.NoiseValues[2], 0.0f);
            QCOMPARE(p->qNoiseSlider3->value(), 0);
            QCOMPARE(p->qNoiseSlider3->toolTip(), QString("0.00 dB"));
            Drag(p->qExpansionSlider3, 30);     // 3564.3, between noise and the operating point
            QCOMPARE(p->qExpansionSlider3->value(), 30);
            Drag(p->qNoiseSlider3, 50);         // now below expansion: taken
            QCOMPARE(s.NoiseValues[2], 60.0f);
            // The text is the level in decibels, 20 × log10(60) = 35.56. A value of 0 has no
            // logarithm and is shown as 0.00 dB, as above.
            QCOMPARE(p->qNoiseSlider3->toolTip(), QString("35.56 dB"));
            Drag(p->qExpansionSlider3, 0);      // below noise: held at noise
            QCOMPARE(s.ExpansionValues[2], 60.0f);
            QCOMPARE(p->qExpansionSlider3->value(), 0);   // 60 × 100 / 11881 = 0.5

            // Band 4 coupled: its thresholds stay; an operating-point move clears them.
            Drag(p->qLimitSlider4, 50);
            Drag(p->qCompressionSlider4, 40);
            Click(p->qCouplingLockCB4);
            QCOMPARE(s.CoupleLockValues[3], 1.0f);
            Drag(p->qCompressionSlider4, 10);
            QCOMPARE(p->qCompressionSlider4->value(), 40);
            Drag(p->qOpSlider4, 30);
            // Scales differ between bands: position 30 gives 2400 here, a full scale of 8000,
            // where band 3 reaches 12000. Compression and limit drop to 0, below the new operating
            // point, so the order of thresholds does not hold across a coupled move.
            QCOMPARE(s.OpValues[3], 2400.0f);
            QCOMPARE(s.CompressionValues[3], 0.0f);
            QCOMPARE(s.LimitValues[3], 0.0f);
            QCOMPARE(p->qCompressionSlider4->value(), 0);
            QCOMPARE(p->qLimitSlider4->toolTip(), QString("0.00 dB"));
        });
    }

    // A coupling box can be checked for three reasons: the operator's click, the master lock or
    // the band's floating lock. It is cleared only when none of them is left, so the operator's
    // own choice has to be remembered apart from what the box shows.
    void locks()
    {
        ScriptedDialogs dialogs;
        ProcessingBandState &s = bench.w->BandState;
        bench.inPanel(dialogs, [&](CPreProcessingPanel *p) {
            Click(p->qExtendedDrcTb);
            // Master lock with band 1 coupled: band 1's operating point stands; band 2's moves.
            Click(p->qOpLockCb);
            for (QCheckBox *c : {p->qCouplingLockCB1, p->qCouplingLockCB6})
                QVERIFY(c->isChecked());
            Drag(p->qOpSlider1, 40);
            QCOMPARE(p->qOpSlider1->value(), 0);
            QCOMPARE(s.OpValues[0], 0.0f);
            Drag(p->qOpSlider2, 0);
            QCOMPARE(p->qOpSlider2->value(), 0);

            // Releasing the master lock leaves band 3's box checked while its
            // floating lock is on, and the operator's own choices.
            Click(p->qFloatLockCB3);
            QVERIFY(!p->qCouplingLockCB3->isEnabled());
            QVERIFY(!p->qOpSlider3->isEnabled());
            // A floating lock takes the band's coupling box and operating point away from the
            // operator but leaves its attack time adjustable.
            QVERIFY(p->qAttackSlider3->isEnabled());
            Click(p->qOpLockCb);
            QVERIFY(p->qCouplingLockCB3->isChecked());
            QVERIFY(!p->qCouplingLockCB1->isChecked());
            Click(p->qFloatLockCB3);
            // The master lock went first and the floating lock now follows. The operator never
            // checked this box, so nothing keeps it checked.
            QVERIFY(!p->qCouplingLockCB3->isChecked());
            QVERIFY(p->qOpSlider3->isEnabled());

            // The master floating lock: everything locked, then back to the operator's choice.
            Click(p->qCouplingLockCB2);
            QCOMPARE(s.CoupleLockValues[1], 1.0f);
            Click(p->qMasterFloatLockCb);
            for (int b = 1; b <= 6; ++b) {
                QVERIFY(Find<QCheckBox>(p, qPrintable(QString("qFloatLockCB%1").arg(b)))->isChecked());
                QVERIFY(!Find<QCheckBox>(p, qPrintable(QString("qCouplingLockCB%1").arg(b)))->isEnabled());
            }
            QVERIFY(!p->qOpLockCb->isEnabled());
            QVERIFY(p->qSpeedCB->isEnabled());
            Click(p->qMasterFloatLockCb);
            // Band 2 was coupled by hand before the master floating lock and comes back checked;
            // band 5 was not and comes back clear. The floating locks that the master set are
            // released with it.
            QVERIFY(p->qCouplingLockCB2->isChecked());
            QVERIFY(!p->qCouplingLockCB5->isChecked());
            QVERIFY(!p->qFloatLockCB5->isChecked());
            QVERIFY(p->qNoiseSlider5->isEnabled());
            QVERIFY(p->qOpLockCb->isEnabled());
        });
    }
};

// Creates the QApplication before the test object, which matters because the members env and bench
// are constructed together with that object.
QTEST_MAIN(TstProcessingPanel)
#include "tst_processing_panel.moc"
