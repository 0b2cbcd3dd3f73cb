#include "HiddenWindows.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

namespace {

// Turns away the polish requests of widgets whose window is hidden, for as long
// as the requests made so far are being handled.
class HiddenWindowPolish : public QObject
{
public:
    explicit HiddenWindowPolish(const QWidget *mainWindow) : m_mainWindow(mainWindow) {}

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::PolishRequest || !receiver->isWidgetType())
            return false;
        const QWidget *window = static_cast<QWidget *>(receiver)->window();
        return window != m_mainWindow && !window->isVisible();
    }

private:
    const QWidget *m_mainWindow;
};

}

void LeaveHiddenWindowsUnpolished(const QWidget *mainWindow)
{
    auto *filter = new HiddenWindowPolish(mainWindow);
    QCoreApplication::instance()->installEventFilter(filter);
    // Posted after every request made so far, so handled once they all are.
    QMetaObject::invokeMethod(filter, [filter] { delete filter; }, Qt::QueuedConnection);
}
