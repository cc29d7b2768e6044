#include "platform/fonts.h"

#include <QApplication>
#include <QStringList>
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
    for (const FaceMapping& face : kFaces)
        QFont::insertSubstitution(QLatin1String(face.named), QLatin1String(face.installed));
    QApplication::setFont(defaultWindowFont());
}

}  // namespace platform
