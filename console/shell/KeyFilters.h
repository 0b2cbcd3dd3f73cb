#pragma once
#include <QObject>

// Return in the login page's user-name or server box starts the login.
class CUserNameCBEnterEvent : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Space in the main window opens the talkback panel or toggles TALK on the
// current call page.
class CTalkbackCBEnterEvent : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
