#pragma once
#include <QTableWidget>

// The pair of level meters of an instance row. Least form: the start-up rows and
// the tile click place it and set its levels; the meters themselves come with the
// instance table.
class VUMeter : public QTableWidget
{
    Q_OBJECT
public:
    VUMeter() = default;

    void Setup() {}
    void SetLevel1(int) {}
    void SetLevel3(int) {}
};
