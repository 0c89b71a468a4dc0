/*
 * Checks that prefersEnglish is true when an English entry stands in the list before any German
 * one, whatever their regions and whatever other languages come first.
 */
#include "uilanguage.h"

#include <gtest/gtest.h>

namespace kaleido {
namespace {

TEST(LanguageTest, EnglishOnlyWhenTheUserPutsItBeforeGerman) {
    // With neither language in the list, or no list at all, the answer is false.
    const struct {
        QStringList languages;
        bool english;
    } cases[] = {
        {{"en-US", "de-DE"}, true},
        {{"en"}, true},
        {{"fr-FR", "en-GB", "de"}, true},
        {{"de-DE", "en-US"}, false},
        {{"de-AT"}, false},
        {{"fr-FR", "it-IT"}, false},
        {{"C"}, false},
        {{}, false},
        {{"fr", "de-CH", "en"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(prefersEnglish(c.languages), c.english);
    }
}

} // namespace
} // namespace kaleido
