#pragma once

class QWidget;

// The console's fixed looks for a combo box, a tool button and a table, used by
// the settings panel and the call and chat pages alike (each replaces the
// widget's style sheet).
void ApplyComboBoxStyle(QWidget *widget);
void ApplyToolButtonStyle(QWidget *widget);
void ApplyTableWidgetStyle(QWidget *widget);
