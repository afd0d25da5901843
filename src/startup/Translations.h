#pragma once
// The program speaks Japanese: Qt's own texts (file dialogs, the overwrite question, the
// standard buttons) from Qt's Japanese translations, and the report engine's preview window
// from this program's own table.

class QCoreApplication;

// Installs both on the application, which owns them. False, with a line in the log, when Qt's
// translations are not installed (Debian: qt6-translations-l10n): the dialogs stay in English.
bool InstallJapaneseTranslations(QCoreApplication& application);
