#pragma once

// Looks that the account forms set from code (the rest lives in their .ui files).
namespace AccountStyle {

// A hint beside a field, as the form first shows it.
constexpr const char *HintIdle = "border: 0px solid #380202; font: 10px; color: rgb(179, 179, 179);";
// The same look as Create puts it back before it checks the fields again.
constexpr const char *HintReset = "border: 0px solid #380202; font: 10px; color: rgb(179, 179, 179)";
// A hint that reports a refused field.
constexpr const char *HintFailed = "border: 0px solid #380202; font: bold 10px; color: rgb(255, 0, 0)";

constexpr const char *Label = "border: 0px solid #380202; font: bold 10px; color: rgb(0, 0, 0);";
constexpr const char *Field = "border:1px solid #380202;background-color: white;font: 11px;color: rgb(0, 0, 0);";
constexpr const char *WhiteDialog =
    "border: 0px solid #380202;background-color: rgb(255, 255, 255);font: bold 10px;color:#f7f8e9;"
    "border-top-left-radius: 0px;";
constexpr const char *GradientDialog =
    "border: 0px solid #380202;background-color: qlineargradient(spread:pad, x1:1, y1:0.057, x2:1, y2:0.955, "
    "stop:0.409091 rgba(255, 255, 255, 255), stop:0.903409 rgba(212, 215, 221, 255));font: bold 10px;"
    "color:#f7f8e9;border-top-left-radius: 0px;";
constexpr const char *SmallDialogLabel =
    "border: 0px solid #380202; font: bold 11px; color: rgb(0, 0, 0);background-color:none;";
constexpr const char *Button =
    "QPushButton{border: 1px solid gray; font: bold 10px; color: gray; \n"
    "border-radius:5px; background-color: qlineargradient(spread:pad, x1:1, y1:0.057, x2:1, y2:0.955, "
    "stop:0 rgba(163, 195, 223, 255), \n"
    "stop:0.482955 rgba(255, 255, 255, 255), stop:1 rgba(180, 207, 230, 255));}\n"
    "QPushButton:pressed {\n"
    "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,\n"
    "stop: 0 #dadbde, stop: 1 #f6f7fa);}";

}
