#include "displaycheck.h"
#include "kaleido_version.h"
#include "translation.h"
#include "ukaleido.h"
#include "windowoptions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHashFunctions>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// --help, --version and mistakes, answered before the toolkit starts, so
// they need no display. Returns the exit status when the program is done.
std::optional<int> answerCommandLine(const std::vector<std::string>& args) {
    QCommandLineParser parser;
    parser.setApplicationDescription(fromView(kaleido::WindowSummary));
    // "-style" is one option as the toolkit reads it, not "-s -t -y -l -e".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const kaleido::WindowOption& option : kaleido::windowOptions()) {
        parser.addOption(QCommandLineOption({fromView(option.shortName), fromView(option.longName)},
                                            fromView(option.help)));
    }
    QStringList ours;
    for (const std::string& arg : kaleido::withoutToolkitOptions(args)) {
        ours << QString::fromLocal8Bit(arg.c_str());
    }
    const auto fail = [](const QString& message) {
        // One line whatever was typed, in the style of the other messages:
        // "Unknown option 'x'." becomes "unknown option 'x'".
        QString line = message;
        std::replace_if(
            line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20; }, QLatin1Char('?'));
        if (line.endsWith(QLatin1Char('.'))) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            line[0] = line[0].toLower();
        }
        std::fprintf(stderr, "kaleidozyklus: %s (see --help)\n", qPrintable(line));
        return 1;
    };
    if (!parser.parse(ours)) {
        return fail(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return fail(
            QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments()[0]));
    }
    if (parser.isSet(QStringLiteral("help"))) {
        // Before the application object exists the parser cannot know our name.
        QString text = parser.helpText().replace(QStringLiteral("<executable_name>"),
                                                 fromView(kaleido::WindowProgram)) +
                       QStringLiteral("\nToolkit options:\n");
        for (const kaleido::ToolkitOption& option : kaleido::toolkitOptions()) {
            if (!option.help.empty()) {
                const QString name =
                    QStringLiteral("-%1 %2").arg(fromView(option.name), fromView(option.valueName));
                text += QStringLiteral("  %1  %2\n")
                            .arg(name.trimmed(), -22)
                            .arg(fromView(option.help));
            }
        }
        std::fputs(qPrintable(text), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("kaleidozyklus %s\n", KALEIDO_VERSION);
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char* argv[]) {
    // The same settings give the same bytes: no hash table's order (the
    // net's PDF fonts) may change from run to run.
    QHashSeed::setDeterministicGlobalSeed();
    QCoreApplication::setApplicationName(QStringLiteral("kaleidozyklus"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KALEIDO_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("Kaleidozyklus"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("kaleidozyklus.org"));
    QGuiApplication::setDesktopFileName(QStringLiteral(KALEIDO_APP_ID));
    const std::vector<std::string> args(argv, argv + argc);
    if (const auto status = answerCommandLine(args)) {
        return *status;
    }
    // Without a display the toolkit would abort with a message about plugins.
    if (const auto reason = kaleido::missingDisplay(args, std::getenv)) {
        std::fprintf(stderr, "kaleidozyklus: cannot open a display (%s)\n", reason->c_str());
        return 1;
    }
#ifdef Q_OS_WIN
    // The toolkit keeps pointers into these for the application's life.
    std::vector<std::string> toolkitArgs =
        kaleido::withDirectWritePlatform(args, std::getenv("QT_QPA_PLATFORM"));
    std::vector<char*> toolkitArgv;
    for (std::string& arg : toolkitArgs) {
        toolkitArgv.push_back(arg.data());
    }
    toolkitArgv.push_back(nullptr);
    int toolkitArgc = static_cast<int>(toolkitArgs.size());
    QApplication application(toolkitArgc, toolkitArgv.data());
#else
    QApplication application(argc, argv);
#endif
    kaleido::installTranslation(application, QLocale::system().uiLanguages());
    kaleido::Tfkaleido fkaleido;
    fkaleido.show();
    return QApplication::exec();
}
