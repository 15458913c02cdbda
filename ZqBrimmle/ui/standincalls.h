#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

/**
 * @brief What a panel or dialog that is still a placeholder was asked to do:
 * one line per call, the operation's name and its arguments separated by
 * blanks. Each placeholder keeps its owner's class name, constructor, size
 * and object name, so the real panel drops in without touching its callers.
 */
class StandInCalls
{
public:
    QStringList Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

protected:
    template <typename... Args> void Record(const char *operation, const Args &...args)
    {
        QString line = QString::fromLatin1(operation);
        (line.append(QLatin1Char(' ')).append(QVariant::fromValue(args).toString()), ...);
        m_calls << line;
    }

private:
    QStringList m_calls;
};
