#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The console has no database client. The account forms still say which statement
// their step stands for, with its values kept apart from the text as parameters,
// and go on as the statement's result would let them: every query yields no rows.
struct UnsentStatement {
    const char *text;
    QStringList values;

    // Stands in for a result, so that the steps after a found row can be tried;
    // unset, every statement yields no rows.
    static inline std::function<QList<QStringList>(const UnsentStatement &)> Answer;

    static QList<QStringList> RowsOf(const UnsentStatement &statement)
    {
        return Answer ? Answer(statement) : QList<QStringList>();
    }
};
