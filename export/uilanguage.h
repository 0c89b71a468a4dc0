#pragma once
// Which of the program's two languages the user reads: German is the
// language of the source and the default; English is used when the user's
// preferred languages put English before German. Any other language, and
// the C locale, keep German. The window's texts and the paper net's guide
// follow the same rule.

#include <QStringList>

namespace kaleido {

// True when English comes before German among `uiLanguages` (as
// QLocale::uiLanguages() lists them, most preferred first).
bool prefersEnglish(const QStringList& uiLanguages);

} // namespace kaleido
