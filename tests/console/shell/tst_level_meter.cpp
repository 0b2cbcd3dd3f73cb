/*
 * Checks how CVUMeter spreads one level over three progress bars, reading the results from the
 * bars themselves. The tests reach a bar by its place in the layout, green at 0, yellow at 1 and
 * red at 2, so they rely on that order. Two data-driven tests cover the values and the sizes, and
 * the other two change the style or backdrop of an existing meter and check what the bars keep.
 */
#include <QtTest>

#include <QLayout>
#include <QProgressBar>

#include "CVUMeter.h"

// The three-segment level meter.
class TstLevelMeter : public QObject
{
    Q_OBJECT

    static QProgressBar* bar(CVUMeter& meter, int i)
    {
        // The index must be 0 to 2, as itemAt returns null past the end. The meter keeps ownership
        // of the bar.
        return qobject_cast<QProgressBar*>(meter.layout()->itemAt(i)->widget());
    }

private slots:
    void split_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("yellow");
        QTest::addColumn<int>("red");
        QTest::newRow("silence") << 0 << 0 << 0 << 0;
        QTest::newRow("green full") << 63 << 63 << 0 << 0;
        // A segment takes only what the ones before it leave: 64 fills the 63 of green and leaves
        // 1 for yellow.
        QTest::newRow("first yellow") << 64 << 63 << 1 << 0;
        QTest::newRow("last yellow step") << 80 << 63 << 17 << 0;
        QTest::newRow("yellow full") << 81 << 63 << 18 << 0;
        // The three ranges add up to the full scale, 63 + 18 + 9 = 90.
        QTest::newRow("red full") << 90 << 63 << 18 << 9;
        // Beyond the scale the meter shows full, not what it showed before.
        QTest::newRow("above the scale") << 100 << 63 << 18 << 9;
        QTest::newRow("below the scale") << -5 << 0 << 0 << 0;
    }
    void split()
    {
        QFETCH(int, level);
        QFETCH(int, green);
        QFETCH(int, yellow);
        QFETCH(int, red);
        CVUMeter meter(65, 10);
        // Start from a different reading so a bar that is not updated shows up.
        meter.SetLevel(level > 45 ? 45 : 85);
        // A start at 85 lights all three bars (63, 18, 4), so a low level has to bring each one
        // down; a start at 45 leaves green part full, so a high level has to raise it.
        meter.SetLevel(level);
        QCOMPARE(bar(meter, 0)->value(), green);
        QCOMPARE(bar(meter, 1)->value(), yellow);
        QCOMPARE(bar(meter, 2)->value(), red);
    }

    void bars_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("widths");
        // The widths match shares of 63, 18 and 9 in 90, rounded down: 65 gives 45.5, 13 and 6.5,
        // hence 45, 13 and 6, with one pixel left over.
        QTest::newRow("main panel") << 65 << 10 << QList<int>{45, 13, 6};
        QTest::newRow("call page") << 85 << 10 << QList<int>{59, 17, 8};
        QTest::newRow("participant tile") << 50 << 8 << QList<int>{35, 10, 5};
    }
    void bars()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QList<int>, widths);
        CVUMeter meter(width, height);
        const QList<int> maxima{63, 18, 9};
        QCOMPARE(meter.layout()->count(), 3);
        for (int i = 0; i < 3; ++i) {
            QProgressBar* b = bar(meter, i);
            QCOMPARE(b->parentWidget(), &meter);
            // Equal minimum and maximum sizes keep the layout from stretching a bar.
            QCOMPARE(b->minimumSize(), QSize(widths[i], height));
            QCOMPARE(b->maximumSize(), QSize(widths[i], height));
            QCOMPARE(b->minimum(), 0);
            QCOMPARE(b->maximum(), maxima[i]);
            QVERIFY(!b->isTextVisible());
        }
        QCOMPARE(meter.layout()->spacing(), 0);
        QCOMPARE(meter.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    }

    void compactStyle()
    {
        CVUMeter meter(50, 8);
        const QStringList colours{"#55ff00", "#fce702", "red"};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(bar(meter, i)->styleSheet().contains("margin-top: 1px"));
            QVERIFY(bar(meter, i)->styleSheet().contains(colours[i]));
        }
        meter.SetCompactStyle(true);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(bar(meter, i)->styleSheet().contains("margin-bottom: 0px"));
            QVERIFY(bar(meter, i)->styleSheet().contains("background-color: " + colours[i]));
        }
        // Asking again for the same style leaves a sheet set in between alone.
        bar(meter, 0)->setStyleSheet("x");
        meter.SetCompactStyle(true);
        QCOMPARE(bar(meter, 0)->styleSheet(), QString("x"));
    }

    // A meter on a known plain colour paints its bars whole, through every
    // polish its style sheets bring; without one they stay transparent.
    void backdropOutlivesStyleChanges()
    {
        CVUMeter meter(50, 8);
        // Counting the bars shows whether they all agree: only 0 or 3 is a valid result.
        auto opaqueBars = [&] {
            int n = 0;
            for (int i = 0; i < 3; ++i)
                n += bar(meter, i)->testAttribute(Qt::WA_OpaquePaintEvent);
            return n;
        };
        QCOMPARE(opaqueBars(), 0);
        meter.SetBackdrop(Qt::white);
        // Showing the meter brings the first polish, which the flag has to survive.
        meter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&meter));
        QCOMPARE(opaqueBars(), 3);
        // The bars are restyled in two ways, through their own sheets and through one set on the
        // parent.
        meter.SetCompactStyle(true);
        meter.setStyleSheet("background: transparent;");
        QCOMPARE(opaqueBars(), 3);
        // A colour that lets the panel through cannot cover the bar.
        meter.SetBackdrop(QColor(255, 255, 255, 128));
        // Falling from 3 to 0 shows that a translucent colour also takes back the flag set
        // earlier.
        QCOMPARE(opaqueBars(), 0);
    }
};

QTEST_MAIN(TstLevelMeter)
#include "tst_level_meter.moc"
