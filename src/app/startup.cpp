#include "startup.h"

#include <QApplication>
#include <QTimer>

#include "MainUnit.h"
#include "shape_database.h"

QString DefaultCataloguePath() {
    return QString::fromStdString(
        FindCatalogue(QCoreApplication::applicationDirPath().toStdString(), InstalledDataDir()));
}

int RunTessaline(QApplication& app, StartOptions options) {
    if (options.cataloguePath.isEmpty()) options.cataloguePath = DefaultCataloguePath();
    if (!options.dialogs)
        options.dialogs = options.quitAfterShow ? MakeUnattendedDialogs() : MakeQtDialogs();
    TMainForm window(options.cataloguePath, std::move(options.dialogs));
    if (window.StartupFailed()) return 1;
    window.show();
    if (options.quitAfterShow) QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
