#pragma once
#include <QGenericArgument>

class QComboBox;
class QObject;
class QToolButton;

// The common looks of the call page's selectors and tool buttons.
void ApplyComboBoxStyle(QComboBox *combo);      // grey gradient
void ApplyToolButtonStyle(QToolButton *button); // maroon gradient


