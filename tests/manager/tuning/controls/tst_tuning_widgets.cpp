/*
 * Checks the small widgets of the tuning screen by putting them on a panel, or using them alone,
 * and comparing their pictures, colours, values and sizes with fixed expectations. Panel and
 * CountingPanel supply the pointer, and the latter counts the presses that get through to it,
 * which shows whether a widget kept a press for itself. ServiceLog records the service calls a
 * widget makes. Some tests change state of the whole process, such as the working folder, the link
 * handlers and the configuration overrides, and put it back before their last comparisons.
 */
#include <QtTest>

#include <QDesktopServices>
#include <QStyle>

#include "CDial.h"
#include "CKnob.h"
#include "Config.h"
#include "LevelsDisplay.h"
#include "LinkLabel.h"
#include "ShownPictures.h"
#include "TuningBench.h"
#include "TuningState.h"
#include "ZIVBrowser.h"
#include "ZIVButton.h"
#include "ZIVCheckBox.h"
#include "ZIVLabel.h"
#include "cVerticalLabel.h"

namespace {

// Larger than any of the buttons' pictures: an icon gives each at its own size.
const QSize kIconRoom(200, 200);

// Expected side of the picture comparisons. An empty name gives a null image, which equals what
// Shown returns for a button without an icon, so a table can write "no picture" as an empty
// string.
QImage Picture(const QString &name)
{
    if (name.isEmpty())
        return QImage();
    return FileAsIcon(QStringLiteral(":/images/") + name, kIconRoom);
}

QImage Shown(const QAbstractButton &button)
{
    // Mirrors the empty name in Picture: without an icon there is nothing to render, and two null
    // images compare equal.
    if (button.icon().isNull())
        return QImage();
    return ShownImage(button.icon().pixmap(kIconRoom));
}


// Receives links in place of the desktop's browser and mail program. QDesktopServices calls the
// handler by its slot name, so open must remain a slot taking one QUrl.
class LinkCatcher : public QObject
{
    Q_OBJECT
public:
    // Keeps the order and any repeats, so a link opened twice by one click would fail the
    // comparison.
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

}

// The tuning screen's small widget classes, used the way the operator does.
class TstTuningWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the picture after construction, with the pointer on the button and after it
    // has left. By the row names, playback 0 is stopped, 1 playing and 2 paused.
    void buttonPictures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("playback");
        QTest::addColumn<bool>("speaker");
        QTest::addColumn<QString>("built");   // empty: no picture
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("left");
        QTest::newRow("play, stopped") << 0 << 0 << false << "PlayButtonOval.png" << "PlayButtonOvalFocus.png"
                                       << "PlayButtonOval.png";
        // While playing, the play button does not light up under the pointer; when stopped or
        // paused it does.
        QTest::newRow("play, playing") << 0 << 1 << false << "PlayButtonOval.png" << "PlayButtonOval.png"
                                       << "PlayButtonOval.png";
        QTest::newRow("play, paused") << 0 << 2 << false << "PlayButtonOval.png" << "PlayButtonOvalFocus.png"
                                      << "PlayButtonOval.png";
        QTest::newRow("pause, stopped") << 1 << 0 << false << "" << "" << "";
        // Entering the pause button during playback leaves it blank, and only leaving it brings
        // the plain picture.
        QTest::newRow("pause, playing") << 1 << 1 << false << "" << "" << "PauseButtonOval.png";
        QTest::newRow("stop, stopped") << 2 << 0 << false << "" << "" << "";
        // The stop button is built blank as well, but reacts to the pointer once playback is
        // paused.
        QTest::newRow("stop, paused") << 2 << 2 << false << "" << "StopButtonOvalFocus.png" << "StopButtonOval.png";
        QTest::newRow("up") << 3 << 0 << false << "UpArrow.png" << "UpArrowFocus.png" << "UpArrow.png";
        QTest::newRow("down") << 4 << 0 << false << "downArrow1.png" << "DownArrowFocus.png" << "downArrow1.png";
        QTest::newRow("left") << 5 << 0 << false << "LeftArrow.png" << "LeftArrowFocus.png" << "LeftArrow.png";
        QTest::newRow("right") << 6 << 0 << false << "RightArrow.png" << "RightArrowFocus.png" << "RightArrow.png";
        // The toggle picks its picture by the speaker flag on entering and keeps the focus version
        // after the pointer has left.
        QTest::newRow("speaker toggle, on") << 7 << 0 << true << "" << "SpeakerOnFocus.png" << "SpeakerOnFocus.png";
        QTest::newRow("speaker toggle, off") << 7 << 0 << false << "" << "SpeakerOffFocus.png"
                                             << "SpeakerOffFocus.png";
        // Kinds 8, 9, 11 and 12 show one picture throughout, so the pointer must not change them.
        QTest::newRow("reset") << 8 << 0 << false << "ResetBtn.png" << "ResetBtn.png" << "ResetBtn.png";
        QTest::newRow("second reset") << 9 << 0 << false << "ResetBtn.png" << "ResetBtn.png" << "ResetBtn.png";
        QTest::newRow("none") << 10 << 0 << false << "" << "" << "";
        QTest::newRow("speaker off") << 11 << 0 << false << "SpeakerOff.png" << "SpeakerOff.png" << "SpeakerOff.png";
        QTest::newRow("speaker on") << 12 << 0 << false << "speaker.png" << "speaker.png" << "speaker.png";
    }
    void buttonPictures()
    {
        QFETCH(int, kind);
        QFETCH(int, playback);
        QFETCH(bool, speaker);
        QFETCH(QString, built);
        QFETCH(QString, entered);
        QFETCH(QString, left);
        ServiceLog restoresState;
        Panel panel;
        auto *button = new ZIVButton(&panel, kind);
        // As big as its picture: the picture's outline is all of the button the mouse finds.
        button->setGeometry(QRect(QPoint(300, 300), built.isEmpty() ? QSize(60, 30) : Picture(built).size()));
        button->show();
        // Set after the button is built, so the built column cannot depend on the row's playback
        // or speaker value; the entered and left columns can.
        TuningState::PlaybackState = playback;
        TuningState::SpeakerFlag = speaker;
        QCOMPARE(Shown(*button), Picture(built));
        QCOMPARE(button->mask().isEmpty(), built.isEmpty());   // the picture gives the outline
        // Starts with the pointer away from the button, so that the hover is a real entry.
        panel.leave();
        panel.hover(button);
        QCOMPARE(Shown(*button), Picture(entered));
        panel.leave();
        QCOMPARE(Shown(*button), Picture(left));
    }

    // Samples the palette across its three colour groups, because the same role differs between
    // them: Highlight is a light grey when inactive and blue when disabled.
    void buttonPalette()
    {
        ZIVButton button(nullptr, 10);
        const QPalette p = button.palette();
        QCOMPARE(p.color(QPalette::Active, QPalette::Window), QColor(82, 37, 37));
        QCOMPARE(p.color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 0));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::ButtonText), QColor(82, 37, 37));
        QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight), QColor(236, 233, 216));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::Highlight), QColor(49, 106, 197));
        QCOMPARE(p.color(QPalette::Inactive, QPalette::HighlightedText), QColor(0, 0, 0));
        QCOMPARE(p.color(QPalette::Disabled, QPalette::LinkVisited), QColor(255, 0, 255));
        // Kind 10 has no picture, so the button must come without an icon.
        QCOMPARE(button.icon().isNull(), true);
    }

    // SetPlayPicture swaps the picture for kinds 0 to 2 and has no effect on the arrow and speaker
    // rows, whatever light says.
    void playPicture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QString>("shown");
        QTest::newRow("play lit") << 0 << true << "PlayButtonLightOval.png";
        QTest::newRow("play plain") << 0 << false << "PlayButtonOval.png";
        // Pause and stop are built blank, so in their four rows the picture comes from the call
        // alone.
        QTest::newRow("pause lit") << 1 << true << "PauseButtonOvalLight.png";
        QTest::newRow("pause plain") << 1 << false << "PauseButtonOval.png";
        // The lit stop button uses the same picture as the one under the pointer.
        QTest::newRow("stop lit") << 2 << true << "StopButtonOvalFocus.png";
        QTest::newRow("stop plain") << 2 << false << "StopButtonOval.png";
        QTest::newRow("an arrow keeps its picture") << 3 << true << "UpArrow.png";
        QTest::newRow("speaker on keeps its picture") << 12 << false << "speaker.png";
    }
    void playPicture()
    {
        QFETCH(int, kind);
        QFETCH(bool, light);
        QFETCH(QString, shown);
        ZIVButton button(nullptr, kind);
        button.SetPlayPicture(light);
        QCOMPARE(Shown(button), Picture(shown));
    }

    // Follows the box through three looks: as built, under the pointer and after the pointer has
    // left. The last is not the first again.
    void checkBoxHover()
    {
        Panel panel;
        auto *box = new ZIVCheckBox(&panel);
        box->setGeometry(100, 100, 80, 20);
        box->show();
        QCOMPARE(box->palette().color(QPalette::Active, QPalette::Button), QColor(255, 255, 255));
        QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::Button), QColor(85, 0, 0));
        QCOMPARE(box->iconSize(), QSize(15, 15));
        // The box carries a style object of its own, so a change of the application's style does
        // not replace it.
        QVERIFY(box->style() != QApplication::style());   // its own look
        panel.leave();
        panel.hover(box);
        QCOMPARE(box->palette().color(QPalette::Active, QPalette::Light), QColor(245, 221, 111));
        QCOMPARE(box->palette().color(QPalette::Inactive, QPalette::Base), QColor(170, 162, 113));
        QCOMPARE(box->font().family(), QStringLiteral("Tahoma"));
        QVERIFY(box->font().bold());
        panel.leave();
        // The active button colour was white when built and is dark red after the first visit of
        // the pointer.
        QCOMPARE(box->palette().color(QPalette::Active, QPalette::Button), QColor(85, 0, 0));
        QCOMPARE(box->palette().color(QPalette::Active, QPalette::Light), QColor(170, 170, 127));
        QCOMPARE(box->palette().color(QPalette::Disabled, QPalette::WindowText), QColor(118, 116, 108));
        QCOMPARE(box->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(box->font().pointSize(), 8);
        // Bold belongs to the hover only; the family stays Tahoma.
        QVERIFY(!box->font().bold());
        // Its own behaviour stays a check box's.
        QTest::mouseClick(panel.window(), Qt::LeftButton, Qt::NoModifier, QPoint(108, 110));
        // The click at 108,110 lands 8 pixels inside the box's left edge and 10 below its top,
        // within its 80 by 20 area.
        QVERIFY(box->isChecked());
    }

    void labelSwallowsPresses()
    {
        CountingPanel panel;
        auto *label = new ZIVLabel(&panel);
        label->setGeometry(10, 10, 20, 20);
        // Selectable text makes a plain QLabel act on a press, so the test would notice if the
        // press reached the base class.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setText(QStringLiteral("ZIV"));
        label->show();
        QCOMPARE(label->contextMenuPolicy(), Qt::DefaultContextMenu);
        panel.press(QPoint(20, 20));
        panel.release(QPoint(20, 20));
        // The point 20,20 lies in the middle of the label. Qt passes a press that a widget ignores
        // on to its parent, so a count of 0 means the label accepted it.
        QCOMPARE(panel.presses, 0);
        QVERIFY(!label->hasSelectedText());
        // A press beside the label must be counted, which proves that the 0 above did not come
        // from a counter that never moves.
        panel.press(QPoint(200, 200));
        QCOMPARE(panel.presses, 1);
    }

    void browserResolvesAgainstTheWorkingFolder()
    {
        QTemporaryDir dir;
        QFile page(dir.filePath(QStringLiteral("User Interface.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Perceptual help</body></html>");
        // Closing flushes the buffered text to disk before the browser opens the file by name.
        page.close();
        const QString previous = QDir::currentPath();
        // The page is named without a folder, so it can be found only through the search path "."
        // while this folder is current.
        QVERIFY(QDir::setCurrent(dir.path()));
        ZIVBrowser browser;
        QCOMPARE(browser.searchPaths(), QStringList{"."});
        browser.setSource(QUrl(QStringLiteral("User Interface.htm")));
        // setSource has loaded the page by now, so the folder can change back before the text is
        // compared and the temporary one is removed.
        QDir::setCurrent(previous);
        QCOMPARE(browser.toPlainText(), QStringLiteral("Perceptual help"));
    }

    // The DIAL_INDEX property decides how the wheel acts: dials 24 to 26 step by one and report,
    // while index 5 or no index jumps to a fixed value in silence.
    void dialWheel_data()
    {
        QTest::addColumn<QVariant>("index");   // invalid: no property
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<int>>("deltas");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QStringList>("calls");
        // A full notch up goes to 70 and one down to 30, wherever the dial stood. The last turn of
        // 60, half a notch, leaves it at 30.
        QTest::newRow("band dial jumps to 70 or 30") << QVariant(5) << 50 << QList<int>{120, 120, -120, 60}
                                                     << QList<int>{70, 70, 30, 30} << QStringList();
        // A double notch of 240 jumps to 70 just as a single one does.
        QTest::newRow("without an index") << QVariant() << 50 << QList<int>{240} << QList<int>{70} << QStringList();
        // The reported value is the one before the step: the dial goes from 10 to 9 and the call
        // says 10.
        QTest::newRow("level dial steps down") << QVariant(24) << 10 << QList<int>{-120} << QList<int>{9}
                                               << QStringList{"SetProcessingLevels(24,10)"};
        // A turn that cannot move the dial is still reported, here twice with 0.
        QTest::newRow("level dial at its minimum") << QVariant(25) << 0 << QList<int>{-120, -15} << QList<int>{0, 0}
                                                   << QStringList{"SetProcessingLevels(25,0)",
                                                                  "SetProcessingLevels(25,0)"};
        // Even a delta of 15 moves a level dial by a whole step, from 98 to 99. The next turn
        // stays at 99, the top of the range, and reports 99.
        QTest::newRow("level dial at its maximum") << QVariant(26) << 98 << QList<int>{15, 120} << QList<int>{99, 99}
                                                   << QStringList{"SetProcessingLevels(26,98)",
                                                                  "SetProcessingLevels(26,99)"};
    }
    void dialWheel()
    {
        QFETCH(QVariant, index);
        QFETCH(int, start);
        QFETCH(QList<int>, deltas);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, calls);
        ServiceLog log;
        QWidget parent;
        CDial dial(&parent);
        QCOMPARE(dial.parentWidget(), &parent);
        // An invalid index leaves the property unset, which is the case of the row without an
        // index.
        if (index.isValid())
            dial.setProperty("DIAL_INDEX", index);
        dial.setValue(start);
        for (int i = 0; i < deltas.size(); ++i) {
            Wheel(&dial, deltas[i]);
            // Compared after each turn, so a wrong value is caught at the turn that caused it.
            QCOMPARE(dial.value(), values[i]);
        }
        QCOMPARE(log.calls, calls);
    }

    // Presses beside the centre and drags 20 pixels down, a gesture that turns an ordinary QDial,
    // and expects both widgets to hold still.
    void mouseDoesNotTurnDialsOrKnobs()
    {
        ServiceLog log;
        CountingPanel panel;
        auto *dial = new CDial(&panel);
        dial->setGeometry(100, 100, 50, 50);
        dial->setValue(50);
        dial->show();
        auto *knob = new CKnob(&panel);
        knob->setGeometry(300, 100, 80, 80);
        // A range of 100 in 100 steps makes one knob step equal 1, and the start at 50 leaves room
        // in both directions.
        knob->setScale(0, 100);
        knob->setTotalSteps(100);
        knob->setValue(50);
        knob->show();
        for (QWidget *w : {static_cast<QWidget *>(dial), static_cast<QWidget *>(knob)}) {
            // The geometry is relative to the panel, so this centre can be used as a panel
            // position directly.
            const QPoint c = w->geometry().center();
            panel.moveTo(c);
            panel.press(c + QPoint(15, 0));
            panel.moveTo(c + QPoint(0, 20));
            panel.release(c + QPoint(0, 20));
        }
        QCOMPARE(dial->value(), 50);
        QCOMPARE(knob->value(), 50.0);
        // The presses are swallowed by the widgets, not ignored and handed on to the panel.
        QCOMPARE(panel.presses, 0);
        Wheel(knob, 120);   // the wheel turns the knob and tells nobody
        QVERIFY(knob->value() > 50.0);
        // Covers the wheel turn too: the knob moves without a service call.
        QVERIFY(log.calls.isEmpty());
    }

    // A plain QLabel with the same text and font serves as the measure; the vertical label must
    // ask for the same size with width and height exchanged.
    void verticalLabel()
    {
        // Both labels share this font. If it is missing, Qt substitutes the same one for both and
        // the comparison still holds.
        const QFont font(QStringLiteral("DejaVu Sans"), 9);
        QLabel plain(QStringLiteral("Attack Time"));
        plain.setFont(font);
        QWidget parent;
        cVerticalLabel label(&parent);
        label.setFont(font);
        label.setText(QStringLiteral("Attack Time"));
        QCOMPARE(label.sizeHint(), plain.sizeHint().transposed());
        QCOMPARE(label.minimumSizeHint(), plain.minimumSizeHint().transposed());
        // Makes sure the text is long enough for the exchange to matter, since a square hint would
        // pass the two checks above either way.
        QVERIFY(label.sizeHint().height() > label.sizeHint().width());
        cVerticalLabel loose(QStringLiteral("NT"));
        // The constructor taking a text blocks the label's signals, so nothing connected to such a
        // label would be called.
        QVERIFY(loose.signalsBlocked());
        QCOMPARE(loose.text(), QStringLiteral("NT"));
        QCOMPARE(loose.parentWidget(), nullptr);
    }

    // The kind selects the target: 0 writes a mail, 1 opens the web site, and 2 must leave the
    // list of opened links empty.
    void links_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mailbox");   // empty: the built-in one
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::newRow("mail") << 0 << "" << QList<QUrl>{QUrl("mailto:support@orvi.example")};
        QTest::newRow("mail, configured") << 0 << "help@station.example"
                                          << QList<QUrl>{QUrl("mailto:help@station.example")};
        QTest::newRow("web site") << 1 << "" << QList<QUrl>{QUrl("http://www.orvi.example")};
        QTest::newRow("other kinds open nothing") << 2 << "" << QList<QUrl>();
    }
    void links()
    {
        QFETCH(int, kind);
        QFETCH(QString, mailbox);
        QFETCH(QList<QUrl>, opened);
        // Set before the label is created and clicked, so the override is in place whichever of
        // the two moments reads it.
        if (!mailbox.isEmpty())
            Config::setOverride(QStringLiteral("Web/SupportMailbox"), mailbox);
        LinkCatcher catcher;
        // All three schemes are caught, so a link with another of them shows up as a wrong URL and
        // does not start a program on the desktop.
        for (const char *scheme : {"mailto", "http", "https"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
        CountingPanel panel;
        auto *link = new LinkLabel(&panel, kind);
        link->setGeometry(105, 60, 300, 20);
        link->show();
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // The label covers 105 to 405 across and 60 to 80 down, so 150,70 is inside it.
        QTest::mouseClick(panel.window(), Qt::LeftButton, Qt::NoModifier, QPoint(150, 70));
        // Handlers and override are removed before the comparisons below, which return on failure
        // and would otherwise leave them to the next row, with a catcher that is gone.
        for (const char *scheme : {"mailto", "http", "https"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        Config::clearOverrides();
        QCOMPARE(catcher.opened, opened);
        QCOMPARE(panel.presses, 0);
    }

    // The bar is checked as constructed, with no setup by the test, so these values are its
    // defaults.
    void levelsDisplay()
    {
        LevelsDisplay bar;
        QCOMPARE(bar.parentWidget(), nullptr);
        QCOMPARE(bar.orientation(), Qt::Horizontal);
        QCOMPARE(bar.scalePosition(), QwtThermo::NoScale);
        QCOMPARE(bar.lowerBound(), 0.0);
        QCOMPARE(bar.upperBound(), 100.0);
        QCOMPARE(bar.fillColor(), QColor(Qt::green));
        QCOMPARE(bar.alarmColor(), QColor(Qt::red));
        // The alarm level equals the upper bound, so no part of the range lies above it.
        QCOMPARE(bar.alarmLevel(), 100.0);
        // Minimum and maximum are equal, which fixes the bar at 90 by 10 whatever layout holds it.
        QCOMPARE(bar.minimumSize(), QSize(90, 10));
        QCOMPARE(bar.maximumSize(), QSize(90, 10));
    }
};

// Creates the QApplication these widgets need before the tests run. The moc file is included after
// it because the Q_OBJECT classes, LinkCatcher among them, are defined in this source and not in a
// header.
QTEST_MAIN(TstTuningWidgets)
#include "tst_tuning_widgets.moc"
