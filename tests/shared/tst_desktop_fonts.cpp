#include <QtTest>

#include "DesktopFonts.h"
#include "TestEnv.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QVector>
#include <QtEndian>

// The dialog font's line metrics are those the forms were laid out with: the
// face's own ascent and descent at every size, its bitmap strikes (8 to 16
// pixels) included, so wrapped lines stand as far apart as on the forms'
// desktop, and point sizes come to the pixel sizes of that desktop. Bold texts
// are drawn thick, their letters as close together as in regular text. Font
// files that are not what they claim pass unchanged.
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
    // Offset and length of a table of a TrueType file.
    static QPair<int, int> table(const QByteArray &font, const char *tag)
    {
        const int tables = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(font.constData() + 4));
        for (int i = 0; i < tables; ++i)
            if (font.mid(12 + 16 * i, 4) == tag)
                return {int(qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(font.constData() + 12 + 16 * i + 8))),
                        int(qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(font.constData() + 12 + 16 * i + 12)))};
        return {-1, 0};
    }

    // A text as a label with `font` draws it: how much ink it puts down (in
    // fully dark pixels), and how many columns between its first and last
    // inked ones it leaves blank, the gaps between its letters.
    struct Ink {
        double amount = 0;
        int blankColumns = 0;
    };
    static Ink draw(const QFont &font, const QString &text)
    {
        QLabel label(text);
        label.setFont(font);
        label.adjustSize();
        const QImage image = label.grab().toImage();
        const int background = qGray(image.pixel(0, 0));
        Ink ink;
        int first = -1, last = -1;
        QVector<bool> inked(image.width());
        for (int x = 0; x < image.width(); ++x) {
            for (int y = 0; y < image.height(); ++y) {
                const int grey = qGray(image.pixel(x, y));
                ink.amount += qMax(0, background - grey) / double(background);
                inked[x] = inked[x] || grey < background * 3 / 4;
            }
            if (inked[x]) {
                first = first < 0 ? x : first;
                last = x;
            }
        }
        for (int x = first; x >= 0 && x <= last; ++x)
            ink.blankColumns += !inked[x];
        return ink;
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

    // A bold text puts down a third more ink than the regular one and leaves
    // about as many blank columns between its letters: not far more ("/ work/
    // walk/", thin letters set in wider places), nor far fewer (thickened
    // letters run into each other), at the sizes the forms use.
    void boldIsThickAndClose_data()
    {
        QTest::addColumn<int>("pixels");
        for (int px : {8, 10, 11, 12, 13, 15, 16, 20, 25})
            QTest::addRow("%d px", px) << px;
    }
    void boldIsThickAndClose()
    {
        QFETCH(int, pixels);
        QFont regular(QStringLiteral("MS Shell Dlg 2"));
        regular.setPixelSize(pixels);
        QFont bold = regular;
        bold.setBold(true);
        QCOMPARE(QFontInfo(bold).family(), QStringLiteral("Tahoma"));
        QVERIFY(QFontInfo(bold).bold());
        const QString path = QStringLiteral("/work/walk/w2/run/documents/reports/sine60.wav");
        const Ink thin = draw(regular, path), thick = draw(bold, path);
        QVERIFY2(thick.amount >= 1.3 * thin.amount,
                 qPrintable(QStringLiteral("bold ink %1, regular %2").arg(thick.amount).arg(thin.amount)));
        QVERIFY2(thick.blankColumns >= thin.blankColumns / 2 && thick.blankColumns <= thin.blankColumns * 3 / 2,
                 qPrintable(QStringLiteral("%1 blank columns in bold, %2 in regular")
                                .arg(thick.blankColumns)
                                .arg(thin.blankColumns)));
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

    // Cut or twisted files: never read past their end, never changed, and no
    // bold face is made of them.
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
        QVERIFY(DesktopFonts::BoldFromRegular(font).isEmpty());
    }

    // A name table whose strings lie beyond its end: the bold face's names
    // stay as they are rather than be written past the table.
    void boldNamesStayInTheirTable()
    {
        QByteArray font = tahoma();
        QVERIFY(!font.isEmpty());
        const QPair<int, int> name = table(font, "name");
        QVERIFY(name.first > 0);
        qToBigEndian<quint16>(quint16(name.second), reinterpret_cast<uchar *>(font.data() + name.first + 4));
        const QByteArray bold = DesktopFonts::BoldFromRegular(font);
        QCOMPARE(bold.size(), font.size());
        QCOMPARE(bold.mid(name.first, name.second), font.mid(name.first, name.second));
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
