// The window's language: English texts installed when the user prefers
// English to German (the rule itself: tests/export), and every English text
// fits the place of its German one.
#include "errorguard.h"
#include "translation.h"
#include "windowfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTranslator>

#include <iostream>

namespace kaleido {
namespace {

// Checks the window's texts in two languages, with English coming from translators installed on
// the application object and German shown when none is installed. Because that object is shared by
// the whole process, a test that installs English must remove it again or later tests would see
// it. The English fixture ties this to its lifetime, around that of the window. The fit checks are
// helpers run on a live window: one measures labels, buttons and explanation lines, another the
// explanation's height, and a third repeats both under substitute fonts.
void removeTranslations() {
    // findChildren returns a list of its own, so deleting a translator does not disturb the loop.
    // Only translators that are children of the application object, directly or deeper, are found.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        delete t; // uninstalls itself
    }
}

TEST(LanguageTest, InstallingSaysWhetherTheWindowSpeaksEnglish) {
    EXPECT_TRUE(installTranslation(*QCoreApplication::instance(), {"en-GB"}));
    EXPECT_EQ(platformText(NoTimerText), QStringLiteral("Not enough timers available"));
    removeTranslations();
    EXPECT_FALSE(installTranslation(*QCoreApplication::instance(), {"fr-FR"}));
    // Removed here too, so that the German text below is read with no translator in place,
    // whatever the call above did.
    removeTranslations();
    EXPECT_EQ(platformText(NoTimerText), QStringLiteral("Nicht genügend Timer verfügbar"));
}

// Installed before the window is made, removed after it is gone.
struct EnglishTexts {
    // The result is not looked at; a failed installation would show up in the text comparisons of
    // the tests.
    EnglishTexts() { installTranslation(*QCoreApplication::instance(), {"en-US", "de-DE"}); }
    ~EnglishTexts() { removeTranslations(); }
};

// The order of the bases matters: they are constructed from left to right and destroyed in
// reverse, so the translator is there before any part of WindowTest exists and goes after the last
// of it.
class EnglishWindowTest : private EnglishTexts, public WindowTest {};

// Compared character by character, trailing blanks included. The 18 entries become 18 text blocks,
// the number expectTextsFit insists on, and the last one is only a blank.
const QStringList EnglishLines{
    "A kaleidocycle is a ring ",
    "made of an even ",
    "number of tetrahedra ",
    "(triangular pyramids).",
    "The tetrahedra are joined ",
    "at two opposite edges ",
    "each. These edges are ",
    "skew and run at right ",
    "angles to one ",
    "another.",
    "",
    "What is special is that ",
    "this ring can be turned ",
    "through itself without ",
    "end, and that every ",
    "pyramid shows all its ",
    "sides in turn. ",
    " ",
};

TEST_F(EnglishWindowTest, ShowsEveryTextInEnglish) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kaleidozyklus"));
    const std::pair<QWidget*, const char*> texts[] = {
        {window->Label5, "Settings"},        {window->Label2, "Tetrahedra"},
        {window->Label3, "Elevation in °"},  {window->Label1, "Edge length"},
        {window->Label4, "Turn angle in °"}, {window->Checkbox1, "turn backwards"},
        {window->Button1, "Zoom in"},        {window->Button3, "Zoom out"},
        {window->Button2, "Animation"},
    };
    for (const auto& [widget, text] : texts) {
        SCOPED_TRACE(widget->objectName().toStdString());
        // A widget that is not a QLabel is taken for a button, which covers push buttons and the
        // checkbox. Any other kind added to the table would give a null pointer here.
        const QString shown = qobject_cast<QLabel*>(widget)
                                  ? qobject_cast<QLabel*>(widget)->text()
                                  : qobject_cast<QAbstractButton*>(widget)->text();
        EXPECT_EQ(shown, QString::fromUtf8(text));
    }
    // The same call starts and stops: the caption goes to "Stop" and, after the second call, back
    // to "Animation".
    window->D29C();
    EXPECT_EQ(window->Button2->text(), QStringLiteral("Stop"));
    window->D29C();
    EXPECT_EQ(window->Button2->text(), QStringLiteral("Animation"));

    QStringList menu;
    for (const QAction* action : window->SurfaceMenu->actions()) {
        menu << action->text();
    }
    // The parentheses around the list are needed: the macro would otherwise split its arguments at
    // the commas between the braces.
    EXPECT_EQ(menu, (QStringList{"Save picture …", "Copy picture", "Print picture …",
                                 "Save animation …", "Flexible tetrahedra", "Rigid tetrahedra",
                                 "Möbius ring", "Pictures on the faces …", "Save paper net …",
                                 "Print paper net …", "Save 3D print …"}));
    EXPECT_EQ(window->Memo1->toPlainText(), EnglishLines.join(QLatin1Char('\n')));
}

