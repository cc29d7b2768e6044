#include "platform/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct FaceMapping {
    const char* named;
    const char* installed;
};

// The faces the windows, report layouts and printed pages name.
constexpr FaceMapping kFaces[] = {
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

constexpr double kWindowDpi = 96.0;

// Where the Debian packages fonts-liberation and fonts-liberation2 put their files.
constexpr const char* kLiberationFolders[] = {"/usr/share/fonts/truetype/liberation",
                                              "/usr/share/fonts/truetype/liberation2"};

// A platform whose font database does not read the system's font configuration (some
// builds of the offscreen platform) is given the Liberation files directly.
void registerLiberationFonts()
{
    const QStringList known = QFontDatabase::families();
    const bool complete =
        std::all_of(std::begin(kFaces), std::end(kFaces), [&](const FaceMapping& f) {
            return known.contains(QLatin1String(f.installed), Qt::CaseInsensitive);
        });
    if (complete)
        return;
    for (const char* folder : kLiberationFolders) {
        const QDir dir{QString::fromLatin1(folder)};
        for (const QString& file : dir.entryList({QStringLiteral("Liberation*.ttf")}, QDir::Files))
            QFontDatabase::addApplicationFont(dir.filePath(file));
    }
}

}  // namespace

QString mappedFamily(const QString& family)
{
    const QString name = family.trimmed();
    for (const FaceMapping& face : kFaces) {
        if (name.compare(QLatin1String(face.named), Qt::CaseInsensitive) == 0)
            return QLatin1String(face.installed);
    }
    return name;
}

QFont::StyleHint styleHintFor(const QString& family)
{
    return mappedFamily(family) == QLatin1String("Liberation Mono") ? QFont::TypeWriter
                                                                   : QFont::SansSerif;
}

QFont mappedFont(const QString& family)
{
    QFont font(mappedFamily(family));
    const QFont::StyleHint hint = styleHintFor(family);
    font.setStyleHint(hint, QFont::PreferMatch);
    font.setFixedPitch(hint == QFont::TypeWriter);
    return font;
}

QFont windowFont(const QString& family, double points, bool bold)
{
    QFont font = mappedFont(family);
    font.setPixelSize(std::max(1, int(std::lround(points * kWindowDpi / 72.0))));
    font.setBold(bold);
    return font;
}

QFont defaultWindowFont() { return windowFont(QStringLiteral("MS Sans Serif"), 8.25); }

void useSuiteFonts()
{
    registerLiberationFonts();
    for (const FaceMapping& face : kFaces)
        QFont::insertSubstitution(QLatin1String(face.named), QLatin1String(face.installed));
    QApplication::setFont(defaultWindowFont());
}

}  // namespace platform
