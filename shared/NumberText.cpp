#include "NumberText.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

namespace NumberText {

namespace {

// The C conventions, made once and kept for the whole run.
locale_t cConventions()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// Runs `print` with this thread's conventions switched to C for its duration.
template <typename Print>
QByteArray inC(Print print)
{
    char text[512];
    const locale_t c = cConventions();
    const locale_t previous = c ? uselocale(c) : locale_t(nullptr);
    print(text, sizeof text);
    if (c)
        uselocale(previous);
    return QByteArray(text);
}

}

QByteArray Printf(const char *format, double value)
{
    return inC([&](char *text, size_t size) { std::snprintf(text, size, format, value); });
}

QByteArray Printf(const char *format, int value)
{
    return inC([&](char *text, size_t size) { std::snprintf(text, size, format, value); });
}

QLocale EntryConventions()
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return c;
}

void UseCNumericConventions()
{
    std::setlocale(LC_NUMERIC, "C");
}

}
