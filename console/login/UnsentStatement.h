#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The console has no database client. The account forms still say which statement
// their step stands for, with its values kept apart from the text as parameters,
// and go on as the statement's result would let them: every query yields no rows.
struct UnsentStatement {
    const char *text;
    QStringList values;

    static QList<QStringList> RowsOf(const UnsentStatement &) { return {}; }
};
