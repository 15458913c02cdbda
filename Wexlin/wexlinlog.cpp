#include "wexlinlog.h"

#include <QDebug>
#include <QString>

#include <cstdarg>
#include <cstdio>

void WexlinLog(const char *format, ...)
{
    char text[1280];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    QString line = QString::fromUtf8(text);
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    qInfo().noquote() << "Wexlin:" << line;
}
