#include <QtTest>

#include "MainForm.h"
#include "MainScreen.h"
#include "MulticastChecks.h"
#include "MulticastForms.h"
#include "NetworkInterfaces.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

// The multicast input and output panels: what they show, what they accept and
// what they store.
class TstMulticastPanels : public QObject
{
    Q_OBJECT
    TestEnv env;
    MainScreen *w = nullptr;

    // What the operator sees in an opened panel.
    struct Shown {
        QStringList interfaces;
        QString address, port, rate, depth, channels, order;
    };
    static Shown shown(QDialog *d)
    {
        auto box = [d](const char *name) { return d->findChild<QComboBox *>(name); };
        Shown s;
        for (int i = 0; i < box("qInterfaceCB")->count(); ++i)
            s.interfaces << box("qInterfaceCB")->itemText(i);
        s.address = d->findChild<QLineEdit *>("qIPAddressEdit")->text();
        s.port = d->findChild<QLineEdit *>("qPortEdit")->text();
        s.rate = box("qSamplerateCB")->currentText();
        s.depth = box("qBitDepthCB")->currentText();
        s.channels = box("qChannelsCB")->currentText();
        s.order = box("qEndiannessCB")->currentText();
        return s;
    }
    // Types into a field the way the operator does: select all, then type.
    static void retype(QDialog *d, const char *field, const QString &text)
    {
        auto *edit = d->findChild<QLineEdit *>(field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void press(QDialog *d, const char *button)
    {
        QTest::mouseClick(d->findChild<QPushButton *>(button), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        w = MainScreen::instance();
        InterfaceIpList = QStringList{"192.168.1.20", "10.0.0.7"};
    }
    void init()
    {
        *w->m_pInputMulticast = MulticastSettings();
        *w->m_pOutputMulticast = MulticastSettings();
    }
    void cleanupTestCase() { MainScreen::ReleaseInstance(); }

    // A first opening shows the defaults; OK without an address stores nothing.
    void firstOpening()
    {
        ScriptedDialogs dialogs;
        Shown seen;
        dialogs.onExec([&](QDialog *d) {
            if (d->objectName() != "MulticastInputSettingsDialog")
                return;
            seen = shown(d);
            QCOMPARE(d->windowTitle(), QString("Create Account"));
            press(d, "qMulticastInputOKButton");
        });
        w->OpenMulticastInputSettingsPanel();
        QCOMPARE(seen.interfaces, InterfaceIpList);
        QCOMPARE(seen.address, QString());
        QCOMPARE(seen.port, QString("5004"));
        QCOMPARE(seen.rate, QString("48000"));
        QCOMPARE(seen.depth, QString("24"));
        QCOMPARE(seen.channels, QString("Stereo"));
        QCOMPARE(seen.order, QString("Big"));
        QCOMPARE(dialogs.texts().mid(1), QStringList{"IP Address is not in correct format."});
        QVERIFY(w->m_pInputMulticast->InterfaceIP.isEmpty());
    }

    // An address of four numbers joined by any character but the commands'
    // separators and a port up to 65535 are taken, an empty port and port 0 as
    // typed.
    void checks_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("message");
        const QString badAddress = "IP Address is not in correct format.";
        const QString badPort = "Port range from 1-65535.";
        QTest::newRow("group address") << "239.1.1.1" << "5004" << QString();
        QTest::newRow("lowest group") << "224.0.0.1" << "1" << QString();
        QTest::newRow("highest port") << "239.255.255.254" << "65535" << QString();
        QTest::newRow("dashes for dots") << "239-1-1-1" << "5004" << QString();
        QTest::newRow("last number 255") << "239.1.1.255" << "5004" << badAddress;
        QTest::newRow("first number 0") << "0.1.1.1" << "5004" << badAddress;
        QTest::newRow("unicast address") << "10.0.0.1" << "5004" << QString();
        QTest::newRow("first number 255") << "255.1.1.1" << "5004" << QString();
        QTest::newRow("leading zero") << "239.01.1.1" << "5004" << badAddress;
        QTest::newRow("two numbers") << "239.1" << "5004" << badAddress;
        // Any character joins two numbers, a digit too: "2", "9", "1", "1".
        QTest::newRow("digits for a separator") << "239.1.1" << "5004" << QString();
        // The device command joins its fields with "$": an address joined by one
        // (or another separator of the engine's commands and records) would
        // split it.
        QTest::newRow("dollars for dots") << "239$1$2$3" << "5004" << badAddress;
        QTest::newRow("one dollar") << "239.1.1$1" << "5004" << badAddress;
        QTest::newRow("hashes for dots") << "239#1#1#1" << "5004" << badAddress;
        QTest::newRow("commas for dots") << "239,1,1,1" << "5004" << badAddress;
        QTest::newRow("colons for dots") << "239:1:1:1" << "5004" << badAddress;
        QTest::newRow("plus signs for dots") << "239+1+1+1" << "5004" << badAddress;
        QTest::newRow("percent and ampersand") << "239%1&1.1" << "5004" << badAddress;
        QTest::newRow("question mark and star") << "239?1*1.1" << "5004" << badAddress;
        QTest::newRow("beyond Latin-1") << QString::fromUtf8("239\u20ac1.1.1") << "5004" << badAddress;
        QTest::newRow("line feed") << "239\n1.1.1" << "5004" << badAddress;
        QTest::newRow("port of five digits above the range") << "239.1.1.1" << "70000" << badPort;
        QTest::newRow("port 0") << "239.1.1.1" << "0" << QString();
        QTest::newRow("empty port") << "239.1.1.1" << "" << QString();
    }
    void checks()
    {
        QFETCH(QString, address);
        QFETCH(QString, port);
        QFETCH(QString, message);
        // The fields' own validators are not in the way of the check.
        QCOMPARE(IsStreamAddress(address), message != "IP Address is not in correct format.");
        ScriptedDialogs dialogs;
        dialogs.onExec([&](QDialog *d) {
            if (d->objectName() != "MulticastOutputSettingsDialog")
                return;
            d->findChild<QLineEdit *>("qIPAddressEdit")->setText(address);
            d->findChild<QLineEdit *>("qPortEdit")->setText(port);
            press(d, "qMulticastOutputOKButton");
        });
        w->OpenMulticastOutputSettingsPanel();
        QCOMPARE(dialogs.texts().mid(1), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(w->m_pOutputMulticast->MulticastIP, message.isEmpty() ? address : QString());
        QCOMPARE(w->m_pOutputMulticast->Port, message.isEmpty() ? port : QString());
    }

    // The choices are stored as the engine reads them and shown again at the next opening.
    void storedAndShownAgain()
    {
        ScriptedDialogs dialogs;
        dialogs.onExec([](QDialog *d) {
            if (d->objectName() != "MulticastInputSettingsDialog")
                return;
            auto *iface = d->findChild<QComboBox *>("qInterfaceCB");
            iface->setCurrentIndex(1);
            retype(d, "qIPAddressEdit", "239.9.8.7");
            retype(d, "qPortEdit", "6000");
            d->findChild<QComboBox *>("qSamplerateCB")->setCurrentText("96000");
            d->findChild<QComboBox *>("qBitDepthCB")->setCurrentText("32");
            d->findChild<QComboBox *>("qChannelsCB")->setCurrentText("Mono");
            d->findChild<QComboBox *>("qEndiannessCB")->setCurrentText("Little");
            press(d, "qMulticastInputOKButton");
        });
        w->OpenMulticastInputSettingsPanel();
        const MulticastSettings &m = *w->m_pInputMulticast;
        QCOMPARE(QStringList({m.InterfaceIP, m.MulticastIP, m.Port, m.SR, m.BD, m.NC, m.EN}),
                 QStringList({"10.0.0.7", "239.9.8.7", "6000", "96000", "32", "1", "0"}));

        // Reopened: the stored record; edits then closed are discarded.
        Shown seen;
        dialogs.onExec([&](QDialog *d) {
            seen = shown(d);
            QCOMPARE(d->findChild<QComboBox *>("qInterfaceCB")->currentText(), QString("10.0.0.7"));
            retype(d, "qIPAddressEdit", "239.5.5.5");
            press(d, "qCloseButton");
        });
        w->OpenMulticastInputSettingsPanel();
        QCOMPARE(seen.address, QString("239.9.8.7"));
        QCOMPARE(seen.port, QString("6000"));
        QCOMPARE(seen.channels, QString("Mono"));
        QCOMPARE(seen.order, QString("Little"));
        QCOMPARE(m.MulticastIP, QString("239.9.8.7"));
    }

    // A stored value that no entry shows leaves its selector on the first entry;
    // without interfaces the panel offers "default".
    void unknownValuesAndNoInterfaces()
    {
        const QStringList interfaces = InterfaceIpList;
        InterfaceIpList.clear();
        w->m_pOutputMulticast->SR = "22050";
        w->m_pOutputMulticast->InterfaceIP = "172.16.0.1";
        ScriptedDialogs dialogs;
        Shown seen;
        dialogs.onExec([&](QDialog *d) {
            seen = shown(d);
            d->findChild<QLineEdit *>("qIPAddressEdit")->setText("239.1.2.3");
            press(d, "qMulticastOutputOKButton");
        });
        w->OpenMulticastOutputSettingsPanel();
        InterfaceIpList = interfaces;
        QCOMPARE(seen.rate, QString("44100"));
        QCOMPARE(seen.interfaces, QStringList{"default"});
        QCOMPARE(w->m_pOutputMulticast->InterfaceIP, QString("default"));
    }

    // The fields refuse what cannot be an address or a port as it is typed: a
    // letter where a number goes, a second separator in a row, a separator of
    // the engine's commands.
    void fieldsRefuseInput()
    {
        ScriptedDialogs dialogs;
        QString address, port;
        dialogs.onExec([&](QDialog *d) {
            auto *a = d->findChild<QLineEdit *>("qIPAddressEdit");
            QTest::keyClicks(a, "239.a1$.1-.#1");
            address = a->text();
            auto *p = d->findChild<QLineEdit *>("qPortEdit");
            p->clear();
            QTest::keyClicks(p, "1.2,3456");   // no group separator, whatever the desktop's language
            port = p->text();
            press(d, "qCloseButton");
        });
        w->OpenMulticastInputSettingsPanel();
        QCOMPARE(address, QString("239.1.1-1"));
        QCOMPARE(port, QString("12345"));
    }
};

QTEST_MAIN(TstMulticastPanels)
#include "tst_multicast_panels.moc"
