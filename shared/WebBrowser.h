#pragma once
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

class QNetworkAccessManager;
class QUrl;

// The hidden web view both programs use to fire a GET at a web form: the caller
// creates it with a parent that lives long enough, sets the control to the web
// browser's class identifier, calls "Navigate(const QString&)" dynamically with
// the complete URL, keeps the view alive while the request goes out (with the
// event loop running) and deletes it. Nobody reads the page that comes back,
// and a failure leaves no trace. The view is never shown.
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    // The class identifier of the system web browser, the one control this view hosts.
    static const char *const BrowserClassId;   // "{8856F961-340A-11D0-A96B-00C04FD705A2}"

    explicit WebBrowser(QWidget *parent);
    ~WebBrowser() override;

    // True when `classId` names the web browser; any other control is unavailable.
    bool setControl(const QString &classId);
    QString control() const { return m_control; }
    // "Navigate(const QString&)" with the URL as its argument sends the GET;
    // other calls, and any call before the control is set, do nothing.
    QVariant dynamicCall(const char *function, const QVariant &argument = QVariant());

    // The outcome of the last "Navigate", whose redirects are followed as a browser
    // does (never from https to http): Loaded once the page it ends on came whole
    // with an HTTP success status, Failed when the request ended otherwise, also
    // when it had not ended within Timings::WebTransfer, a slow answer as none.
    enum class LoadState { Idle, Loading, Loaded, Failed };
    LoadState loadState() const { return m_state; }
    // True once the service answered the last "Navigate" with any HTTP status, a
    // redirect or an error page included; false while nothing came.
    bool answered() const { return m_answered; }
    // The HTTP status of the page the last "Navigate" ended on; 0 when none came.
    int httpStatus() const { return m_status; }

    // What came back within a wait: whether the service answered at all, and
    // whether the page it led to loaded with an HTTP success status.
    struct Answer {
        bool answered = false;
        bool loaded = false;
        int status = 0;
    };

    // What came back so far for the last "Navigate".
    Answer answer() const;

    // Fires a GET through a hidden view, a child of `parent`, and waits with the event
    // loop running until the request ended or `ms` passed. The user's input is held
    // meanwhile (UserInputHold), so the window that asked can neither ask again nor
    // be closed under the wait.
    static Answer NavigateAndWait(QWidget *parent, const QUrl &url, int ms);
    // The same in two steps, for a caller that keeps a request whose answer is late:
    // Navigate makes the hidden view, a child of `parent`, and fires the GET; Wait
    // waits for the view as NavigateAndWait does and leaves it as it is, still
    // loading when the time ran out (Ended tells when it is through). The caller
    // deletes the view.
    static WebBrowser *Navigate(QWidget *parent, const QUrl &url);
    static void Wait(WebBrowser *view, int ms);

    // Keyboard messages 256 to 265 all go to the control.
    virtual bool translateKeyEvent(int message, int keycode) const;

    // Kept for completeness; nothing calls them. Both end the process with status 1.
    void ExitOnQuit();
    void ExitOnClose();

signals:
    // The last "Navigate" is through: its page came, or the request failed.
    void Ended();

private:
    QString m_control;
    QNetworkAccessManager *m_network = nullptr;
    LoadState m_state = LoadState::Idle;
    bool m_answered = false;
    int m_status = 0;
    int m_navigation = 0;   // which "Navigate" the state belongs to
};
