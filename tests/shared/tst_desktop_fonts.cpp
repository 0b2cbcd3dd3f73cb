#include <QtTest>

#include "DesktopFonts.h"
#include "TestEnv.h"

#include <QFontMetrics>
#include <QLabel>
#include <QtEndian>

// The dialog font's line metrics are those the forms were laid out with: the
// face's own ascent and descent at every size, its bitmap strikes (8 to 16
// pixels) included, so wrapped lines stand as far apart as on the forms'
// desktop, and point sizes come to the pixel sizes of that desktop. Font files
// that are not what they claim pass unchanged.
class TstDesktopFonts : public QObject
{
    Q_OBJECT
    TestEnv env;

    static QByteArray tahoma() { return readAll("/usr/share/wine/fonts/tahoma.ttf"); }
    static QByteArray readAll(const char *path)
    {
        QFile f(QString::fromLatin1(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void lineMetrics_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("ascent");
        QTest::addColumn<int>("descent");
        // Tahoma's Windows ascent and descent (2049 and 423 of 2048), rounded.
        for (int px : {8, 9, 10, 11, 12, 13, 15, 16})
            for (bool bold : {false, true})
                QTest::addRow("%d px%s", px, bold ? " bold" : "")
                    << px << bold << (2049 * px + 1024) / 2048 << (423 * px + 1024) / 2048;
    }
    void lineMetrics()
    {
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        QFETCH(int, ascent);
        QFETCH(int, descent);
        QFont font(QStringLiteral("MS Shell Dlg 2"));
        font.setPixelSize(pixels);
        font.setBold(bold);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
        const QFontMetrics fm(font);
        QCOMPARE(fm.ascent(), ascent);
        QCOMPARE(fm.descent(), descent);
    }

    // Point sizes are those of the forms' 96-dpi desktop, whatever the screen
    // says: whole pixel sizes as there, on a widget as the forms use them.
    void pointSizes_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("pixels");
        QTest::newRow("Arial 7 pt") << "Arial" << 7 << 9;
        QTest::newRow("dialog font 9 pt") << "MS Shell Dlg 2" << 9 << 12;
        QTest::newRow("dialog font 10 pt") << "MS Shell Dlg 2" << 10 << 13;
        QTest::newRow("dialog font 12 pt") << "MS Shell Dlg 2" << 12 << 16;
        QTest::newRow("dialog font 19 pt") << "MS Shell Dlg 2" << 19 << 25;
    }
    void pointSizes()
    {
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(int, pixels);
        QLabel label;
        label.setFont(QFont(family, points));
        QCOMPARE(label.logicalDpiY(), DesktopFonts::DotsPerInch);
        QCOMPARE(QFontInfo(label.font()).pixelSize(), pixels);
    }

    // The programs a program starts find the font resolution the user chose,
    // none here.
    void environmentLeftAsItWas() { QVERIFY(!qEnvironmentVariableIsSet("QT_FONT_DPI")); }

    // Cut or twisted files: never read past their end, never changed.
    void brokenFilesPassUnchanged_data()
    {
        QTest::addColumn<QByteArray>("font");
        const QByteArray real = tahoma();
        QVERIFY(!real.isEmpty());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << real.left(12);
        QTest::newRow("half a directory") << real.left(12 + 16 * 3 + 7);
        QTest::newRow("directory only") << real.left(12 + 16 * 20);
        QTest::newRow("tables cut off") << real.left(1000);
        QByteArray tables = real.left(64);
        qToBigEndian<quint16>(0xFFFF, reinterpret_cast<uchar *>(tables.data() + 4));
        QTest::newRow("more tables than the file holds") << tables;
        QTest::newRow("not a font") << QByteArray(5000, '\xff');
    }
    void brokenFilesPassUnchanged()
    {
        QFETCH(QByteArray, font);
        QCOMPARE(DesktopFonts::WithFaceLineMetrics(font), font);
    }

    // A strike table whose count promises more strikes than it holds, or whose
    // place lies beyond the file: only whole strikes inside the file change.
    void strikeTableBounds()
    {
        QByteArray font = tahoma();
        QVERIFY(!font.isEmpty());
        const int tables = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(font.constData() + 4));
        int entry = -1;
        for (int i = 0; i < tables; ++i)
            if (font.mid(12 + 16 * i, 4) == "EBLC")
                entry = 12 + 16 * i;
        QVERIFY(entry > 0);
        const quint32 at = qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(font.constData() + entry + 8));
        QByteArray promising = font;
        qToBigEndian<quint32>(0x7FFFFFFF, reinterpret_cast<uchar *>(promising.data() + at + 4));
        const QByteArray patched = DesktopFonts::WithFaceLineMetrics(promising);
        QCOMPARE(patched.size(), promising.size());
        QByteArray outside = font;
        qToBigEndian<quint32>(quint32(font.size() - 4), reinterpret_cast<uchar *>(outside.data() + entry + 8));
        QCOMPARE(DesktopFonts::WithFaceLineMetrics(outside), outside);
    }
};

QTEST_MAIN(TstDesktopFonts)
#include "tst_desktop_fonts.moc"
