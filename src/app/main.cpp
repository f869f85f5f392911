// The program: one main window, no other process.

#include <QApplication>
#include <QCommandLineParser>

#include "startup.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaline"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Design of anchored soldier-pile walls with one to four tieback levels."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quitAfterShow(
        QStringLiteral("quit-after-show"),
        QStringLiteral("Start, show the window and quit at once (a start-up check)."));
    parser.addOption(quitAfterShow);
    parser.process(app);

    StartOptions options;
    options.quitAfterShow = parser.isSet(quitAfterShow);
    return RunTessaline(app, std::move(options));
}
