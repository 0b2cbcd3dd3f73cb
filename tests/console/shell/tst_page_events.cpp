/*
 * Drives chat and call pages directly, without a user or an event loop, and checks what they leave
 * behind. Synthetic presses go through Qt's normal delivery, so an ignored press climbs to a
 * recording parent window where it can be seen. The other tests plug widgets into the pages'
 * public pointers, then compare the label's pixels or watch guarded pointers go null. Tests with a
 * _data companion run once per row, with fresh widgets each time.
 */
#include <QtTest>

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>

#include "CallPage.h"
#include "ChatPage.h"

namespace {

// Records the mouse presses that reach it from its children.
class PressRecorder : public QWidget
{
public:
    QList<Qt::MouseButton> presses;

protected:
    // The event stays accepted here because the handler never calls ignore(), unlike QWidget's
    // default one.
    void mousePressEvent(QMouseEvent* e) override { presses << e->button(); }
};

bool press(QWidget* target, Qt::MouseButton button, const QPoint& global)
{
    // The local point stays at (4, 4) while the global one comes from the caller, so a menu placed
    // by local coordinates would miss the expected position.
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(4, 4), QPointF(global), button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
    return e.isAccepted();
}

} // namespace

// Mouse presses, the recording picture and the release of a chat page's parts.
class TstPageEvents : public QObject
{
    Q_OBJECT

private slots:
    void pressesOnPages_data()
    {
        QTest::addColumn<bool>("chat");
        QTest::addColumn<bool>("withMenu");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("menuShown");
        QTest::newRow("chat, right") << true << true << int(Qt::RightButton) << true;
        QTest::newRow("chat, left") << true << true << int(Qt::LeftButton) << false;
        QTest::newRow("chat, middle") << true << true << int(Qt::MiddleButton) << false;
        QTest::newRow("call, right") << false << true << int(Qt::RightButton) << true;
        QTest::newRow("call, left") << false << true << int(Qt::LeftButton) << false;
        // Without a menu the right press must still be kept by the page, and nothing is shown.
        QTest::newRow("recording page, right") << false << false << int(Qt::RightButton) << false;
    }
    void pressesOnPages()
    {
        QFETCH(bool, chat);
        QFETCH(bool, withMenu);
        QFETCH(int, button);
        QFETCH(bool, menuShown);
        // The window owns the page, and the page the menu, so a failed check that returns early
        // still frees them.
        PressRecorder window;
        QWidget* page;
        QMenu* menu = nullptr;
        if (chat) {
            auto* p = new ChatPage(&window);
            if (withMenu)
                p->m_pPopupMenu = menu = new QMenu(p);
            page = p;
        } else {
            auto* p = new CallPage(&window);
            if (withMenu)
                p->m_pPopupMenu = menu = new QMenu(p);
            page = p;
        }
        if (menu)
            menu->addAction("Send File");
        const QPoint at(321, 187);
        // The page keeps every press: none reaches the window (whose drag handling would start).
        QVERIFY(press(page, Qt::MouseButton(button), at));
        // An accepted press alone proves little: the recorder accepts too, and Qt copies that
        // result back to the sent event.
        QVERIFY(window.presses.isEmpty());
        if (menu) {
            QCOMPARE(menu->isVisible(), menuShown);
            if (menuShown)
                QCOMPARE(menu->pos(), at);
            menu->hide();
        }
    }

    void recordingPictureTurns()
    {
        CallPage page;
        QLabel label;
        page.m_pRecordingLabel = &label;
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // One red pixel on white makes the orientation visible; size alone could not tell a
        // clockwise turn from a counterclockwise one.
        picture.setPixel(0, 0, qRgb(255, 0, 0));
        label.setPixmap(QPixmap::fromImage(picture));

        page.ShowRecording();
        const QImage turned = label.pixmap(Qt::ReturnByValue).toImage();
        // With height 20, a clockwise turn maps (x, y) to (19 - y, x), so (0, 0) lands on (19, 0).
        QCOMPARE(turned.size(), QSize(20, 40));
        // A quarter turn clockwise on screen takes the top-left corner to the top-right.
        QCOMPARE(turned.pixel(19, 0), qRgb(255, 0, 0));

        // Three more calls make four quarter turns, 360 degrees, so the picture must match the
        // start exactly.
        page.ShowRecording();
        page.ShowRecording();
        page.ShowRecording();
        // Image equality also compares formats, hence the conversion back to RGB32.
        QCOMPARE(label.pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_RGB32), picture);
    }

    void recordingPictureWithoutPicture()
    {
        CallPage page;
        page.ShowRecording();   // no label at all
        QLabel label;
        page.m_pRecordingLabel = &label;
        page.ShowRecording();
        QVERIFY(label.pixmap(Qt::ReturnByValue).isNull());
    }

    // The parts go in member order; the frame holding the list and the view goes
    // after them, so nothing is released twice. A page without the add button
    // skips that part.
    void chatPageReleasesItsParts_data()
    {
        QTest::addColumn<bool>("addButton");
        QTest::newRow("conference chat, with the add button") << true;
        QTest::newRow("chat without the add button") << false;
    }
    void chatPageReleasesItsParts()
    {
        QFETCH(bool, addButton);
        QWidget window;
        auto* page = new ChatPage(&window);
        page->InputBox = new QTextEdit(&window);
        page->MessageFrame = new QTableWidget(1, 1, &window);
        page->MessageListTable = new QTableWidget(page->MessageFrame);
        page->MessageView = new QTextBrowser;
        // The table takes ownership of its cell widget, so deleting the frame would delete the
        // view as well.
        page->MessageFrame->setCellWidget(0, 0, page->MessageView);
        // No parent here, so only the page's own cleanup can destroy this table.
        page->ParticipantsTable = new QTableWidget;
        if (addButton)
            page->AddParticipantButton = new QToolButton(&window);
        page->m_pPopupMenu = new QMenu(page);
        // Each QPointer turns null when its object is destroyed, so the checks after the delete
        // never touch freed memory.
        QList<QPointer<QObject>> parts{page->InputBox, page->MessageView, page->MessageListTable,
                                       page->MessageFrame, page->ParticipantsTable, page->m_pPopupMenu};
        if (addButton)
            parts << page->AddParticipantButton;
        // No page field points at this label; it goes through Qt's parent and child ownership
        // alone.
        QPointer<QWidget> other = new QLabel(page);
        delete page;
        for (const auto& p : parts)
            QVERIFY(p.isNull());
        QVERIFY(other.isNull());
        // The window is still alive, so parts parented to it can only have gone with the page.
        QVERIFY(window.children().isEmpty());
    }
};

// Supplies the QApplication that widgets and pixmaps need; the moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstPageEvents)
#include "tst_page_events.moc"
