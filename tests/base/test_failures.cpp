/*
 * Pins the French wording of the failure types, and the rule by which FailureBoxText closes a
 * message with a full stop. The wording is compared in full, so a changed accent or blank fails
 * here.
 */
#include "base/failures.h"

#include <gtest/gtest.h>

using namespace geninst;

TEST(IOError, MessageFollowsFromTheCode) {
    const struct {
        int32_t Code;
        const char* Message;
    } cases[] = {
        {2, "Fichier introuvable"},
        {3, "Nom de fichier incorrect"},
        {4, "Trop de fichiers ouverts"},
        {5, "Accès au fichier refusé"},
        {100, "Lecture au-delà de la fin de fichier"},
        {101, "Disque plein"},
        {106, "Saisie numérique incorrecte"},
        {28, "Erreur E/S 28"},
        {32, "Erreur E/S 32"},
        {103, "Erreur E/S 103"},
    };
    // 28, 32 and 103 have no text of their own and fall back to "Erreur E/S" with the number.
    for (const auto& c : cases) {
        TIOError error(c.Code);
        EXPECT_EQ(error.Code, c.Code);
        EXPECT_EQ(error.Message, c.Message) << c.Code;
        EXPECT_STREQ(error.what(), c.Message);
    }
}

TEST(Failures, ConversionAndOverflowMessages) {
    // The rejected text is quoted as it was given, its closing blank included.
    EXPECT_EQ(TConversionError("12 ").Message, "'12 ' n'est pas une valeur entière correcte");
    EXPECT_EQ(TConversionError("").Message, "'' n'est pas une valeur entière correcte");
    EXPECT_EQ(TOverflowError().Message, "Débordement en virgule flottante");
}

// The last character decides: "8" (56) gets a stop, while ")" (41), "-" (45) and "." (46) itself
// do not. The last UTF-8 byte of é is 0xA9, which counts as above "." only when read as unsigned.
TEST(FailureBoxText, AppendsAFullStopOnlyAfterCharactersAbovePoint) {
    const struct {
        const char* Message;
        const char* Shown;
    } cases[] = {
        {"Fichier introuvable", "Fichier introuvable."},
        {"Erreur E/S 28", "Erreur E/S 28."},
        {"Accès au fichier refusé", "Accès au fichier refusé."}, // é is above "."
        {"'x' n'est pas une valeur entière correcte", "'x' n'est pas une valeur entière correcte."},
        {"done.", "done."},
        {"(au plus 6)", "(au plus 6)"},
        {"stop!", "stop!"},
        {"ends with a blank ", "ends with a blank "},
        {"a-", "a-"},
        {"a/", "a/."}, // "/" is 47
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureBoxText(c.Message), c.Shown) << c.Message;
}
