// The tray icon and the placing of the frameless window: minimise, hide to the
// tray, bring back, centre, drag.

#include "EngineCommand.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "TraceLog.h"
#include "ViewState.h"
#include "WindowDrag.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>


bool (*MainScreen::SystemTrayAvailable)() = &QSystemTrayIcon::isSystemTrayAvailable;

namespace {
const char *const TrayImage = ":/ORVI/Images/MultiplePeople.png";

// Windows that left the screen with the main window, shown again once it is
// back, whichever way it comes back (shown again, or no longer minimised), and
// only once it is on the screen again: asked to come to the front before it is
// mapped, the main window asks the window manager for that as it learns that it
// was mapped, just before its exposure, and would cover windows shown earlier.
// Shown after that request, they stand above it.
// Back means back after being away (hidden, no longer exposed, or minimised as
// the window system reports it): on its way out a maximised window is first
// reported neither maximised nor minimised while it is still on the screen, as
// an X window manager takes the steps of minimising it from maximised one at a
// time.
class BackWithMainWindow : public QObject
{
public:
    BackWithMainWindow(QWidget *main, const QList<QWidget *> &windows)
        : QObject(main), m_main(main), m_handle(main->windowHandle())
    {
        for (QWidget *window : windows)
            m_windows << window;
        main->installEventFilter(this);
        if (m_handle)
            m_handle->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (!m_handle)
            return false;
        // The window's own state change events come from the window system
        // alone; the widget's also follow the program's own requests. A
        // widget minimised is sent a hide event but stays visible.
        if ((watched == m_main && type == QEvent::Hide && !m_main->isVisible())
            || (watched == m_handle && type == QEvent::Expose && !m_handle->isExposed())
            || (watched == m_handle && type == QEvent::WindowStateChange
                && (m_handle->windowStates() & Qt::WindowMinimized)))
            m_away = true;
        // A platform that keeps a minimised window exposed sends no new
        // exposure when the window is no longer minimised.
        const bool step = (watched == m_handle && type == QEvent::Expose)
                          || (watched == m_main && type == QEvent::WindowStateChange);
        if (m_away && step && m_handle->isExposed() && m_main->isVisible() && !m_main->isMinimized())
            BringBack();
        return false;
    }

private:
    void BringBack()
    {
        m_main->removeEventFilter(this);
        m_handle->removeEventFilter(this);
        for (const QPointer<QWidget> &window : m_windows) {
            if (window)
                window->show();
        }
        deleteLater();
    }

    QWidget *m_main;
    QPointer<QWindow> m_handle;
    QList<QPointer<QWidget>> m_windows;
    bool m_away = false;
};

// On a tray that embeds the icon's own window, Qt takes that window for an
// ordinary top-level window, which every modal window blocks: the tray's menu,
// and its Quit, would be out of reach for as long as a question, a form or a
// download's progress waits. Typed as a popup for Qt's modality alone (on the
// X server it stays the embedded window it is), it takes clicks during waits,
// as the menu it opens, a popup itself, already does. Qt makes that window
// anew, at any time, whenever a tray announces itself (a desktop's panel
// started again): each one is typed as it is shown, before Qt decides whether
// a modal window on the screen blocks it.
class TrayIconReach : public QObject
{
public:
    explicit TrayIconReach(QObject *parent) : QObject(parent) { QCoreApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType() || !watched->inherits("QSystemTrayIconSys"))
            return false;
        QWindow *handle = static_cast<QWidget *>(watched)->windowHandle();
        if (handle && handle->type() != Qt::Popup)
            handle->setFlags((handle->flags() & ~Qt::WindowType_Mask) | Qt::Popup);
        return false;
    }
};

}

void MainScreen::CreateTrayMenu()
{
    m_pMinimizeAction = new QAction(tr("Mi&nimize"), this);
    connect(m_pMinimizeAction, &QAction::triggered, this, &MainScreen::showMinimized1);
    m_pMaximizeAction = new QAction(tr("Ma&ximize"), this);
    connect(m_pMaximizeAction, &QAction::triggered, this, &QWidget::showMaximized);
    m_pRestoreAction = new QAction(tr("&Restore"), this);
    connect(m_pRestoreAction, &QAction::triggered, this, &MainScreen::RestoreDefault);
    m_pQuitAction = new QAction(tr("&Quit"), this);
    connect(m_pQuitAction, &QAction::triggered, this, &MainScreen::CreateQuitDialog);
}

void MainScreen::CreateTrayIcon()
{
    m_pTrayMenu = new QMenu(this);
    m_pTrayMenu->addAction(m_pMinimizeAction);
    m_pTrayMenu->addAction(m_pMaximizeAction);
    m_pTrayMenu->addAction(m_pRestoreAction);
    m_pTrayMenu->addSeparator();
    m_pTrayMenu->addAction(m_pQuitAction);
    if (!m_pTrayIcon) {
        m_pTrayIcon = new QSystemTrayIcon(this);
        new TrayIconReach(m_pTrayIcon);
    }
    m_pTrayIcon->setContextMenu(m_pTrayMenu);
    InitTrayIcon();
}

