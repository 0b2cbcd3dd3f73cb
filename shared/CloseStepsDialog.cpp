#include "CloseStepsDialog.h"

#include <QPointer>

CloseStepsDialog::CloseStepsDialog(QWidget *parent)
    : QDialog(parent)
{
}

void CloseStepsDialog::CloseNow()
{
    QDialog::reject();
}

void CloseStepsDialog::reject()
{
    if (!m_closeSteps || m_inCloseSteps) {
        QDialog::reject();
        return;
    }
    // The steps may ask a question, and the window may go (a quit) meanwhile.
    QPointer<CloseStepsDialog> alive(this);
    m_inCloseSteps = true;
    m_closeSteps();
    if (alive)
        m_inCloseSteps = false;
}
