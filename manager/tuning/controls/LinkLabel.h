#pragma once
#include <QLabel>

// A label of the "Contact Us" page that opens the maker's support address in the
// mail program (kind 0) or the maker's web site in the browser (kind 1) when
// clicked. Both addresses are site configuration.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    LinkLabel(QWidget *parent, int kind);
    ~LinkLabel() override;

    int Kind() const { return kind; }
    // The address a kind opens; empty for a kind that opens nothing.
    static QUrl Target(int kind);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int kind;
};
