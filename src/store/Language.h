#pragma once

#include <QString>

// The language the messages of one run speak.  The program speaks Persian.
// The command line decides once, at its start, from the locale: Persian
// under a Persian locale (LC_ALL, else LC_MESSAGES, else LANG beginning with
// "fa"), English otherwise; every message of the run, its own and those of
// the code it runs, then follows that choice.
namespace Language
{

bool isPersian();
void setPersian(bool persian);
// Whether the environment's locale is Persian.
bool persianLocale();

// The message in the run's language.
inline QString pick(const QString &persian, const QString &english)
{
    return isPersian() ? persian : english;
}

} // namespace Language
