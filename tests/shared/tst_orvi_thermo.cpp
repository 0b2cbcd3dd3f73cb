/*
 * Checks which stretch of its scale the thermometer fills and which part of it counts as alarm,
 * first through the two intervals it reports, then by the colours of a rendered picture.
 */
#include <QtTest>

#include "OrviThermo.h"

class TstOrviThermo : public QObject
{
    Q_OBJECT
private slots:
    void liquid_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("alarmLevel");
        QTest::addColumn<bool>("alarmOn");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("alarm");
        // Scale 0..100 throughout.
        QTest::newRow("below alarm") << 40.0 << 80.0 << true << "0-40" << "";
        // The alarm stretch runs from the alarm level to the end of the fill, here 80 to 90.
        QTest::newRow("above alarm") << 90.0 << 80.0 << true << "0-90" << "80-90";
        QTest::newRow("alarm off") << 90.0 << 80.0 << false << "0-90" << "";
        // A level outside the scale gives no alarm stretch and is not clamped, though 50 lies
        // above -10.
        QTest::newRow("alarm level below the scale") << 50.0 << -10.0 << true << "0-50" << "";
        QTest::newRow("alarm level above the scale") << 50.0 << 120.0 << true << "0-50" << "";
        // The value is clamped at the top, so 130 fills 0 to 100; below the scale nothing is
        // filled.
        QTest::newRow("value above the scale") << 130.0 << 80.0 << true << "0-100" << "80-100";
        QTest::newRow("value below the scale") << -5.0 << 80.0 << true << "" << "";
    }
    void liquid()
    {
        QFETCH(double, value);
        QFETCH(double, alarmLevel);
        QFETCH(bool, alarmOn);
        QFETCH(QString, fill);
        QFETCH(QString, alarm);
        OrviThermo t;
        t.setScale(0, 100);
        t.setAlarmLevel(alarmLevel);
        t.setAlarmEnabled(alarmOn);
        t.setValue(value);
        // An invalid interval becomes a null string, which compares equal to the rows' empty one.
        auto text = [](const QwtInterval &iv) {
            return iv.isValid() ? QString("%1-%2").arg(iv.minValue()).arg(iv.maxValue()) : QString();
        };
        QCOMPARE(text(t.fillInterval()), fill);
        QCOMPARE(text(t.alarmInterval()), alarm);
    }

    // The colours survive a palette set on the widget (the screens set whole palettes).
    void coloursOutsideThePalette()
    {
        OrviThermo t;
        t.setFillColor(Qt::green);
        t.setAlarmColor(Qt::red);
        // Set after the colours: a widget that kept them in its palette would lose them here.
        t.setPalette(QPalette(Qt::blue));
        QCOMPARE(t.fillColor(), QColor(Qt::green));
        QCOMPARE(t.alarmColor(), QColor(Qt::red));
        t.resize(30, 200);
        t.setScale(0, 100);
        t.setAlarmLevel(80);
        t.setAlarmEnabled(true);
        t.setValue(90);
        QImage img(t.size(), QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        t.render(&img);
        bool sawRed = false, sawGreen = false;
        // One exact pixel of each colour is enough; at value 90 and level 80 both stretches are
        // present.
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                sawRed |= c == QColor(Qt::red);
                sawGreen |= c == QColor(Qt::green);
            }
        QVERIFY(sawRed);
        QVERIFY(sawGreen);
    }
};

QTEST_MAIN(TstOrviThermo)
#include "tst_orvi_thermo.moc"
