#include <QtTest>

#include "SymbolGlyphs.h"
#include "TestEnv.h"

#include <QImage>
#include <QToolButton>

// The symbol fonts' button glyphs are drawn as our own pictures: each glyph
// the programs use has one, and a button showing one paints it in place of the
// plain letter.
class TstSymbolGlyphs : public QObject
{
    Q_OBJECT
    TestEnv env;

    static int inked(const QImage &image)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        return n;
    }

private slots:
    void pictures_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("webdings play") << "webdings" << "4" << true;
        QTest::newRow("webdings stop") << "webdings" << "<" << true;
        QTest::newRow("webdings back") << "webdings" << "3" << true;
        QTest::newRow("webdings tools") << "Webdings" << "@" << true;
        QTest::newRow("webdings fine tune") << "webdings" << "U" << true;
        QTest::newRow("webdings stream") << "webdings" << QString(QChar(0xC2)) << true;
        QTest::newRow("webdings knob") << "webdings" << "n" << true;
        QTest::newRow("wingdings 3 play") << "wingdings 3" << "4" << true;
        QTest::newRow("wingdings 3 back") << "Wingdings 3" << "3" << true;
        QTest::newRow("unknown glyph") << "webdings" << "X" << false;
        QTest::newRow("two letters") << "webdings" << "44" << false;
        QTest::newRow("text font") << "Arial" << "4" << false;
    }
    void pictures()
    {
        QFETCH(QString, family);
        QFETCH(QString, text);
        QFETCH(bool, drawn);
        const QPixmap p = SymbolGlyphs::Picture(family, text, 16, Qt::black);
        QCOMPARE(!p.isNull(), drawn);
        if (drawn)
            QVERIFY(inked(p.toImage()) > 16);
    }

    // A button with a symbol font shows our picture, not the letter.
    void buttonPaintsThePicture()
    {
        QToolButton symbol, letter;
        for (QToolButton *b : {&symbol, &letter}) {
            b->setText("4");
            b->resize(24, 24);
            b->setStyleSheet("QToolButton { border: none; background: white; color: black; }");
        }
        symbol.setFont(QFont("webdings", 10));
        const QImage withPicture = symbol.grab().toImage();
        const QImage withLetter = letter.grab().toImage();
        QVERIFY(withPicture != withLetter);
        // The play triangle fills the middle of the button.
        QVERIFY(qGray(withPicture.pixel(withPicture.width() / 2 - 1, withPicture.height() / 2)) < 128);
    }
};

QTEST_MAIN(TstSymbolGlyphs)
#include "tst_symbol_glyphs.moc"
