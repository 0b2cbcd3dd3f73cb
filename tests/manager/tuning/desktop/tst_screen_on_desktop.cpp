// The tuning screen of a channel row on a desktop with a window manager (Xvfb
// and openbox), worked with the X server's own pointer: the screen opened again
// after the main window was dragged elsewhere, its BAND and genre selectors
// clicked and a choice made in their lists, the DLFR knob dragged round and the
// DRC knob turned with the wheel.

#include "TuningDesk.h"

#include "DesktopSession.h"
#include "XDevices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <qwt_knob.h>

#include <cmath>

namespace {

// A point of the knob's face at `angle` degrees (0 right, 90 up), half way out,
// in the knob's own coordinates.
QPoint onFace(const QwtKnob *knob, double angle)
{
    const QRect face = knob->knobRect();
    const double r = face.width() / 4.0, a = angle * M_PI / 180;
    return face.center() + QPoint(int(std::lround(r * std::cos(a))), -int(std::lround(r * std::sin(a))));
}

QRect onScreenRect(const XPointer &pointer, const QWidget *w)
{
    return QRect(pointer.onScreen(w), w->size());
}

// The pointer's moves the program hands to a widget.
class Moves : public QObject
{
public:
    explicit Moves(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~Moves() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::MouseMove;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

}

class TstScreenOnDesktop : public QObject
{
    Q_OBJECT

public:
    explicit TstScreenOnDesktop(bool desktop) : m_desktop(desktop) {}

private:
    bool m_desktop;
    std::unique_ptr<XWindows> m_x;
    std::unique_ptr<XPointer> m_pointer;
    std::unique_ptr<XKeyboard> m_keys;

    // The button pressed at `at` of the widget once its window shows as placed,
    // pressed again (after a release) while the press does not reach the program.
    QString pressOn(QWidget *widget, QPoint at)
    {
        const QString placed = ShownAsPlaced(*m_x, widget->window());
        if (!placed.isEmpty())
            return placed;
        ServerPresses server;
        for (int press = 0; press < 3 && server.count == 0; ++press) {
            if (press > 0)
                m_pointer->release();
            m_pointer->moveTo(m_pointer->onScreen(widget, at));
            m_pointer->press();
            (void)QTest::qWaitFor([&server] { return server.count > 0; }, PressArrivesMs);
        }
        return server.count > 0 ? QString() : QStringLiteral("the press never reached the program");
    }

    // The main window dragged by its header by `by`, in three moves the window
    // follows one by one.
    void dragMainWindow(Desk &d, QPoint by)
    {
        ServerDialog *w = d.w();
        const QPoint grip(300, 30);
        const QPoint start = w->pos();
        DESKTOP_VERIFY(pressOn(w, grip));
        const QPoint from = m_pointer->onScreen(w, grip);
        for (int step = 1; step <= 3; ++step) {
            m_pointer->moveTo(from + by * step / 3);
            QTRY_COMPARE_WITH_TIMEOUT(w->pos(), start + by * step / 3, DesktopStepMs);
        }
        m_pointer->release();
    }

