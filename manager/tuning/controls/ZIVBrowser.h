#pragma once
#include <QTextBrowser>

// The text browser of the help page. Relative links and pictures of a page resolve
// against the program's working folder.
class ZIVBrowser : public QTextBrowser
{
    Q_OBJECT
public:
    explicit ZIVBrowser(QWidget *parent = nullptr);
    ~ZIVBrowser() override;
};