void MainScreen::InitTrayIcon()
{
    m_pTrayIcon->setIcon(QIcon(QString::fromLatin1(TrayImage)));
    setWindowIcon(QIcon(QStringLiteral(":/ORVI/Images/orviIcon.png")));
    m_pTrayIcon->setToolTip(QStringLiteral("ORVIProfessional ") + QString::number(InstanceNumber));
}

void MainScreen::IconActivated(QSystemTrayIcon::ActivationReason reason)
{
    // A right click opens the context menu and a middle click does nothing.
    if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger)
        TrayIconMessageClosed();
}

void MainScreen::TrayIconMessageClosed()
{
    // Minimising keeps the maximised flag in the window state, and hiding keeps
    // the whole state, so the window comes back as it was.
    if (windowState() & Qt::WindowMaximized)
        showMaximized();
    else
        showNormal();
    raise();
    activateWindow();
    g_bMinimizedToTray = false;
    if (m_pTrayAnimationTimer && m_pTrayAnimationTimer->isActive())
        m_pTrayAnimationTimer->stop();
    if (m_pTrayIcon)
        m_pTrayIcon->setIcon(QIcon(QString::fromLatin1(TrayImage)));
}

void MainScreen::MinToTray()
{
    // The console's other windows open beside it (the Report Manager, waiting
    // offers, buffer statistics) would stay on the screen alone: they go with
    // it and come back with it. A modal one cannot be open: it would hold the
    // menu that leads here. The tray icon's own window (on a tray that embeds
    // it), which no window manager manages, stays: it is the way back.
    QList<QWidget *> along;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (window != this && window->isVisible() && type != Qt::Popup && type != Qt::ToolTip
            && !(window->windowFlags() & Qt::X11BypassWindowManagerHint))
            along << window;
    }
    for (QWidget *window : along)
        window->hide();
    if (!along.isEmpty())
        new BackWithMainWindow(this, along);
    // Without a tray the icon could never bring the window back: minimise instead.
    if (SystemTrayAvailable()) {
        hide();
        m_pTrayIcon->show();
        g_bMinimizedToTray = true;
    } else {
        showMinimized();
    }
    TraceCritical(__LINE__, QStringLiteral(" -> in MainScreen::MinToTray()"), QStringLiteral(" ORVI UI closed \n"));
}

void MainScreen::showMinimized1()
{
    showMinimized();
}

void MainScreen::ShowMessage(const QString &title, const QString &text)
{
    if (m_pTrayIcon)
        m_pTrayIcon->showMessage(title, text, QSystemTrayIcon::Information, 5000);
}

void MainScreen::RestoreToFront()
{
    // The normal state before the size, as RestoreDefault does; an open chat
    // keeps the room it took.
    showNormal();
    resize(qMax(minimumWidth(), PlacedWidth()), minimumHeight());
    raise();
    activateWindow();
}

void MainScreen::AnimateTrayIcon()
{
    static const char *const frames[] = {
        ":/ORVI/Images/MultiplePeople1.png", ":/ORVI/Images/MultiplePeople3.png", ":/ORVI/Images/MultiplePeople2.png",
        ":/ORVI/Images/MultiplePeople5.png", ":/ORVI/Images/MultiplePeople4.png", ":/ORVI/Images/MultiplePeople7.png",
        ":/ORVI/Images/MultiplePeople6.png", TrayImage};
    static int next = 0;
    if (m_pTrayIcon)
        m_pTrayIcon->setIcon(QIcon(QString::fromLatin1(frames[next])));
    next = (next + 1) % 8;
}

QPoint MainScreen::CentredPosition(const QSize &screen, int width, int height)
{
    return QPoint(screen.width() / 2 - width / 2, screen.height() / 2 - height / 2);
}

int MainScreen::PlacedWidth() const
{
    // Opening a chat widens the window without touching the chats list's flag:
    // either one needs the room beside the phonebook.
    const bool chatOpen = g_MainForm.chatsTable && g_MainForm.chatsTable->columnCount() > 0;
    return g_bChatAreaOpen || chatOpen ? 2 * g_nMinWindowWidth : g_nMinWindowWidth;
}

bool MainScreen::SizedByWindowManager() const
{
    return windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

void MainScreen::CentreWindow()
{
    const QSize size(PlacedWidth(), g_nMinWindowHeight);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        resize(size);
        return;
    }
    const QRect area = screen->geometry();
    setGeometry(QRect(area.topLeft() + CentredPosition(area.size(), size.width(), size.height()), size));
}

void MainScreen::RestoreDefault()
{
    // The normal state comes before the size: under an X window manager a resize
    // of a maximised window drops Qt's maximised flag while the manager keeps the
    // window maximised, and a showNormal() after it would find nothing to undo.
    showNormal();
    CentreWindow();
    // In front of the other windows without staying on top of them.
    raise();
    activateWindow();
}

void MainScreen::mousePressEvent(QMouseEvent *event)
{
    if (!PressStartsWindowDrag(this, event))
        return;
    m_nPressX = event->pos().x();
    m_nPressY = event->pos().y();
    m_bDragging = true;
}

void MainScreen::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bDragging)
        move(event->globalPos() - QPoint(m_nPressX, m_nPressY));
}

void MainScreen::mouseReleaseEvent(QMouseEvent *)
{
    m_bDragging = false;
}
