#include "WebBrowser.h"

#include "Timings.h"
#include "UserInputHold.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <cstdlib>

const char *const WebBrowser::BrowserClassId = "{8856F961-340A-11D0-A96B-00C04FD705A2}";

WebBrowser::WebBrowser(QWidget *parent)
    : QWidget(parent)
{
    setStyleSheet(QStringLiteral("border:20px solid black"));
    // Hidden explicitly, so that showing the parent does not show the view.
    hide();
}

WebBrowser::~WebBrowser() = default;

bool WebBrowser::setControl(const QString &classId)
{
    if (classId.compare(QLatin1String(BrowserClassId), Qt::CaseInsensitive) != 0) {
        m_control.clear();
        return false;
    }
    m_control = classId;
    return true;
}

QVariant WebBrowser::dynamicCall(const char *function, const QVariant &argument)
{
    if (m_control.isEmpty() || !function)
        return QVariant();
    if (QMetaObject::normalizedSignature(function) != QMetaObject::normalizedSignature("Navigate(QString)"))
        return QVariant();
    const QUrl url(argument.toString(), QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return QVariant();
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A service that takes the request and then says nothing, or answers a byte
    // now and then, ends it as a failure once it has lasted this long in all: a
    // request kept past its wait ends too.
    QNetworkReply *reply = m_network->get(request);
    auto *whole = new QTimer(reply);
    whole->setSingleShot(true);
    whole->setTimerType(Qt::PreciseTimer);
    connect(whole, &QTimer::timeout, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    whole->start(Timings::ms(Timings::WebTransfer));
    const int navigation = ++m_navigation;
    m_state = LoadState::Loading;
    m_answered = false;
    m_status = 0;
    // The page is never read, only whether and how it came; the reply goes once
    // it is finished, or with the view.
    // The service has answered once a status line came, even while the page is
    // still on its way.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, navigation] {
        if (navigation == m_navigation && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0)
            m_answered = true;
    });
    connect(reply, &QNetworkReply::redirected, this, [this, navigation] {
        if (navigation == m_navigation)
            m_answered = true;
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, navigation] {
        if (navigation != m_navigation)
            return;
        m_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QNetworkReply::NetworkError error = reply->error();
        // A redirect that is not followed was an answer all the same.
        if (m_status > 0 || error == QNetworkReply::InsecureRedirectError
            || error == QNetworkReply::TooManyRedirectsError)
            m_answered = true;
        m_state = error == QNetworkReply::NoError && m_status >= 200 && m_status < 300 ? LoadState::Loaded
                                                                                        : LoadState::Failed;
        emit Ended();
    });
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    return QVariant();
}

WebBrowser::Answer WebBrowser::answer() const
{
    Answer a;
    a.answered = m_answered;
    a.loaded = m_state == LoadState::Loaded;
    a.status = m_status;
    return a;
}

WebBrowser *WebBrowser::Navigate(QWidget *parent, const QUrl &url)
{
    auto *view = new WebBrowser(parent);
    view->setControl(QString::fromLatin1(BrowserClassId));
    view->dynamicCall("Navigate(const QString&)", url.toString(QUrl::FullyEncoded));
    return view;
}

void WebBrowser::Wait(WebBrowser *waited, int ms)
{
    // The view is its parent's child: should the parent go meanwhile, it takes the
    // view with it, and the wait ends as a request without answer.
    QPointer<WebBrowser> view = waited;
    if (!view || view->loadState() != LoadState::Loading)
        return;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!view || view->loadState() != LoadState::Loading)
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    UserInputHold::exec(loop);
}

WebBrowser::Answer WebBrowser::NavigateAndWait(QWidget *parent, const QUrl &url, int ms)
{
    QPointer<WebBrowser> view = Navigate(parent, url);
    Wait(view, ms);
    Answer answer;
    if (view)
        answer = view->answer();
    delete view;
    return answer;
}

bool WebBrowser::translateKeyEvent(int message, int keycode) const
{
    Q_UNUSED(keycode)
    // There is no control underneath with keys of its own to translate.
    return message >= 256 && message <= 265;
}

void WebBrowser::ExitOnQuit()
{
    std::exit(1);
}

void WebBrowser::ExitOnClose()
{
    std::exit(1);
}
