#pragma once

// Qt's own texts (the file picker's buttons and labels, a text field's menu) in Chinese, as the
// rest of the app speaks, from the translations Qt ships (Debian's qt6-translations-l10n).
namespace QtTranslations {

// Loads them into the application once; false when they are not installed (Qt's English stays).
bool installChinese();

} // namespace QtTranslations
