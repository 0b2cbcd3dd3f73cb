#include <QtTest>

#include "PictureNames.h"

#include <QFile>

// Every built-in picture the manager's code, forms and style sheets name (in
// the code both programs share: the names under the manager's prefixes), and
// every entry of its .qrc files, is found in the manager's own resources (the
// test links the manager's resources and no others). The tuning form names a
// few pictures that are left out of the resources on purpose; they stay out.
class TstManagerPictures : public QObject
{
    Q_OBJECT

    // Names the tuning form sets although no such picture is built in: the widget
    // shows nothing, as designed.
    const QHash<QString, QString> leftOut = {
        {":/images/jux-logo-small.png", "the tuning window's icon stays empty"},
        {":/images/FlashScreen.png", "the tuning screen's splash picture stays empty"},
        {":/images/ByPassTechnology.png", "byPassZIV starts without icon and mask"},
        {":/images/View1ButtonRound.png", "the six view buttons start without icon and mask"},
        {":/images/ErrorFrame.png", "the unused error frame shows no picture"},
        {":/images/OkButton.png", "the unused error frame's OK button shows no icon"},
        {":/images//SampleRateList.png", "the unused sample-rate frame shows no picture"},
        {":/images/SampleRateBtn.png", "the unused sample-rate frame's button shows no icon"},
    };

private slots:
    void named_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("builtIn");
        const QList<PictureName> all =
            ProgramPictures(ORVI_SOURCE_DIR, {"manager"}, {"shared", "platform"}, "manager*.qrc");
        for (const PictureName &p : all) {
            const QString why = leftOut.value(p.name);
            QTest::newRow(qPrintable(p.where + ": " + p.name + (why.isEmpty() ? QString() : " (" + why + ")")))
                << p.name << why.isEmpty();
        }
        // The scan itself works: the station's call button and every left-out name are found.
        QSet<QString> names;
        for (const PictureName &p : all)
            names.insert(p.name);
        QVERIFY(names.contains(":images/orviCall.png"));
        for (auto it = leftOut.begin(); it != leftOut.end(); ++it)
            QVERIFY2(names.contains(it.key()), qPrintable(it.key() + " is no longer named: drop it from the list"));
    }
    void named()
    {
        QFETCH(QString, name);
        QFETCH(bool, builtIn);
        QVERIFY2(QFile::exists(name) == builtIn,
                 qPrintable(name + (builtIn ? " is not in the manager's resources" : " is built in after all")));
    }
};

QTEST_MAIN(TstManagerPictures)
#include "tst_manager_pictures.moc"