    // A selector's list opens at the selector on a click at `at` (its own
    // coordinates) and takes the choice clicked in it.
    void choose(QComboBox *band, QPoint at, int choice)
    {
        QVERIFY(band->isVisible() && band->isEnabled());
        QVERIFY(band->currentIndex() != choice);
        QAbstractItemView *list = band->view();
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, band, at));
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), DesktopStepMs);
        const QRect where = onScreenRect(*m_pointer, band), shown = onScreenRect(*m_pointer, list->window());
        QVERIFY2(qAbs(shown.left() - where.left()) <= 4
                     && (qAbs(shown.top() - where.bottom() - 1) <= 4 || qAbs(shown.bottom() + 1 - where.top()) <= 4),
                 qPrintable(QString("selector at %1,%2, its list at %3,%4")
                                .arg(where.x()).arg(where.y()).arg(shown.x()).arg(shown.y())));
        // The entry clicked once: the pointer moves onto it first, far from the
        // click that opened the list, and the list has seen it come (a list takes
        // no release while the pointer has not left the point of the press that
        // opened it, the end of a press held down to open it).
        const QRect item = list->visualRect(list->model()->index(choice, 0));
        Moves moves(list->viewport());
        m_pointer->moveTo(m_pointer->onScreen(list->viewport(), item.center()));
        QTRY_VERIFY_WITH_TIMEOUT(moves.count > 0, DesktopStepMs);
        DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, list->viewport(), item.center()));
        QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), DesktopStepMs);
        QCOMPARE(band->currentIndex(), choice);
    }

    // BAND's list at its middle; the genre list at its right end: the builder
    // lays the DRC knob's box over the genre selector's middle (x 15 to 114 of
    // its 150), as it builds the knobs after the selectors.
    void chooseSelectors()
    {
        QComboBox *band = ui.bandCombo;
        choose(band, band->rect().center(), band->currentIndex() == 0 ? 1 : 0);
        if (QTest::currentTestFailed())
            return;
        QComboBox *genre = ui.genreCombo;
        const QPoint end(genre->width() - 12, genre->height() / 2);
        QCOMPARE(QApplication::widgetAt(m_pointer->onScreen(genre, end)), genre);
        QCOMPARE(QApplication::widgetAt(m_pointer->onScreen(genre, QPoint(genre->width() / 2, end.y()))),
                 static_cast<QWidget *>(ui.drcKnob));
        choose(genre, end, (genre->currentIndex() + 5) % genre->count());
    }

    // DLFR follows the pointer a quarter turn round its face; DRC turns one step
    // a wheel notch.
    void turnKnobs()
    {
        QwtKnob *dlfr = ui.dlfrKnob;
        const double before = dlfr->value();
        DESKTOP_VERIFY(pressOn(dlfr, onFace(dlfr, 180)));
        for (int a = 170; a >= 90; a -= 10)
            m_pointer->moveTo(m_pointer->onScreen(dlfr, onFace(dlfr, a)));
        m_pointer->release();
        QTRY_VERIFY2_WITH_TIMEOUT(dlfr->value() > before + 0.2, qPrintable(QString::number(dlfr->value())),
                                  DesktopStepMs);

        QwtKnob *drc = ui.drcKnob;
        const double was = drc->value();
        ServerPresses notch;
        for (int turn = 0; turn < 3 && notch.count == 0; ++turn) {
            m_pointer->wheel(m_pointer->onScreen(drc, onFace(drc, 180)), 1);
            (void)QTest::qWaitFor([&notch] { return notch.count > 0; }, PressArrivesMs);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(qAbs(drc->value() - (was + 0.025)) < 1e-9, qPrintable(QString::number(drc->value())),
                                  DesktopStepMs);
    }

private slots:
    void initTestCase()
    {
        if (!m_desktop)
            QSKIP("needs Xvfb and openbox");
        QVERIFY(OpenXDevices(m_x, m_pointer, m_keys));
    }
    void init() { InitTuningDeskTimings(); }
    void cleanup() { ResetChannelArea(); }

    // Each time the screen opens at the main window's new place, the screen
    // stands where Qt places its lists from, and BAND, the genre selector, DLFR
    // and DRC answer the pointer there.
    void openedAgainElsewhere()
    {
        Desk d;
        writeFile(fileOf({record("Custom-10-Desk", 90, 10)}));
        d.openScreen(0);
        d.waitUntilShown();
        const int row = d.table()->rowCount() - 1;
        // Where the screen was placed, the main window's place at its last move.
        QPoint last = g_LastMainWindowPos;
        for (int k = 0; k < 8; ++k) {
            DESKTOP_VERIFY(ClickWidget(*m_pointer, *m_x, ui.form.toolButton_4));
            QTRY_VERIFY_WITH_TIMEOUT(!g_pTuningScreen->isVisible(), DesktopStepMs);
            QVERIFY(QTest::qWaitForWindowExposed(d.w(), DesktopStepMs));
            dragMainWindow(d, k % 2 ? QPoint(-36, -15) : QPoint(60, 24));
            if (QTest::currentTestFailed())
                return;
            QTest::mouseClick(d.cell<QToolButton>(row, ServerDialog::FineTuneColumn), Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowExposed(g_pTuningScreen, DesktopStepMs));
            QVERIFY2(g_LastMainWindowPos != last, "the screen opened where it stood before");
            last = g_LastMainWindowPos;
            DESKTOP_VERIFY(ShownAsPlaced(*m_x, g_pTuningScreen));
            chooseSelectors();
            if (QTest::currentTestFailed())
                return;
            turnKnobs();
            if (QTest::currentTestFailed())
                return;
        }
    }
};

DESKTOP_TEST_MAIN(TstScreenOnDesktop)

#include "tst_screen_on_desktop.moc"
