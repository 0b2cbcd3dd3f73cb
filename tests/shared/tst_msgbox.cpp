/*
 * Runs the message box modally and checks what it shows and which result it leaves. Making a
 * CMsgBox blocks until the box is gone, so a BoxDriver made beforehand inspects and answers it
 * from a timer, and the test compares the copied values once the constructor has returned. Title,
 * icon and minimum size follow the program set in Program, which is shared state and is put back
 * around each test. The save chooser's question is driven by a polling timer of its own, and the
 * scripted rows take their answers from ScriptedDialogs without a driver.
 */
#include <QtTest>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "CMsgBox.h"
#include "DialogSeam.h"
#include "Program.h"
#include "ModalLimit.h"
#include "ScriptedDialogs.h"
#include "Separators.h"
#include "ShownPictures.h"
#include "ShownText.h"

namespace {

// Acts on the real message box while its modal loop runs. A box the action
// leaves open is closed after a few seconds, so a failing test cannot hang.
class BoxDriver : public QObject
{
public:
    // Must be made before the box: a driver created after the blocking constructor would get no
    // turn while the box is up. An empty action is allowed; the driver then just records that a
    // box appeared.
    explicit BoxDriver(std::function<void(CMsgBox *)> action) : m_action(std::move(action))
    {
        // The driver holds no pointer to the box and asks for the active modal widget on each
        // tick. Ticks that come before the box is visible, or while another modal widget is
        // active, do nothing and polling goes on.
        connect(&m_poll, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<CMsgBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // One action per driver: if polling went on, a box that the action leaves open would
            // be acted on again at the next tick.
            m_poll.stop();
            seen = true;
            if (m_action)
                m_action(box);
        });
        m_poll.start(5);
        // Bound to this object, so the shot is dropped when the driver goes away earlier and
        // cannot close the box of a later test.
        QTimer::singleShot(5000, this, [this] {
            // Searches all top-level widgets rather than the active modal one, so a box covered by
            // another modal window is closed too.
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (qobject_cast<CMsgBox *>(w) && w->isVisible()) {
                    hung = true;
                    w->close();
                }
            }
        });
    }
    // Without a check of this flag, a box that never came up could pass wherever the expected
    // values equal the locals' initial ones.
    bool seen = false;
    // True when the time limit had to close the box. kinds and autoClose expect a result of 0 in
    // several rows, which a box closed this way could leave as well.
    bool hung = false;

private:
    std::function<void(CMsgBox *)> m_action;
    QTimer m_poll;
};

// Tells a hidden button from one shown without text, which gives an empty string. It has to be
// called while the box is up, since the children of a closed box are not visible either.
QString shownText(QPushButton *b)
{
    return b->isVisible() ? b->text() : QStringLiteral("<hidden>");
}

}

// The drivers' actions copy values into locals and leave the comparing to the test body: a failed
// QCOMPARE inside a lambda would return from the lambda and let the test run on.
class TstMsgBox : public QObject
{
    Q_OBJECT
private slots:
    // Set before the test as well as after it, so a test that fails after switching to the manager
    // does not pass that on.
    void init() { Program::set(OrviProgram::Console); }
    void cleanup() { Program::set(OrviProgram::Console); }

