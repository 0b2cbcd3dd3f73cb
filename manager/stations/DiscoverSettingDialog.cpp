/*
 * Lays the form into the dialog first, then replaces its window flags.
 */
#include "DiscoverSettingDialog.h"

DiscoverSettingDialog::DiscoverSettingDialog() : m_dialog(new QDialog)
{
    setupUi(m_dialog);
    m_dialog->setWindowFlags(Qt::FramelessWindowHint);
}

DiscoverSettingDialog::~DiscoverSettingDialog()
{
    delete m_dialog;
}
