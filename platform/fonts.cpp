#include "platform/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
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

namespace {

// The width a line edit lays its text out in: its contents rectangle less the text
// margins and the two pixels the line edit keeps clear at each side.
int textRoom(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents =
        box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box) - box->textMargins();
    return contents.width() - 2 * 2;
}

}  // namespace

void fitFontToText(QLineEdit* box, const QFont& font)
{
    const int room = textRoom(box);
    QFont fitted = font;
    // The line edit scrolls a text as wide as its room less the cursor and one pixel.
    const auto fits = [&](const QFont& f) {
        return std::ceil(QFontMetricsF(f).horizontalAdvance(box->text())) + 2 <= room;
    };
    if (fitted.pixelSize() > 0) {
        for (int size = fitted.pixelSize(); size > 1 && !fits(fitted); --size)
            fitted.setPixelSize(size - 1);
    } else {
        for (double size = fitted.pointSizeF(); size > 1 && !fits(fitted); size -= 0.5)
            fitted.setPointSizeF(size - 0.5);
    }
    box->setFont(fitted);
}

}  // namespace platform
