#pragma once
#include <QDialog>

#include <functional>

// A modal window that is left only through the steps of its own close buttons.
// Escape, and a close request of the window system (the title bar's X, Alt+F4),
// which QDialog turns into a reject, run those steps too, instead of hiding the
// window under its unsaved edits or its running work. The steps end with
// CloseNow(), or keep the window open (a refused value, a file not written).
class CloseStepsDialog : public QDialog
{
public:
    explicit CloseStepsDialog(QWidget *parent = nullptr);

    void SetCloseSteps(std::function<void()> steps) { m_closeSteps = std::move(steps); }
    // Closes the window without the steps; for the modal window this ends its
    // run. Not close(): inside a close request's own event a further close()
    // does nothing, and the window would stay open under the request.
    void CloseNow();
    void reject() override;

private:
    std::function<void()> m_closeSteps;
    bool m_inCloseSteps = false;
};
