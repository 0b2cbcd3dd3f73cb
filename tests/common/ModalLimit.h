#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>

// Closes whatever modal window is open once `ms` have passed: a real dialog a
// test leaves open would hang it otherwise. Expired tells whether it had to.
class ModalLimit
{
public:
    explicit ModalLimit(int ms)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_timer.start(ms);
    }
    bool Expired() const { return !m_timer.isActive(); }

private:
    QTimer m_timer;
};
