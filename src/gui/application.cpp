#include "gui/application.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace geninst {

QString ApplicationTitle(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower(); // the first character as it stands
}

QString ApplicationTitle() {
    return ApplicationTitle(QCoreApplication::applicationFilePath());
}

} // namespace geninst
