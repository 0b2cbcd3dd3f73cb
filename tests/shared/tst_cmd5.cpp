/*
 * Checks the MD5 class against published digests through its three ways in: the constructor taking
 * a text, ComputeString and ComputeBuffer. The results are read back as hex text and as raw bytes.
 * Texts end at the first NUL, buffers at the length given, and one object can be used again.
 */
#include <QtTest>

#include "CMD5.h"

class TstCMD5 : public QObject
{
    Q_OBJECT
private slots:
    // The test suite of RFC 1321, appendix A.5.
    void rfcSuite_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("empty") << QByteArray("") << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
        QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("message digest") << QByteArray("message digest")
                                        << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
        QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                                  << QByteArray("c3fcd3d76192e4007dfb496cca67e13b");
        // These 62 bytes leave no room for MD5's padding in a 64-byte block, so a second block is
        // needed; the 80 digits below fill more than one by themselves.
        QTest::newRow("alphanumeric") << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
                                      << QByteArray("d174ab98d277d9f5a5611c2c9f419d9f");
        QTest::newRow("eighty digits")
            << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
            << QByteArray("57edf4a22be3c955ac49da2e2107b67a");
    }
    void rfcSuite()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, digest);
        // The constructor computes at once, so the digest can be read from a const object.
        const CMD5 fromText(text.constData());
        QCOMPARE(QByteArray(fromText.GetHexDigest()), digest);
        // The raw digest is 16 bytes without a terminator, hence the explicit length; it must
        // equal the decoded hex text.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(fromText.GetDigest()), 16), QByteArray::fromHex(digest));

        CMD5 fromBuffer;
        // A length of zero is valid input too: the "empty" row expects success here.
        QVERIFY(fromBuffer.ComputeBuffer(text.constData(), text.size()));
        QCOMPARE(QByteArray(fromBuffer.GetHexDigest()), digest);
    }

    void nulBytes_data()
    {
        QTest::addColumn<bool>("asBuffer");
        QTest::addColumn<QByteArray>("digest");
        // "a\0b": a buffer digests all three bytes, a text only "a".
        QTest::newRow("buffer digests every byte") << true << QByteArray("70350f6027bce3713f6b76473084309b");
        QTest::newRow("text stops at the NUL") << false << QByteArray("0cc175b9c0f1b6a831c399e269772661");
    }
    void nulBytes()
    {
        QFETCH(bool, asBuffer);
        QFETCH(QByteArray, digest);
        // No NUL follows 'b'; ComputeString may still read the array because it stops at index 1.
        const char bytes[] = {'a', '\0', 'b'};
        CMD5 md5;
        QVERIFY(asBuffer ? md5.ComputeBuffer(bytes, 3) : md5.ComputeString(bytes));
        QCOMPARE(QByteArray(md5.GetHexDigest()), digest);
    }

    void lifecycle()
    {
        CMD5 md5;
        // Before the first computation both getters return null, so callers have to compute before
        // they read.
        QVERIFY(!md5.GetDigest());
        QVERIFY(!md5.GetHexDigest());
        md5.ComputeString("a");
        md5.ComputeString("abc");   // a later computation replaces the digest
        QCOMPARE(QByteArray(md5.GetHexDigest()), QByteArray("900150983cd24fb0d6963f7d28e17f72"));
        QCOMPARE(int(qstrlen(md5.GetHexDigest())), 32);
    }
};

QTEST_MAIN(TstCMD5)
#include "tst_cmd5.moc"
