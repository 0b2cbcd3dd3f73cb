/*
 * Turns a press on the label into opening an address in the desktop's own program for it, asking
 * the configuration for that address at each press.
 */
#include "LinkLabel.h"

#include "Config.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

LinkLabel::LinkLabel(QWidget *parent, int k) : QLabel(parent), kind(k)
{
    setCursor(Qt::PointingHandCursor);
}

LinkLabel::~LinkLabel() = default;

QUrl LinkLabel::Target(int kind)
{
    if (kind == 0) {
        QUrl mail;
        mail.setScheme(QStringLiteral("mailto"));
        mail.setPath(Config::text(QStringLiteral("Web/SupportMailbox"), QStringLiteral("support@orvi.example")));
        return mail;
    }
    if (kind == 1)
        return QUrl(Config::text(QStringLiteral("Web/Site"), QStringLiteral("http://www.orvi.example")));
    return QUrl();
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    const QUrl target = Target(kind);
    // A kind other than 0 or 1 yields an empty, invalid URL, so the press is accepted without
    // opening anything.
    if (target.isValid())
        QDesktopServices::openUrl(target);
    event->accept();
}
