#pragma once
// The report engine's log lines: layout faults that a report survives (text cut off, a field
// missing, a control finished by force), so that a wrong page can be traced.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcReport)
