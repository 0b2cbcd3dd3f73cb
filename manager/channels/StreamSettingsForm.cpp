/*
 * Builds the stream settings form at fixed pixel positions and supplies the configurable host
 * defaults that it shares with ServerDialog. Small helpers create widgets already named and
 * placed, and the constructor sets them out in rows of label and field inside one frame. Checking
 * and storing the entries is left to ServerDialog, which fills the fields as it opens the panel
 * and reads them back on closing. The combo boxes hand over their index, so the order of their
 * items is part of the stored data.
 */
#include "StreamSettingsForm.h"

#include "Config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
const char *const kLabelStyle =
    "QLabel{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #753c38, stop: 1 #540808);"
    "border:1px solid #ddd2c5;border-radius:10;color:#ddd2c5;}";
const char *const kEditStyle =
    "QLineEdit{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 white, stop: 1 #ddd2c5);"
    "border:2px solid #753c38;border-radius:10;}";
const char *const kComboStyle =
    "QComboBox{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 white, stop: 1 #ddd2c5);"
    "border:2px solid #753c38;border-radius:10px;}";

// The parent owns the widget and deletes it with itself, so callers keep plain pointers. The
// geometry is relative to that parent.
template <typename W>
W *make(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QRect &geometry, const char *text)
{
    auto *l = make<QLabel>(parent, name, geometry);
    l->setText(QLatin1String(text));
    l->setStyleSheet(kLabelStyle);
    return l;
}

// The length limit also cuts text that a later setText brings. Text set by code leaves the field
// unmodified, which is how CloseStreamingPanel tells a typed stream name from one it was given.
QLineEdit *edit(QWidget *parent, const char *name, const QRect &geometry, const QString &text, int maxLength)
{
    auto *e = make<QLineEdit>(parent, name, geometry);
    e->setMaxLength(maxLength);
    e->setText(text);
    e->setStyleSheet(kEditStyle);
    return e;
}

// Adding items to an empty box selects the first, so the wanted index is set afterwards.
QComboBox *combo(QWidget *parent, const char *name, const QRect &geometry, const QStringList &items, int current)
{
    auto *c = make<QComboBox>(parent, name, geometry);
    c->addItems(items);
    c->setCurrentIndex(current);
    c->setStyleSheet(kComboStyle);
    return c;
}
}

namespace StreamDefaults {
QString FormHost()
{
    return Config::text(QStringLiteral("Streaming/FormHost"), QStringLiteral("stream.orvi.example"));
}
QString NewChannelHost()
{
    return Config::text(QStringLiteral("Streaming/NewChannelHost"), QStringLiteral("icecast.orvi.example"));
}
// CloseStreamingPanel puts this into the record without a lookup when ResolveStreamHost returns no
// host.
QString ServerAddress()
{
    return Config::text(QStringLiteral("Streaming/ServerAddress"), QStringLiteral("192.0.2.10"));
}
}

