/*
 * Sets up a frameless form with a masked password, dismissed by its own close button.
 */
#include "CAdminDetails.h"

CAdminDetails::CAdminDetails()
{
    ui.setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui.adminPasswordlineEdit->setEchoMode(QLineEdit::Password);
    connect(ui.closeTb, &QToolButton::clicked, this, &CAdminDetails::CloseAdminDetailsDialog);
}

void CAdminDetails::CloseAdminDetailsDialog()
{
    // Hiding destroys nothing, so the fields keep their text.
    hide();
}
