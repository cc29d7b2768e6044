// The messages of a migration: their texts, the values refused or cut, the message of each
// outcome.
#pragma once

#include "common/database_failure.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace common {

struct RefusedValues;
enum class MigrationOutcome;

// Texts of the migration's messages (the same for every profile).
inline constexpr const char* kMissingFileText =
    "A fost detectata lipsa unui fisier (sau mai multe)!!  Operatiune abandonata.";
inline constexpr const char* kMigrationDoneText = "**OPERATIUNE EXECUTATA**";
inline constexpr const char* kMigrationFailedText = kOperationFailedText;

// The message naming the refused values, one "TABLE.FIELD: count" line each, and the
// refused rows, one "TABLE: count randuri" line each.
inline constexpr const char* kRefusedValuesHead =
    "Unele valori ale bazei de date nu incap in noua structura:";
inline constexpr const char* kRefusedValuesTail =
    "Baza de date a ramas neschimbata. Operatiune abandonata.";
QString RefusedValuesText(const QVector<RefusedValues>& refused);

// The missing-file message of a template without a place for live data: the missing-file
// text, then under their head one line a live table ("NOTITE") or column ("CASA.OBS") that
// holds data and has no place in the template. The plain missing-file text when none is
// named (a template that is missing or is no database).
inline constexpr const char* kWithoutPlaceHead = "Tabele si campuri fara loc in noua structura:";
QString MissingFileText(const QStringList& withoutPlace = {});

// The closing message of a migration that replaced the live database: the done text,
// then the texts cut on the way, one "TABLE.FIELD: count" line each, under their head.
inline constexpr const char* kCutTextsHead = "Texte scurtate la latimea campului:";
QString MigrationDoneText(const QVector<RefusedValues>& cut);

// The message shown for an outcome (text); the title is the profile's. `refused` names
// the values of a ValuesRefused outcome, `cut` the texts cut by a Replaced one,
// `withoutPlace` the live tables and columns a TemplateMissing one has no place for.
QString MigrationMessage(MigrationOutcome outcome, const QVector<RefusedValues>& refused = {},
                         const QVector<RefusedValues>& cut = {},
                         const QStringList& withoutPlace = {});

}  // namespace common
