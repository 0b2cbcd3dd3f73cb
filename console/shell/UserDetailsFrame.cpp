/*
 * Lays out a popup of two child labels, picture above name, hidden when the pointer leaves.
 */
#include "UserDetailsFrame.h"

#include "PlainText.h"

#include <QLabel>

UserDetailsFrame::UserDetailsFrame(QWidget* parent)
    : QFrame(parent)
{
    resize(100, 110);
    // Without a selector this sheet also reaches the child labels, so each sets its own border
    // below.
    setStyleSheet("border: 2px solid black;border-radius: 10px; background-color: qlineargradient(x1:0, y1:0, "
                  "x2:1, y2:1,stop:0 white, stop: 0.5 #E8E8E8, stop:1 white)");

    m_pPictureLabel = new QLabel(this);
    m_pPictureLabel->setGeometry(10, 10, 80, 80);
    m_pPictureLabel->setStyleSheet("border:2px solid black;border-radius: 5px; background-color:#E8E8E8;");
    m_pPictureLabel->setAlignment(Qt::AlignCenter);

    m_pNameLabel = new QLabel(this);
    m_pNameLabel->setGeometry(5, 90, 90, 15);
    m_pNameLabel->setStyleSheet("border:0px; font: bold 15px \"Monotype Corsiva\"; color:#4E4E4E;");
    m_pNameLabel->setAlignment(Qt::AlignCenter);
    PlainText::AsWritten(m_pNameLabel);   // a contact's name, as written
}

UserDetailsFrame::~UserDetailsFrame()
{
    // Deleting a child detaches it from this frame, so QObject's own cleanup does not delete it
    // again.
    delete m_pPictureLabel;
    delete m_pNameLabel;
}

void UserDetailsFrame::leaveEvent(QEvent*)
{
    hide();
}
