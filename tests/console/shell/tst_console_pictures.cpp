#include <QtTest>

#include "PictureNames.h"

#include <QFile>

// Every built-in picture the console's code, forms and style sheets name (in
// the code both programs share: the names under the console's prefixes), and
// every entry of its .qrc files, is found in the console's own resources (the
// test links the console's resources and no others).
class TstConsolePictures : public QObject
{
    Q_OBJECT

private slots:
    void named_data()
    {
        QTest::addColumn<QString>("name");
        const QList<PictureName> all =
            ProgramPictures(ORVI_SOURCE_DIR, {"console"}, {"shared", "platform"}, "console*.qrc");
        for (const PictureName &p : all)
            QTest::newRow(qPrintable(p.where + ": " + p.name)) << p.name;
        // The scan itself works: the phonebook row's call button is among the names.
        bool callButton = false;
        for (const PictureName &p : all)
            callButton = callButton || p.name == ":/ORVI/Images/orviCall.png";
        QVERIFY(callButton);
    }
    void named()
    {
        QFETCH(QString, name);
        QVERIFY2(QFile::exists(name), qPrintable(name + " is not in the console's resources"));
    }
};

QTEST_MAIN(TstConsolePictures)
#include "tst_console_pictures.moc"
