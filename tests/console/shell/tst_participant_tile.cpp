/*
 * Builds a participant tile in each test and checks what the call page relies on: fixed size,
 * texts, icons, which controls start enabled, the codec list, the level meter, the context menu,
 * and that the tile paints something. The tests reach the parts through the tile's getters and
 * share no state, so they can run in any order. Only the menu test sends the tile an event; the
 * others read it as constructed.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include "CVUMeter.h"
#include "ConferenceParticipantWidget.h"
#include "ShownPictures.h"

// A call participant's tile as the call page receives it.
class TstParticipantTile : public QObject
{
    Q_OBJECT

private slots:
    void newTile()
    {
        QWidget page;
        ConferenceParticipantWidget tile(&page);
        QCOMPARE(tile.parentWidget(), &page);
        QCOMPARE(tile.minimumSize(), QSize(80, 165));
        QCOMPARE(tile.maximumSize(), QSize(80, 165));
        QCOMPARE(tile.GetNameLabel()->text(), QString("ORVI"));
        QCOMPARE(tile.GetStatusLabel()->text(), QString("Trying"));
        QCOMPARE(tile.GetAuxWidget()->text(), QString("On Air"));
        QCOMPARE(tile.GetOnSpeakerRadio()->text(), QString("OnSpkr"));
        QCOMPARE(tile.GetTalkbackButton()->toolTip(), QString("Arm For Talkback"));
        QCOMPARE(tile.GetVolumeSlider()->toolTip(), QString("100%"));
        QCOMPARE(tile.GetVolumeSlider()->maximum(), 10);
        QCOMPARE(tile.GetVolumeSlider()->value(), 10);
        // Asking for the pixmap by value gives a null QPixmap when none is set, so this fails
        // cleanly instead of following a null pointer.
        QVERIFY(!tile.GetPictureLabel()->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(IconShows(tile.GetTalkbackButton()->icon(), ":/ORVI/Images/armtalkbackfirst.png"));
        QVERIFY(IconShows(tile.GetEndCallButton()->icon(), ":/ORVI/Images/endCall.png"));
        QVERIFY(IconShows(tile.GetSpeakerButton()->icon(), ":/ORVI/Images/speakerIcon.png"));
        QVERIFY(tile.GetMenu()->actions().isEmpty());
        QVERIFY(!tile.GetTimer());
        // Name and end-call button sit in the tile's top row.
        QCOMPARE(tile.GetNameLabel()->parentWidget(), tile.GetEndCallButton()->parentWidget());
        // The two labels could share the tile itself as parent, so this and the next check pin
        // down one container widget between them and the tile.
        QVERIFY(tile.GetNameLabel()->parentWidget() != &tile);
        QCOMPARE(tile.GetNameLabel()->parentWidget()->parentWidget(), &tile);
    }

    // Everything but the incoming codec box waits for the call page to enable it.
    void enabledStates()
    {
        ConferenceParticipantWidget tile(nullptr);
        QVERIFY(tile.GetIncomingCodecCombo()->isEnabled());
        const QList<QWidget*> disabled{tile.GetTalkbackButton(), tile.GetSpeakerButton(), tile.GetVolumeSlider(),
                                       tile.GetEndCallButton(), tile.GetSecondCodecCombo(), tile.GetOnSpeakerRadio()};
        for (QWidget* w : disabled)
            QVERIFY(!w->isEnabled());
        for (QComboBox* box : {tile.GetIncomingCodecCombo(), tile.GetSecondCodecCombo()})
            QCOMPARE(box->focusPolicy(), Qt::NoFocus);
    }

    void codecBoxes()
    {
        ConferenceParticipantWidget tile(nullptr);
        QComboBox* incoming = tile.GetIncomingCodecCombo();
        QStringList items;
        for (int i = 0; i < incoming->count(); ++i)
            items << incoming->itemText(i);
        // Compared as a list, so the order counts as well as the texts: a box index stands for a
        // position in this list.
        QCOMPARE(items, QStringList({"AAC256", "AAC128", "AAC96", "AAC64", "AAC32", "ACC256", "ACC128", "ACC64"}));
        const QVariant index = incoming->property("IncomingCodecIndex");
        // The type is checked first because toInt() also gives 0 for a property that was never
        // set, which would let the value check pass by accident.
        QCOMPARE(index.userType(), int(QMetaType::Int));
        QCOMPARE(index.toInt(), 0);
        QCOMPARE(tile.GetSecondCodecCombo()->count(), 0);
    }

    void levelMeter()
    {
        ConferenceParticipantWidget tile(nullptr);
        CVUMeter* meter = tile.GetVUMeter();
        QCOMPARE(meter->parentWidget(), &tile);
        const QList<int> widths{35, 10, 5};
        // The bars are taken by layout position, so item 0 must be the 35 wide one, then 10, then
        // 5. A different widget at one of these places makes the cast null.
        for (int i = 0; i < 3; ++i) {
            auto* bar = qobject_cast<QProgressBar*>(meter->layout()->itemAt(i)->widget());
            QCOMPARE(bar->size().height(), 8);
            QCOMPARE(bar->minimumWidth(), widths[i]);
            QCOMPARE(bar->value(), 0);
            QVERIFY(bar->styleSheet().contains("margin-bottom: 0px"));
        }
    }

    void menuOnRightButton_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("shown");
        QTest::newRow("right") << int(Qt::RightButton) << true;
        QTest::newRow("left") << int(Qt::LeftButton) << false;
    }
    void menuOnRightButton()
    {
        QFETCH(int, button);
        QFETCH(bool, shown);
        ConferenceParticipantWidget tile(nullptr);
        tile.GetMenu()->addAction("Send Private Message");
        // The global point differs from the local (10, 10), so the position check below can tell
        // which of the two the menu was opened at.
        const QPoint at(250, 140);
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(at), Qt::MouseButton(button),
                      Qt::MouseButton(button), Qt::NoModifier);
        // sendEvent delivers before it returns, so the menu's visibility can be read straight
        // away.
        QApplication::sendEvent(&tile, &e);
        QCOMPARE(tile.GetMenu()->isVisible(), shown);
        if (shown)
            QCOMPARE(tile.GetMenu()->pos(), at);
    }

    void grabShowsTheTile()
    {
        ConferenceParticipantWidget tile(nullptr);
        // grab() renders the widget without its being shown.
        const QImage shot = tile.grab().toImage();
        QCOMPARE(shot.size(), QSize(80, 165));
        // A tile painted in one flat colour gives three equal pixels and fails; a difference in
        // either pair is enough.
        QVERIFY(shot.pixel(2, 2) != shot.pixel(40, 150) || shot.pixel(40, 40) != shot.pixel(40, 150));
    }
};

QTEST_MAIN(TstParticipantTile)
#include "tst_participant_tile.moc"
