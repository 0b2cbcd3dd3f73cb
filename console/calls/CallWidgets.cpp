/*
 * Gives a combo box or a tool button its look by setting one fixed style sheet on the widget it is
 * handed; no state is kept between calls.
 */
#include "CallWidgets.h"

#include <QComboBox>
#include <QMetaMethod>
#include <QToolButton>

// The sheet replaces the one set on the widget before, so rules given to it earlier are lost. The
// pointer is used unchecked and must not be null.
void ApplyComboBoxStyle(QComboBox *combo)
{
    // The open state (:on) runs the same greys in reverse and shifts text and arrow slightly, so
    // an open selector looks pressed in.
    combo->setStyleSheet(QStringLiteral(
        "QComboBox{border: 1px solid gray; border-radius: 3px; padding: 1px 18px 1px 3px; min-width: 49px;}"
        "QComboBox:editable{background: white;}"
        "QComboBox:!editable, QComboBox::drop-down:editable{background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 #E1E1E1, stop:0.4 #DDDDDD, stop:0.5 #D8D8D8, stop:1 #D3D3D3);}"
        "QComboBox:!editable:on, QComboBox::drop-down:editable:on{background: qlineargradient(x1:0, y1:0, x2:0, "
        "y2:1, stop:0 #D3D3D3, stop:0.4 #D8D8D8, stop:0.5 #DDDDDD, stop:1 #E1E1E1);}"
        "QComboBox:on{padding-top: 3px; padding-left: 4px;}"
        "QComboBox::drop-down{subcontrol-origin: padding; subcontrol-position: top right; width: 15px; "
        "border-left-width: 1px; border-left-color: darkgray; border-left-style: solid; "
        "border-top-right-radius: 3px; border-bottom-right-radius: 3px;}"
        "QComboBox::down-arrow{image: url(:/ORVI/Images/downArrowCB.png);}"
        "QComboBox::down-arrow:on{top: 1px; left: 1px;}"));
}

// The pressed rule changes the background alone; border, text colour and font still come from the
// general rule.
void ApplyToolButtonStyle(QToolButton *button)
{
    button->setStyleSheet(QStringLiteral(
        "QToolButton{border: 2px solid #ac824c; border-radius: 3px; background-color: qlineargradient(x1:0, y1:0, "
        "x2:0, y2:1, stop:0 #380202, stop:0.3 #ac824c, stop:1 #380202); color: #f7f8e9; font: bold 11px;}"
        "QToolButton:pressed{background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ac824c, "
        "stop:0.5 #380202, stop:1 #ac824c);}"));
}