StreamSettingsForm::StreamSettingsForm()
{
    setObjectName(QStringLiteral("StreamSettingDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    setWindowFlags(Qt::FramelessWindowHint);
    resize(311, 401);
    qStreamingFrame = make<QFrame>(this, "qStreamingFrame", {0, 0, 311, 401});
    qStreamingFrame->setFrameShape(QFrame::StyledPanel);
    // The selector names this one frame: QLabel is a QFrame too, so a plain QFrame rule would give
    // the labels inside the thick border as well.
    qStreamingFrame->setStyleSheet(QStringLiteral(
        "QFrame#qStreamingFrame{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 white, "
        "stop: 1 #ddd2c5);border:10px solid #753c38;}"));
    QWidget *f = qStreamingFrame;

    auto *header = make<QFrame>(f, "channelsHeaderFrame", {0, 170, 670, 20});
    header->setStyleSheet(QStringLiteral("background:transparent;border:0px;"));
    make<QToolButton>(header, "deleteHeader", {440, 0, 25, 22});
    make<QToolButton>(header, "playHeader", {450, 10, 25, 22});

    auto *title = make<QLabel>(f, "label_8", {20, 20, 251, 21});
    title->setText(QStringLiteral("Streaming Panel"));
    QFont font(QStringLiteral("MS Shell Dlg 2"), 12);
    font.setBold(true);
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("QLabel{border:0px;background:transparent;color:rgb(82, 37, 37);}"
                                        "QLabel:disabled{color:rgb(120, 120, 120);}"));
    label(f, "label", {20, 60, 131, 21}, "Streaming Status");
    qStreamingcheckBox = make<QCheckBox>(f, "qStreamingcheckBox", {180, 60, 21, 21});
    qStreamingcheckBox->setChecked(true);
    label(f, "qStreamingInterfaceLabel", {20, 90, 131, 21}, "Streaming Interface");
    qStreamingInterfaceComboBox = combo(f, "qStreamingInterfaceComboBox", {160, 90, 111, 21}, {}, -1);
    label(f, "label_2", {20, 120, 131, 21}, "Codec");
    coedccomboBox = combo(f, "coedccomboBox", {160, 120, 111, 21}, {"AAC", "AAC+"}, 1);
    label(f, "label_3", {20, 150, 131, 21}, "BitRate");
    // The index is what gets stored: the preset "64" is kept as 1. Inserting or reordering items
    // would change what existing records mean.
    bitratecomboBox = combo(f, "bitratecomboBox", {160, 150, 111, 21}, {"32", "64", "80", "96", "128", "256"}, 1);
    label(f, "label_4", {20, 180, 131, 21}, "IpAddress");
    IpaddresslineEdit = edit(f, "IpaddresslineEdit", {160, 180, 113, 20}, StreamDefaults::FormHost(), 40);
    label(f, "label_5", {20, 210, 131, 21}, "Port");
    // 32767 limits the number of characters, not the port: ServerDialog checks the number itself.
    portlineEdit = edit(f, "portlineEdit", {160, 210, 113, 20}, QStringLiteral("8000"), 32767);
    portlineEdit->setProperty("model", 0);
    label(f, "label_6", {20, 240, 131, 21}, "Protocol");
    // OpenStreamingSettingsPanel compares the stored protocol with 2, the index of IceCast, before
    // it fills in a record's stream name.
    protocolcomboBox = combo(f, "protocolcomboBox", {160, 240, 111, 21}, {"UDP", "TCP", "IceCast"}, 2);
    label(f, "label_7", {20, 270, 131, 21}, "AAC/MP3 Stream Name ");
    // The field takes 50 characters, more than a start carries: a typed name of 25 fits here but
    // is refused when the panel closes.
    StreamNameEdit = edit(f, "StreamNameEdit", {160, 270, 113, 20}, QStringLiteral("stream"), 50);
    label(f, "label_9", {20, 300, 131, 21}, "BackUp Stream");
    // This text is display only; the backup value stored comes from the check box beside it.
    StreamNameEdit_2 = edit(f, "StreamNameEdit_2", {160, 300, 113, 20}, QStringLiteral("mp3 128 kbps"), 15);
    qMP3StreamingcheckBox = make<QCheckBox>(f, "qMP3StreamingcheckBox", {280, 300, 20, 20});
    label(f, "label_10", {20, 330, 131, 21}, "Organisation Tag");
    StreamTag = edit(f, "StreamTag", {160, 330, 113, 20}, QStringLiteral("JUX Labs Radio"), 15);
    qOkStreamingButton = make<QToolButton>(f, "qOkStreamingButton", {120, 360, 71, 25});
    qOkStreamingButton->setText(QStringLiteral("OK"));
    qOkStreamingButton->setMinimumSize(40, 25);
    qOkStreamingButton->setMaximumSize(130, 25);
    qOkStreamingButton->setStyleSheet(QStringLiteral(
        "QToolButton{background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1,stop: 0 #753c38, stop: 1 #540808);"
        "border:1px solid #ddd2c5;border-radius:10;color:#ddd2c5;font-weight:bold;}"));
    closeTb = make<QToolButton>(f, "closeTb", {280, 10, 25, 20});
    closeTb->setText(QStringLiteral("X"));
    closeTb->setStyleSheet(QStringLiteral("QToolButton{background:transparent;border:0px;font:bold 14px;}"));
    // The header strip spans y 170 to 190 and overlaps the BitRate and IpAddress rows, so it stays
    // beneath them, where it cannot take their clicks.
    header->lower();
}

