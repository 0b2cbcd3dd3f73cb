/*
 * Gives a widget one of three fixed style sheets, each in a single call that keeps no state. The
 * rules name widget classes, so a sheet takes effect only on a widget of the matching kind or on
 * such widgets inside it. Calling a function again just sets the same sheet.
 */
#include "WidgetStyles.h"

#include <QWidget>

// The right padding of 18px keeps the text clear of the 15px drop-down part. While the list is
// open, the gradient runs in reverse and the text and arrow shift slightly, which makes the box
// look pressed.
void ApplyComboBoxStyle(QWidget *widget)
{
    widget->setStyleSheet(QStringLiteral(
        "QComboBox {border: 1px solid gray; border-radius: 3px; padding: 1px 18px 1px 3px; min-width: 49px;}"
        "QComboBox:editable {background: white;}"
        "QComboBox:!editable, QComboBox::drop-down:editable {background: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,"
        " stop: 0 #E1E1E1, stop: 0.4 #DDDDDD, stop: 0.5 #D8D8D8, stop: 1.0 #D3D3D3);}"
        "QComboBox:!editable:on, QComboBox::drop-down:editable:on {background: qlineargradient(x1: 0, y1: 0, x2: 0, "
        "y2: 1, stop: 0 #D3D3D3, stop: 0.4 #D8D8D8, stop: 0.5 #DDDDDD, stop: 1.0 #E1E1E1);}"
        "QComboBox:on {padding-top: 3px; padding-left: 4px;}"
        "QComboBox::drop-down {subcontrol-origin: padding; subcontrol-position: top right; width: 15px;"
        " border-left-width: 1px; border-left-color: darkgray; border-left-style: solid;"
        " border-top-right-radius: 3px; border-bottom-right-radius: 3px;}"
        "QComboBox::down-arrow {image: url(:/ORVI/Images/downArrowCB.png);}"
        "QComboBox::down-arrow:on {top: 1px; left: 1px;}"));
}

// The pressed rule names only the background, so the border, rounding, font and text colour of the
// first rule stay in force while the button is held down.
void ApplyToolButtonStyle(QWidget *widget)
{
    widget->setStyleSheet(QStringLiteral(
        "QToolButton {border: 2px solid #ac824c; border-radius:10px; background-color: qlineargradient(x1: 0, y1: 0,"
        "x2: 0, y2: .9, x3: 0, y3: 1, stop: 0  white, stop: .2  #ac824c,stop: 1 #380202 ); font: bold 11px;"
        " color:#f7f8e9;}"
        "QToolButton:pressed {background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #dadbde, "
        "stop: 1 #f6f7fa);}"));
}

// The scroll bar rules reach the table's own bars because a style sheet also applies to child
// widgets. The 10px margins at the top and bottom leave room for the 8px line buttons, which are
// placed in the margin.
void ApplyTableWidgetStyle(QWidget *widget)
{
    // Shared by the handle and the arrows: one arg() call replaces both "%1" markers. A literal
    // "%" followed by a digit in the sheet would be taken for a marker as well.
    const char *const handle = "qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 rgba(149, 149, 149, 255),"
                               " stop: 1 rgba(245, 245, 245, 255))";
    widget->setStyleSheet(
        QStringLiteral("QTableWidget {border:1px solid #380202; border-bottom-left-radius: 0px;"
                       " border-bottom-right-radius: 0px; border-top-right-radius: 0px; background-color:white;}"
                       "QScrollBar:vertical {background: rgb(223,223,223); width: 10px; margin:10px 0 10px 0;}"
                       "QScrollBar::handle:vertical {background: %1; border: 1px solid rgb(154, 154, 154);"
                       " border-radius: 2px; min-height: 5px;}"
                       "QScrollBar::add-line:vertical {height: 8px; subcontrol-position: bottom;"
                       " subcontrol-origin: margin;}"
                       "QScrollBar::sub-line:vertical {height: 8px; subcontrol-position: top;"
                       " subcontrol-origin: margin;}"
                       "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical {width: 10px; height: 8px;"
                       " background: %1; border: 1px solid rgb(134, 134, 134);}"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background: rgb(234, 234, 234);}")
            .arg(QLatin1String(handle)));
}