    void kinds_data()
    {
        QTest::addColumn<QString>("kind");
        // Carried out in this order in one visit of the driver. The last action is expected to end
        // the box, those before it to leave it open.
        QTest::addColumn<QStringList>("actions");
        // For a question 1 is the first button, 2 the second and 0 a closed box. The OK of an
        // Information box also gives 0, the same as closing it.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("Information OK") << "Information" << QStringList{"first"} << 0 << "OK" << "<hidden>";
        QTest::newRow("Information closed") << "Information" << QStringList{"close"} << 0 << "OK" << "<hidden>";
        QTest::newRow("Yes_No YES") << "Yes_No" << QStringList{"first"} << 1 << "YES" << "NO";
        QTest::newRow("Yes_No NO") << "Yes_No" << QStringList{"second"} << 2 << "YES" << "NO";
        QTest::newRow("Yes_No closed") << "Yes_No" << QStringList{"close"} << 0 << "YES" << "NO";
        QTest::newRow("Force_Info closed") << "Force_Info" << QStringList{"close"} << 0 << "<hidden>"
                                           << "<hidden>";
        // An unknown kind: both buttons without text; the first does nothing.
        QTest::newRow("unknown kind") << "Warning" << QStringList{"first", "second"} << 2 << "" << "";
    }
    void kinds()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, actions);
        QFETCH(int, result);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QString seenFirst, seenSecond, seenText;
        QStringList stillOpen;
        BoxDriver driver([&](CMsgBox *box) {
            // Read before the actions, because both buttons would come out as <hidden> once the
            // box is closed.
            seenFirst = shownText(box->firstButton());
            seenSecond = shownText(box->secondButton());
            seenText = box->textLabel()->text();
            for (const QString &a : actions) {
                if (a == "first")
                    QTest::mouseClick(box->firstButton(), Qt::LeftButton);
                else if (a == "second")
                    QTest::mouseClick(box->secondButton(), Qt::LeftButton);
                else
                    box->close();
                if (box->isVisible())
                    stillOpen << a;
            }
        });
        // Returns when the modal loop has ended; by then the driver has filled the locals.
        CMsgBox box(kind, "Busy Status Command Failed.");
        QVERIFY(driver.seen);
        QVERIFY(!driver.hung);
        QCOMPARE(box.result, result);
        QCOMPARE(seenFirst, first);
        QCOMPARE(seenSecond, second);
        QCOMPARE(seenText, QString("Busy Status Command Failed."));
        // All actions but the last: {"first"} for the two clicks of the unknown kind, an empty
        // list for a single action. A box that closes too early and one that outlasts its last
        // action both fail here.
        QCOMPARE(stillOpen, actions.mid(0, actions.size() - 1));
    }

    // A text that carries a name from outside shows as written; the programs'
    // own rich texts keep their look.
    void textFormats_data()
    {
        QTest::addColumn<QString>("text");
        // Selects the constructor: true the one with the AsWritten tag, false the one without it.
        QTest::addColumn<bool>("asWritten");
        QTest::addColumn<QString>("shown");
        // Tags and an opened comment are markup to a label that reads rich text, so this name
        // would come out changed if it were not kept as text.
        QTest::newRow("a name with tags, as written")
            << "Remove <b>Alice</b> Archer<!--(alice) from contacts?" << true
            << "Remove <b>Alice</b> Archer<!--(alice) from contacts?";
        // The entity must stay five characters long; read as rich text it would show as a single
        // ampersand.
        QTest::newRow("a name with an entity, as written") << "Call is already in progress with R&amp;D." << true
                                                           << "Call is already in progress with R&amp;D.";
        // Without the tag the <br> works as a line break, which ShownText gives back as a newline.
        QTest::newRow("the programs' own line break")
            << "Fix IP calls are possible only in local login.<br>Do you want to switch?" << false
            << "Fix IP calls are possible only in local login.\nDo you want to switch?";
        QTest::newRow("plain text") << "Busy Status Command Failed." << false << "Busy Status Command Failed.";
    }
    void textFormats()
    {
        QFETCH(QString, text);
        QFETCH(bool, asWritten);
        QFETCH(QString, shown);
        QString seen;
        BoxDriver driver([&](CMsgBox *box) {
            seen = ShownText(box->textLabel());
            box->setResultToZero();
        });
        if (asWritten)
            CMsgBox box("Information", text, CMsgBox::AsWritten{});
        else
            CMsgBox box("Information", text);
        QVERIFY(driver.seen);
        QCOMPARE(seen, shown);
    }

    // The question a save chooser asks about a file that exists names the file
    // as it is written, whatever its name holds; No keeps the chooser open, Yes
    // takes the file.
    void replaceQuestionNamesTheFileAsWritten()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString name = "<b>Take R&D<!--.wav";
        QFile existing(dir.filePath(name));
        // The file has to exist, or the chooser would have no reason to ask.
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();
        QStringList questions;
        // Counts the steps taken, typing and answering alike; together with the number of
        // questions it tells whose turn it is. As answered/questions: 0/0 types the name, 1/0
        // answers No, 2/1 types again, 3/1 answers Yes, 4/2 is the end.
        int answered = 0;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                // A question is due at an odd step. A tick that still finds the box just answered
                // sees an even count and leaves it alone.
                if (answered != 2 * questions.size() + 1)
                    return;
                // Qt gives the text label of a QMessageBox this object name.
                questions << ShownText(box->findChild<QLabel *>("qt_msgbox_label"));
                // Raised before the click, so whatever the click sets off already finds the next
                // step.
                ++answered;
                // The list already holds the present question, so a size of 1 means the first one.
                QTest::mouseClick(box->button(questions.size() == 1 ? QMessageBox::No : QMessageBox::Yes),
                                  Qt::LeftButton);
            } else if (auto *chooser = qobject_cast<QFileDialog *>(modal)) {
                // Typed and pressed again only once the question it brought was answered.
                if (answered != 2 * questions.size() || questions.size() > 1)
                    return;
                // The name field's object name in Qt's own file dialog. As long as the field or
                // the dialog is not ready, no step is counted and a later tick tries again.
                auto *field = chooser->findChild<QLineEdit *>("fileNameEdit");
                if (!field || !chooser->isVisible())
                    return;
                field->setText(name);
                // Pressed once this slot has returned: the question runs an event
                // loop of its own, in which this timer would not fire again.
                QMetaObject::invokeMethod(
                    field, [field] { QTest::keyClick(field, Qt::Key_Return); }, Qt::QueuedConnection);
                // Counted when the key press is queued, not when it is done, so a tick in between
                // does not type again.
                ++answered;
            }
        });
        poll.start();
        // Has to be in place before the call below, which blocks until the chooser is done.
        const ModalLimit limit(20000);
        const QString chosen = DialogSeam::saveFileName(nullptr, "Save Recording File", dir.path() + "/Report.wav");
        QVERIFY(!limit.Expired());
        const QString question = name + " already exists.\nDo you want to replace it?";
        // The same question twice: No kept the chooser open, and the second Return brought it up
        // again.
        QCOMPARE(questions, (QStringList{question, question}));
        // Canonical paths compare equal even if the temporary directory is reached through a link.
        // A choice that names no existing file gives an empty path and fails.
        QCOMPARE(QFileInfo(chosen).canonicalFilePath(), QFileInfo(existing).canonicalFilePath());
    }

    // A field refused for holding a separator: the box names the separator as
    // it was typed. A character one byte cannot carry is named with its code,
    // as several such letters look like Latin ones in the dialog's font; the
    // refusal of a secret names no character of it, but the separator.
    void refusalShownAsTyped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("secret");
        QTest::addColumn<QString>("shown");
        QTest::newRow("%&") << "Studio%&Font" << false << "Chat Font must not contain \"%&\".";
        QTest::newRow("$") << "Studio$Font" << false << "Chat Font must not contain \"$\".";
        QTest::newRow("Cyrillic Er") << QString::fromUtf8("\u0420adio") << false
                                     << QString::fromUtf8("Chat Font must not contain \"\u0420\" (U+0420).");
        // This character takes two UTF-16 units in a QString, D83C and DF19; the message must give
        // the one code point they form.
        QTest::newRow("beyond the basic plane")
            << QString::fromUtf8("Night \U0001F319") << false
            << QString::fromUtf8("Chat Font must not contain \"\U0001F319\" (U+1F319).");
        QTest::newRow("secret, Cyrillic es") << QString::fromUtf8("pa\u0441s") << true
                                             << "Chat Font must not contain a character beyond Latin-1.";
        // Holds both a separator and a character beyond Latin-1; the separator is the one
        // reported.
        QTest::newRow("secret, separator") << QString::fromUtf8("p$\u0441s") << true
                                           << "Chat Font must not contain \"$\".";
    }
    void refusalShownAsTyped()
    {
        QFETCH(QString, value);
        QFETCH(bool, secret);
        QFETCH(QString, shown);
        QString seen;
        BoxDriver driver([&](CMsgBox *box) {
            seen = ShownText(box->textLabel());
            box->setResultToZero();
        });
        // Returns false for a refused value, after the box it showed has gone; hence the driver is
        // made first.
        QVERIFY(!Separators::checkField(value, "Chat Font", {"$", "%&", "?*JUX*?"},
                                        secret ? Separators::Field::Secret : Separators::Field::Plain));
        QVERIFY(driver.seen);
        QCOMPARE(seen, shown);
    }

    void autoClose_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("program");
        QTest::newRow("Information") << "Information" << int(OrviProgram::Console);
        QTest::newRow("Yes_No") << "Yes_No" << int(OrviProgram::Console);
        QTest::newRow("Force_Info") << "Force_Info" << int(OrviProgram::Console);
        QTest::newRow("Yes_No, manager") << "Yes_No" << int(OrviProgram::Manager);
    }
    void autoClose()
    {
        QFETCH(QString, kind);
        QFETCH(int, program);
        Program::set(OrviProgram(program));
        BoxDriver driver(nullptr);   // only watches; nothing is clicked
        // A box with a time ends by itself with result 0. The 100 milliseconds span many of the
        // driver's 5 ms polls, so it is seen, and end long before the five-second limit that sets
        // hung.
        CMsgBox box(kind, "Server with this name exists. Choose another name...", 100);
        QVERIFY(driver.seen);
        QVERIFY(!driver.hung);
        QCOMPARE(box.result, 0);
    }

    void looks_data()
    {
        QTest::addColumn<int>("program");
        // -1 takes the constructor without a time. 60000 lies beyond the driver's five seconds, so
        // the timed box is still up when the action looks at it.
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<bool>("grows");
        const QString longText = QString("A rather long message for the box. ").repeated(8);
        QTest::newRow("console") << int(OrviProgram::Console) << -1 << "ORVI" << QSize(300, 100) << true;
        QTest::newRow("console timed") << int(OrviProgram::Console) << 60000 << "ORVI" << QSize(300, 100) << true;
        QTest::newRow("manager") << int(OrviProgram::Manager) << -1 << "ORVI Manager" << QSize(380, 110) << true;
        QTest::newRow("manager timed") << int(OrviProgram::Manager) << 60000 << "ORVI Manager" << QSize(380, 110)
                                       << true;
    }
    void looks()
    {
        QFETCH(int, program);
        QFETCH(int, milliseconds);
        QFETCH(QString, title);
        QFETCH(QSize, minimum);
        QFETCH(bool, grows);
        Program::set(OrviProgram(program));
        QString seenTitle;
        QSize seenSize, seenMinimum;
        bool logo = false, icon = false;
        BoxDriver driver([&](CMsgBox *box) {
            seenTitle = box->windowTitle();
            seenSize = box->size();
            seenMinimum = box->minimumSize();
            // The two programs keep the icon under different resource paths, so the path compared
            // with follows the program.
            icon = IconShows(box->windowIcon(), Program::isManager() ? ":images/orviIcon.png"
                                                                     : ":/ORVI/Images/orviIcon.png");
            // One label with a picture is enough, whichever it is.
            for (QLabel *l : box->findChildren<QLabel *>())
                logo = logo || !l->pixmap(Qt::ReturnByValue).isNull();
            box->setResultToOne();
        });
        // 280 characters, enough to need more than the minimum width.
        const QString text = QString("A rather long message for the box. ").repeated(8);
        if (milliseconds < 0)
            CMsgBox box("Information", text);
        else
            CMsgBox box("Information", text, milliseconds);
        QVERIFY(driver.seen);
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenMinimum, minimum);
        QVERIFY(logo);
        QVERIFY(icon);
        if (grows)
            QVERIFY2(seenSize.width() > minimum.width(), qPrintable(QString::number(seenSize.width())));
        else
            QCOMPARE(seenSize, minimum);
    }

    void scripted_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("milliseconds");
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes_No answered NO") << "Yes_No" << -1 << 2;
        QTest::newRow("Yes_No answered YES") << "Yes_No" << -1 << 1;
        QTest::newRow("timed box answered YES") << "Yes_No" << 10 << 1;
    }
    void scripted()
    {
        QFETCH(QString, kind);
        QFETCH(int, milliseconds);
        QFETCH(int, answer);
        // Answers the box in place of a BoxDriver for as long as it lives, so the answer is queued
        // before the box is made.
        ScriptedDialogs dialogs;
        dialogs.answer(answer);
        QString title;
        // The title is copied while the dialog runs.
        dialogs.onExec([&](QDialog *d) { title = d->windowTitle(); });
        const QString text = "Do you want to delete this contact?";
        // Needs C++17: both branches are prvalues, so the chosen one is built directly in box. A
        // QObject can be neither copied nor moved.
        CMsgBox box = milliseconds < 0 ? CMsgBox(kind, text) : CMsgBox(kind, text, milliseconds);
        QCOMPARE(box.result, answer);
        QCOMPARE(dialogs.texts(), QStringList{text});
        QCOMPARE(title, QString("ORVI"));
        // Nothing is left to change the answer while the caller still holds the box.
        for (QTimer *t : box.findChildren<QTimer *>())
            QVERIFY(!t->isActive());
    }
};

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstMsgBox)
#include "tst_msgbox.moc"
