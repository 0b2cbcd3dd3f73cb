#pragma once
#include <QString>
#include <QVariant>

// Site configuration: host names of the web service, database servers, ports and
// keys. Read from an INI file (ORVI_CONFIG, else <appData>/ORVI/orvi.conf); a key
// that the file does not set has the built-in default the caller passes.
namespace Config {
QString filePath();
QVariant value(const QString &key, const QVariant &defaultValue);
QString text(const QString &key, const QString &defaultValue);
int number(const QString &key, int defaultValue);
// Tests point the programs at stand-ins without touching the user's file.
void setOverride(const QString &key, const QVariant &value);
void clearOverrides();
// Grows with each setOverride and clearOverrides: a caller that keeps a value a
// while sees from it when to look the value up again.
quint64 overridesChanged();
}
