#include "WebStandin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

// Serves a folder as the maker's web service would: version files and setup
// programs beneath it, and every ".php" web form answered with "OK". With
// --database it is also the account service: "deluserdetails.php" deletes the user
// from the central database. Each request is printed with its path and query.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("orvi-web-standin");
    QCommandLineParser parser;
    parser.setApplicationDescription("Stand-in for the ORVI web service.");
    parser.addHelpOption();
    QCommandLineOption portOption("port", "TCP port to listen on (0 picks one).", "port", "8080");
    QCommandLineOption dirOption("dir", "Folder whose files are served.", "folder", ".");
    QCommandLineOption anyOption("any", "Listen on every address, not only on loopback.");
    QCommandLineOption databaseOption("database",
                                      "Delete users in the central database this INI file names ([Database] Host, "
                                      "Port, Name, User, Password), as the account service does.",
                                      "file");
    parser.addOptions({portOption, dirOption, anyOption, databaseOption});
    parser.process(app);

    bool ok = false;
    const int port = parser.value(portOption).toInt(&ok);
    if (!ok || port < 0 || port > 65535) {
        QTextStream(stderr) << "Invalid port: " << parser.value(portOption) << '\n';
        return 2;
    }
    WebStandin web;
    web.setDirectory(parser.value(dirOption));
    if (parser.isSet(databaseOption)) {
        const AccountService::Database db = AccountService::ReadSettings(parser.value(databaseOption));
        if (!db.isSet()) {
            QTextStream(stderr) << "No database name or user in " << parser.value(databaseOption) << '\n';
            return 2;
        }
        web.setAccountDatabase(db);
    }
    QTextStream out(stdout);
    QObject::connect(&web, &WebStandin::requested, &app, [&out](const QString &path, QString query) {
        // The services' keys are not printed.
        static const QRegularExpression keys(QStringLiteral("((?:^|&)(?:PrivateKey|pkey)=)[^&]*"));
        query.replace(keys, QStringLiteral("\\1****"));
        out << "GET " << path << (query.isEmpty() ? QString() : '?' + query) << Qt::endl;
    });
    if (!web.start(quint16(port), parser.isSet(anyOption) ? QHostAddress::AnyIPv4 : QHostAddress::LocalHost)) {
        QTextStream(stderr) << "Cannot listen on port " << port << '\n';
        return 1;
    }
    out << "Serving " << parser.value(dirOption) << " at " << web.baseUrl() << Qt::endl;
    return app.exec();
}
