/*
 * Checks the byte shift, RC4 and the other reversible routines of CCryptHelper. The shift is
 * tested against inputs built from the class's own constant, so the tests hold if that constant
 * changes. RC4 is compared with fixed results, while the remaining routines are only checked to
 * change the text and restore it.
 */
#include <QtTest>

#include "CryptHelper.h"
#include "TestEnv.h"

class TstCryptHelper : public QObject
{
    Q_OBJECT
    TestEnv env;

private slots:
    void shiftBytes_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("plain");
        const int k = CCryptHelper::ShiftConstant;
        QByteArray stored;
        for (char c : QByteArray("alice"))
            stored += char(c - k);
        QTest::newRow("text") << stored << QByteArray("alice");
        // With k as the shift, the stored byte is 257 - k; adding k gives 257, which wraps to 1 in
        // a byte.
        QTest::newRow("wraps past 255") << QByteArray(1, char(256 - k + 1)) << QByteArray(1, '\x01');
        QTest::newRow("lands on 255") << QByteArray(1, char(255 - k)) << QByteArray(1, '\xFF');
    }
    void shiftBytes()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, plain);
        // One byte longer than the input and filled with 0x7F, so the terminator found at the end
        // must have been written by the call.
        QByteArray out(stored.size() + 1, '\x7F');
        char *end = CCryptHelper::instance()->ShiftBytes(stored.constData(), stored.size(), out.data());
        QCOMPARE(end, out.data() + stored.size());
        QCOMPARE(*end, '\0');
        QCOMPARE(out.left(stored.size()), plain);
    }

    void emptyCountGivesEmptyText()
    {
        char out[4] = {'x', 'y', 'z', 'w'};
        // A count of zero returns null rather than an end pointer, yet still terminates the
        // buffer: the 'x' becomes '\0'.
        QCOMPARE(CCryptHelper::instance()->ShiftBytes("abc", 0, out), static_cast<char *>(nullptr));
        QCOMPARE(out[0], '\0');
        QCOMPARE(CCryptHelper::instance()->ShiftBytes("abc", -3, out), static_cast<char *>(nullptr));
    }

    void inverseShiftRoundTrips()
    {
        QByteArray all;
        for (int i = 1; i < 256; ++i)
            all += char(i);
        QByteArray stored(all.size() + 1, '\0'), back(all.size() + 1, '\0');
        CCryptHelper::instance()->ReverseShiftBytes(all.constData(), all.size(), stored.data());
        QVERIFY(stored.left(all.size()) != all);
        // The length is passed explicitly because the byte equal to the shift is stored as zero,
        // which must not end the run.
        CCryptHelper::instance()->ShiftBytes(stored.constData(), all.size(), back.data());
        QCOMPARE(back.left(all.size()), all);
    }

    void rc4KnownVectors()
    {
        // RC4 adds no padding, so 9 bytes of text give 18 hex digits.
        QCOMPARE(CCryptHelper::Rc4("Key", "Plaintext").toHex(), QByteArray("bbf316e8d940af0ad3"));
        QCOMPARE(CCryptHelper::Rc4("Secret", "Attack at dawn").toHex(), QByteArray("4543cb48deea40ac797757fb1333"));
    }

    void unusedRoutinesRoundTrip()
    {
        CCryptHelper *h = CCryptHelper::instance();
        QVERIFY(h->Ready());
        const QByteArray text = "station password";
        QVERIFY(h->Encrypt(text) != text);
        QCOMPARE(h->Decrypt(h->Encrypt(text)), text);
        QVERIFY(h->Xor(text) != text);
        // Xor is its own inverse, so applying it twice restores the text.
        QCOMPARE(h->Xor(h->Xor(text)), text);
    }
};

QTEST_GUILESS_MAIN(TstCryptHelper)
#include "tst_crypt_helper.moc"
