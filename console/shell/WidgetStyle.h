#pragma once

class QStyle;
class QWidget;

// A new instance of the named style. Linux lacks some of the styles the console
// names ("cleanlooks", "windowsvista", "windowsxp"): those fall back to Fusion,
// which every Qt build has. Null only when not even Fusion can be made.
QStyle *NewStyle(const char *name);

// Gives the widget its own instance of the style; the widget owns it.
void SetWidgetStyle(QWidget *widget, const char *name);
