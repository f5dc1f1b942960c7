/*
 * Builds the French messages that the failure types carry. The constructors compose the text first
 * and hand it to TFailure, while the raw code, limit or code page stays in a field, so that a
 * handler need not parse the message.
 */
#include "base/failures.h"

namespace geninst {

std::string IOErrorMessage(int32_t code) {
    switch (code) {
    case 2:
        return "Fichier introuvable";
    case 3:
        return "Nom de fichier incorrect";
    case 4:
        return "Trop de fichiers ouverts";
    case 5:
        return "Accès au fichier refusé";
    case 100:
        return "Lecture au-delà de la fin de fichier";
    case 101:
        return "Disque plein";
    case 106:
        return "Saisie numérique incorrecte";
    // A code without a text of its own keeps its number: 103 gives "Erreur E/S 103".
    default:
        return "Erreur E/S " + std::to_string(code);
    }
}

TIOError::TIOError(int32_t code, TFailurePlace place)
    : TFailure(IOErrorMessage(code), std::move(place)), Code(code) {}

TConversionError::TConversionError(const std::string& text)
    : TFailure("'" + text + "' n'est pas une valeur entière correcte") {}

TOverflowError::TOverflowError(TFailurePlace place)
    : TFailure("Débordement en virgule flottante", std::move(place)) {}

TInstanceSizeError::TInstanceSizeError(int32_t A, int32_t B, int32_t limit)
    : TRangeError("Instance hors limites : A=" + std::to_string(A) + " B=" + std::to_string(B) +
                  " (au plus " + std::to_string(limit) + " points)"),
      Limit(limit) {}

TCodePageError::TCodePageError(const std::string& shownFolder, const std::string& character,
                               unsigned codePage, TFailurePlace place)
    : TFailure("Le dossier " + shownFolder + " a un caractère hors de la page de code " +
                   std::to_string(codePage) + " : " + character,
               std::move(place)),
      CodePage(codePage) {}

std::string FailureBoxText(const std::string& message) {
    // Where char is signed, the last byte of an accented UTF-8 letter would be negative without
    // the cast and compare below '.', so no period would follow it. The empty test comes first
    // because back() is undefined on an empty string.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
    return message;
}

} // namespace geninst
