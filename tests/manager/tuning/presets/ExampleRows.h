#pragma once
#include <QMetaType>
#include <QVector>

// Rows of preset settings as the tests write them down.
using Row = QVector<float>;
Q_DECLARE_METATYPE(Row)

// A 24-entry row: the given entries, then `rest` up to band 23.
inline Row row(const Row &given, float rest)
{
    Row r = given;
    while (r.size() < 24)
        r << rest;
    return r;
}

// Bands 0 to 9 of the 10-band rows of "Soft Rock" and of "Sport Broadcasting".
inline const Row SoftRockAttack = {2.1f, 2.1f, 2.2f, 2.2f, 2.0f, 1.8f, 1.7f, 1.6f, 1.1f, 1.0f};
inline const Row SoftRockRelease = {83, 75, 77, 75, 76, 78, 77, 77, 79, 74};
inline const Row SportAttack = {2.2f, 2.1f, 2.3f, 2.2f, 2.1f, 2.2f, 1.7f, 1.8f, 1.7f, 1.4f};
inline const Row SportRelease = {64, 54, 51, 69, 65, 63, 57, 64, 67, 62};
