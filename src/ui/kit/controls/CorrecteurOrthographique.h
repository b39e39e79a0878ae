// Spelling for the kit's editors: one module per process checks words in the chosen language
// with the system's hunspell dictionaries and learns the user's own words, kept under the data
// folder in one file per user. The language is 0 French, 1 Italian, 2 Dutch, 3 German,
// 4 English; any other value is French.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class Hunspell;

namespace orv {

class TModuleCorrecteurOrthographique {
public:
    TModuleCorrecteurOrthographique();
    ~TModuleCorrecteurOrthographique();

    // Loads the language's dictionary and the user's learned words.
    void ChoisirLangueCorrection(uint8_t ALangue);
    // The dictionary in use ("fr_FR", ...) and the language code of the editors ("FR", ...).
    const QString& Dictionnaire() const { return FDictionnaire; }
    const QString& CodeLangue() const { return FCodeLangue; }
    // False when no dictionary could be loaded: then every word passes.
    bool DictionnaireCharge() const { return FHunspell != nullptr; }

    bool Verifier(const QString& AMot) const;
    // Every suggestion of the dictionary, best first.
    QStringList Suggestions(const QString& AMot) const;
    // Adds a word to the user's learned words, on disk at once.
    void Apprendre(const QString& AMot);

    // Where dictionaries are read and learned words kept (tests redirect both).
    static QString& DossierDictionnaires();
    static QString& DossierApprentissage();  // empty: "Orthographe/" under the data folder
    QString FichierApprentissage() const;

private:
    std::unique_ptr<Hunspell> FHunspell;
    QString FDictionnaire;
    QString FCodeLangue;
};

class TSingletonCorrecteurOrthographique {
public:
    TSingletonCorrecteurOrthographique() = delete;
    // Created on first use, in French.
    static TModuleCorrecteurOrthographique& GetModuleCorrecteurOrthographique();
    static void Finaliser();
};

void ChoisirLangueCorrecteurOrthographique(uint8_t ALangue);

}  // namespace orv
