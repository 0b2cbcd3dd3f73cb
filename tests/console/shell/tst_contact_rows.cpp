/*
 * Drives the phonebook row widgets and the bleep button with synthetic mouse and hover events, and
 * checks what they report to the rest of the shell. The widgets report through replaceable
 * ShellHooks functions, which are swapped once, before the tests, for lambdas that append a line
 * of text to a shared list. That list is emptied before each test, so a test can compare it whole:
 * a missing, extra or misordered hook call fails it.
 */
#include <QtTest>

#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>

#include "ContactRowWidgets.h"
#include "ProfilePage.h"
#include "ShellHooks.h"
#include "ShownPictures.h"
#include "ui_MainWindow.h"

namespace {

// Delivers the press straight to the widget and returns once it is handled, so the widget need not
// be shown. No release follows, and only the global position can be varied by the caller.
void sendPress(QWidget* w, Qt::MouseButton button, const QPoint& global = QPoint(100, 100))
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(global), button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// The phonebook row widgets and the bleep button.
class TstContactRows : public QObject
{
    Q_OBJECT
    QStringList calls;

private slots:
    void initTestCase()
    {
        ShellHooks::HighlightPhonebookSelection = [this](const QString& id, const QString& port) {
            calls << "select " + id + ":" + port;
        };
        ShellHooks::ShowContactPicturePopup = [this](QWidget* label, const QString& id, QWidget* owner) {
            calls << QString("show %1 %2 %3").arg(label->objectName(), id, owner->objectName());
        };
        ShellHooks::HideContactPicturePopup = [this](QWidget* owner) { calls << "hide " + owner->objectName(); };
        ShellHooks::ApplyBleepToCurrentCall = [this](int on) { calls << QString("bleep %1").arg(on); };
    }
    void init() { calls.clear(); }

    void contactLabelPresses_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("menuShown");
        QTest::newRow("right opens the menu and selects") << int(Qt::RightButton) << true;
        QTest::newRow("left selects") << int(Qt::LeftButton) << false;
    }
    void contactLabelPresses()
    {
        QFETCH(int, button);
        QFETCH(bool, menuShown);
        QWidget row;
        // Declared after its parent, so it is destroyed first and the parent does not try to
        // delete a stack object.
        ButtonLabelForPhonebookSelect label(&row, "10.0.0.7", "9142");
        QVERIFY(label.acceptDrops());
        QCOMPARE(label.GetContactId(), QString("10.0.0.7"));
        label.GetMenu()->addAction("Send File");
        sendPress(&label, Qt::MouseButton(button), QPoint(222, 111));
        // Checked right after the press returns, so the menu has to open without blocking; a modal
        // menu loop would stall the test here.
        QCOMPARE(label.GetMenu()->isVisible(), menuShown);
        if (menuShown)
            QCOMPARE(label.GetMenu()->pos(), QPoint(222, 111));
        QCOMPARE(calls, QStringList{"select 10.0.0.7:9142"});
        QCOMPARE(label.GetMenu()->parent(), &label);
        QCOMPARE(label.GetMenu()->layoutDirection(), Qt::LeftToRight);
    }

    void pictureLabel()
    {
        QWidget owner;
        owner.setObjectName("window");
        PictureLabel picture(&owner, "bob", "9141", &owner);
        // The recording hooks print object names, so these two names prove which widget was passed
        // as label and which as owner.
        picture.setObjectName("picture");
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&picture, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&picture, &leave);
        // The middle button selects too, so selection here is not tied to left or right.
        sendPress(&picture, Qt::MiddleButton);
        QCOMPARE(calls, QStringList({"show picture bob window", "hide window", "select bob:9141"}));
    }

    // Holding the bleep button bleeps once on and once off, and the button never clicks.
    void bleepButton()
    {
        QWidget page;
        page.resize(200, 50);
        CBleepButton bleep(&page);
        QCOMPARE(bleep.parentWidget(), &page);
        QCOMPARE(bleep.toolTip(), QString("Bleep"));
        QCOMPARE(bleep.maximumSize(), QSize(100, 15));
        QCOMPARE(bleep.iconSize(), QSize(30, 15));
        QVERIFY(IconShows(bleep.icon(), ":/ORVI/Images/bleep.png"));
        QVERIFY(bleep.acceptDrops());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy clicked(&bleep, &QToolButton::clicked);
        QTest::mousePress(&bleep, Qt::LeftButton);
        // The button must not go down on the press, since a release over a button that is down
        // would emit clicked.
        QVERIFY(!bleep.isDown());
        QTest::mouseMove(&bleep, QPoint(1, 1));
        QTest::mouseRelease(&bleep, Qt::LeftButton);
        // The move between press and release must add no entry of its own.
        QCOMPARE(calls, QStringList({"bleep 1", "bleep 0"}));
        QCOMPARE(clicked.count(), 0);
    }

    void rowButtons()
    {
        QWidget row;
        CButtonForCall call(&row, "alice@orvi");
        CButtonForChat chat(&row, "alice@orvi");
        QCOMPARE(call.parentWidget(), &row);
        QCOMPARE(chat.parentWidget(), &row);
        QCOMPARE(call.GetContactKey(), QString("alice@orvi"));
        QCOMPARE(chat.GetContactKey(), QString("alice@orvi"));
        QVERIFY(call.styleSheet().contains("wingdings 2"));
        QVERIFY(chat.styleSheet().isEmpty());
        // The integer constructor sets the value and leaves the contact key empty.
        CButtonForCall byValue(&row, 7);
        QCOMPARE(byValue.GetValue(), 7);
        QVERIFY(byValue.GetContactKey().isEmpty());
    }
};

QTEST_MAIN(TstContactRows)
#include "tst_contact_rows.moc"
