/*
 * Adds the current folder as the search path of a text browser.
 */
#include "ZIVBrowser.h"

ZIVBrowser::ZIVBrowser(QWidget *parent) : QTextBrowser(parent)
{
    setSearchPaths({QStringLiteral(".")});
}

ZIVBrowser::~ZIVBrowser() = default;
