/*
 * Sends synthetic mouse, leave and key events to a draggable thumb, a contact popup and two key
 * event filters, and checks how they react. The shell's side is replaced through ShellHooks:
 * initTestCase() puts in lambdas that write to this object's members, so a test sends its events
 * and then reads seeks, logins or talkbacks. QtTest calls init() before each data row, which
 * empties those members, so a row counts from zero. The key tests first need an active window and
 * a focused widget; the mouse tests send straight to the widget.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "KeyFilters.h"
#include "ShellHooks.h"
#include "ThumbLabel.h"
#include "UserDetailsFrame.h"

namespace {

// Delivered synchronously, so the effects can be checked on the next line. A move names no button
// of its own, as in Qt's real moves; whether one is held is told by buttons alone, so the default
// makes a move a drag and Qt::NoButton a mere hover.
void mouse(QWidget* w, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

// The preview thumb, the contact popup and the two key filters of the shell.
class TstSmallWidgets : public QObject
{
    Q_OBJECT
    QList<QPair<int, int>> seeks;
    // Read by the seek hook at each call, not when the hook is installed, so a row may change it
    // afterwards.
    bool seekAccepted = true;
    int logins = 0;
    int talkbacks = 0;

private slots:
    void initTestCase()
    {
        ShellHooks::SeekPreviewByThumb = [this](int x, int kind) {
            seeks << qMakePair(x, kind);
            return seekAccepted;
        };
        ShellHooks::TriggerLogIn = [this] { ++logins; };
        ShellHooks::ExpandCurrentCallPage = [this] { ++talkbacks; };
    }
    void init()
    {
        seeks.clear();
        seekAccepted = true;
        logins = talkbacks = 0;
    }

    void thumbDrag_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<int>("toX");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QPoint>("end");
        QTest::newRow("offline, on the track") << 0 << QPoint(90, 95) << 200 << true << QPoint(200, 95);
        QTest::newRow("offline, track end") << 0 << QPoint(90, 95) << 390 << true << QPoint(390, 95);
        // The limit is tested to the pixel: 390 still moves the thumb, 391 does not. The seek is
        // expected with the raw x in both cases, since thumbDrag() compares seeks with toX
        // whatever the end position.
        QTest::newRow("offline, past the end") << 0 << QPoint(90, 95) << 391 << true << QPoint(90, 95);
        QTest::newRow("offline, before the start") << 0 << QPoint(150, 95) << 89 << true << QPoint(150, 95);
        QTest::newRow("offline, seek refused") << 0 << QPoint(90, 95) << 200 << false << QPoint(90, 95);
        // The playlist manager's thumb is moved by its preview's progress, not by the drag.
        QTest::newRow("playlist, on the track") << 1 << QPoint(610, 180) << 700 << true << QPoint(610, 180);
        QTest::newRow("playlist, past the end") << 1 << QPoint(610, 180) << 811 << true << QPoint(610, 180);
    }
    void thumbDrag()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, start);
        QFETCH(int, toX);
        QFETCH(bool, accepted);
        QFETCH(QPoint, end);
        seekAccepted = accepted;
        QWidget dialog;
        ThumbLabel thumb(&dialog, kind);
        thumb.setGeometry(QRect(start, QSize(16, 16)));

        const QPoint pointer(toX - start.x(), 3);   // in the thumb, so x in the dialog is toX
        mouse(&thumb, QEvent::MouseMove, pointer, Qt::NoButton);
        QVERIFY(seeks.isEmpty());   // not pressed: no seek

        mouse(&thumb, QEvent::MouseButtonPress, QPoint(3, 3));
        mouse(&thumb, QEvent::MouseMove, pointer);
        QCOMPARE(seeks, (QList<QPair<int, int>>{{toX, kind}}));
        // In the first row the left edge lands on the pointer's x, whatever the grip: pressed at 3
        // and dragged to 200, the thumb sits at 200, not 197.
        QCOMPARE(thumb.pos(), end);

        mouse(&thumb, QEvent::MouseButtonRelease, pointer, Qt::NoButton);
        mouse(&thumb, QEvent::MouseMove, pointer, Qt::NoButton);
        QCOMPARE(seeks.size(), 1);
    }

    void thumbOfOtherKind()
    {
        QWidget dialog;
        // Kind 2 is neither of the two in thumbDrag(): even a pressed drag must not seek or move
        // it.
        ThumbLabel thumb(&dialog, 2);
        thumb.setGeometry(100, 95, 16, 16);
        mouse(&thumb, QEvent::MouseButtonPress, QPoint(3, 3));
        mouse(&thumb, QEvent::MouseMove, QPoint(50, 3));
        QVERIFY(seeks.isEmpty());
        QCOMPARE(thumb.pos(), QPoint(100, 95));
    }

    void contactPopup()
    {
        QWidget window;
        UserDetailsFrame popup(&window);
        QCOMPARE(popup.size(), QSize(100, 110));
        QCOMPARE(popup.GetPictureLabel()->geometry(), QRect(10, 10, 80, 80));
        QCOMPARE(popup.GetNameLabel()->geometry(), QRect(5, 90, 90, 15));
        QCOMPARE(popup.GetNameLabel()->alignment(), Qt::AlignCenter);
        QVERIFY(popup.GetNameLabel()->styleSheet().contains("\"Monotype Corsiva\""));
        // Only the window is shown; the popup has to become visible along with it.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(popup.isVisible());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&popup, &leave);
        // isHidden() asks for an explicit hide; !isVisible() would also hold if merely the window
        // had gone.
        QVERIFY(popup.isHidden());
    }

    // Return in the identity box or the server box logs in; the keypad's Enter does not.
    void returnStartsTheLogin_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("logins");
        // The casts are needed: a row's value must have exactly the column's type, and Qt::Key is
        // an enum, not an int.
        QTest::newRow("identity box, Return") << true << int(Qt::Key_Return) << 1;
        QTest::newRow("identity box, keypad Enter") << true << int(Qt::Key_Enter) << 0;
        QTest::newRow("identity box, a letter") << true << int(Qt::Key_A) << 0;
        QTest::newRow("server box, Return") << false << int(Qt::Key_Return) << 1;
        QTest::newRow("server box, keypad Enter") << false << int(Qt::Key_Enter) << 0;
    }
    void returnStartsTheLogin()
    {
        QFETCH(bool, editable);
        QFETCH(int, key);
        QFETCH(int, logins);
        QWidget page;
        auto* box = new QComboBox(&page);
        box->setEditable(editable);
        if (!editable)
            box->addItems({"Local Login", "Main"});
        CUserNameCBEnterEvent filter;
        box->installEventFilter(&filter);
        page.show();
        // Keyboard focus needs an active window, hence the order: show, wait, then setFocus().
        QVERIFY(QTest::qWaitForWindowActive(&page));
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        // Typed keys reach the focus widget first (the editable box's line edit).
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // QFETCH declared a local logins that hides the member, hence this->.
        QCOMPARE(this->logins, logins);
    }

    void spaceOpensTheTalkback_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("talkbacks");
        QTest::newRow("space") << int(Qt::Key_Space) << 1;
        QTest::newRow("a letter") << int(Qt::Key_T) << 0;
    }
    void spaceOpensTheTalkback()
    {
        QFETCH(int, key);
        QFETCH(int, talkbacks);
        QMainWindow window;
        auto* button = new QPushButton("Edit Profile");
        window.setCentralWidget(button);
        CTalkbackCBEnterEvent filter;
        // The filter sits on the window while the key goes to the button inside it. The count must
        // be exactly 1, so the press and release of one click may open the talkback only once.
        window.installEventFilter(&filter);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        button->setFocus();
        QTRY_VERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(this->talkbacks, talkbacks);
    }
};

QTEST_MAIN(TstSmallWidgets)
#include "tst_small_widgets.moc"