// How wide the texts of the settings column are, against their places.
void expectTextsFit(Tfkaleido& window, const char* language) {
    SCOPED_TRACE(language);
    constexpr int SpinEditLeft = 136;
    constexpr int Gap = 4;
    for (QLabel* label : {window.Label2, window.Label3, window.Label1, window.Label4}) {
        SCOPED_TRACE(label->text().toStdString());
        std::cout << language << " " << label->objectName().toStdString() << " '"
                  << label->text().toStdString() << "': " << label->width() << " px\n";
        // With the gap of 4, a label may end at 132 at most: 132 + 4 = 136 passes, 133 does not.
        EXPECT_LE(label->x() + label->width() + Gap, SpinEditLeft);
    }
    EXPECT_LE(window.Label5->x() + window.Label5->width(), window.Panel2->width());
    for (QPushButton* button : {window.Button1, window.Button3, window.Button2}) {
        SCOPED_TRACE(button->text().toStdString());
        // A button's width says nothing about its caption, so the text itself is measured. It
        // needs 4 pixels free on either side: a button 75 wide takes a text of up to 67.
        const int text = button->fontMetrics().horizontalAdvance(button->text());
        std::cout << language << " " << button->objectName().toStdString() << " '"
                  << button->text().toStdString() << "': " << text << " of " << button->width()
                  << " px\n";
        EXPECT_LE(text + 2 * Gap, button->width());
    }
    std::cout << language << " Checkbox1: " << window.Checkbox1->sizeHint().width() << " of "
              << window.Checkbox1->width() << " px\n";
    // The size hint counts the check mark's box and spacing as well as the text.
    EXPECT_LE(window.Checkbox1->sizeHint().width(), window.Checkbox1->width());
    // Every line of the explanation stays one line: the structure is the text's.
    QTextDocument* document = window.Memo1->document();
    ASSERT_EQ(document->blockCount(), 18);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        ASSERT_NE(block.layout(), nullptr);
        // A line too wide for the memo would wrap and count 2 or more.
        EXPECT_EQ(block.layout()->lineCount(), 1);
    }
}

TEST_F(EnglishWindowTest, EveryEnglishTextFitsItsPlace) {
    expectTextsFit(*window, "English");
    window->D29C(); // "Stop"
    expectTextsFit(*window, "English, running");
    window->D29C();
}

TEST_F(WindowTest, EveryGermanTextFitsItsPlace) {
    expectTextsFit(*window, "German");
}

// The explanation whole, down to its last line, inside the settings column.
void expectExplanationWhole(Tfkaleido& window) {
    QPlainTextEdit* memo = window.Memo1;
    // The last line with words on it; the blank one after it may be cut.
    QTextCursor end(memo->document()->lastBlock().previous());
    // At the end of the block the cursor stands on its lowest row, even if the line has wrapped.
    end.movePosition(QTextCursor::EndOfBlock);
    ASSERT_FALSE(end.block().text().trimmed().isEmpty());
    const QRect last = memo->cursorRect(end);
    std::cout << "  explanation: last line " << last.top() << " to " << last.bottom() << " of "
              << memo->viewport()->height() << " px, memo " << memo->height() << " px\n";
    // Cursor rectangles are in viewport coordinates, so a negative top would mean the memo has
    // scrolled. Together with the next check, first and last line are visible at once.
    EXPECT_GE(memo->cursorRect(QTextCursor(memo->document())).top(), 0);
    EXPECT_LE(last.bottom(), memo->viewport()->height());
    EXPECT_LE(memo->geometry().bottom(), window.Panel2->height());
    EXPECT_LE(window.Panel2->height(), window.height());
}

// The fonts that desktops give for the window's Verdana, which is rarely
// there: every text fits its place in each, the explanation to its end.
void expectTextsFitInTheDesktopsFonts(Tfkaleido& window, const char* language) {
    for (const char* family : {"DejaVu Sans", "Noto Sans"}) {
        SCOPED_TRACE(family);
        if (!QFontDatabase::hasFamily(QString::fromLatin1(family))) {
            // Leaves the helper and marks the test as skipped, so a missing first family also
            // means the second is not tried.
            GTEST_SKIP() << family << " is not installed (fonts-dejavu-core, fonts-noto-core)";
        }
        // Starting from the window's own font changes the family alone and keeps the size.
        QFont font = window.font();
        font.setFamily(QString::fromLatin1(family));
        window.setFont(font);
        QApplication::processEvents();
        // QFontInfo names the font really in use, so a silent substitute, or a memo that did not
        // take over the window's font, is caught before measuring.
        ASSERT_EQ(QFontInfo(window.Memo1->font()).family(), QString::fromLatin1(family));
        const std::string name = std::string(language) + ", " + family;
        expectTextsFit(window, name.c_str());
        expectExplanationWhole(window);
        // A larger window keeps it so.
        window.resize(window.width() + 50, window.height() + 50);
        // The growth is not taken back, so the second family starts in the window already
        // enlarged.
        QApplication::processEvents();
        expectExplanationWhole(window);
    }
}

TEST_F(WindowTest, EveryGermanTextFitsInTheDesktopsFonts) {
    expectTextsFitInTheDesktopsFonts(*window, "German");
}

TEST_F(EnglishWindowTest, EveryEnglishTextFitsInTheDesktopsFonts) {
    expectTextsFitInTheDesktopsFonts(*window, "English");
}

TEST_F(EnglishWindowTest, F1HelpsInEnglish) {
    QTest::keyClick(window->Checkbox1, Qt::Key_F1);
    // The key click must return while the box still exists, so this lookup relies on help that
    // does not block.
    auto* help = window->findChild<QMessageBox*>(QStringLiteral("HelpBox"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->text().startsWith(QStringLiteral("On the right you set")));
    EXPECT_TRUE(help->informativeText().contains(QStringLiteral("right mouse button")));
    EXPECT_TRUE(help->informativeText().contains(QStringLiteral("Ctrl+S save picture")));
}

} // namespace
} // namespace kaleido
