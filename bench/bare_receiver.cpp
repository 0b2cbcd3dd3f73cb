// The floor of the discovery bench: a program that takes every datagram on a port
// and does nothing with it.
#include <QCoreApplication>
#include <QNetworkDatagram>
#include <QUdpSocket>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, quint16(QByteArray(argv[1]).toUInt())))
        return 2;
    QObject::connect(&socket, &QUdpSocket::readyRead, [&socket] {
        while (socket.hasPendingDatagrams())
            socket.receiveDatagram(15001);
    });
    return app.exec();
}
