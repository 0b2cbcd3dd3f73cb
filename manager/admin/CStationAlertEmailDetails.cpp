/*
 * Builds the frameless alert dialog with its password masked; its close button only hides it, so
 * the widgets keep their contents.
 */
#include "CStationAlertEmailDetails.h"

CStationAlertEmailDetails::CStationAlertEmailDetails()
{
    ui.setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui.stationPasswordlineEdit->setEchoMode(QLineEdit::Password);
    connect(ui.closeTb, &QToolButton::clicked, this, &CStationAlertEmailDetails::CloseEmailDetailsDialog);
}

void CStationAlertEmailDetails::CloseEmailDetailsDialog()
{
    hide();
}
