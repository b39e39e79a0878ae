/*
 * Feeds the image cache from two static tables: a list of picture names, and a table that pairs a
 * letter with the base picture it is written on. Registration first asks the cache for the named
 * pictures, then attaches a drawing step to the key of each lettered one. The colour-blind
 * variants are declared by a separate pass over the named pictures alone, so the lettered ones get
 * none from here.
 */
#include "server/fenetre/ImagesServeur.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include "server/fenetre/NomsImagesServeur.h"
#include "ui/kit/skin/CacheImages.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/Graphiques.h"

namespace orv {

// The lambda runs once, on the first call; later calls hand out the same list, so callers may keep
// the reference while the program runs.
const QStringList& ImagesServeur() {
    static const QStringList noms = [] {
        QStringList n;
        for (const char* nom : cNomsImagesServeur) n << QString::fromLatin1(nom);
        return n;
    }();
    return noms;
}

// Each row gives name, letter, colour, size and base: "CoursFixe" is a white F of size 9 on
// "CarreOrange16". The letter is held as a reference to its resource string, so its text is read
// at registration and not when the table is built.
const std::vector<ImageLettree>& ImagesLettrees() {
    static const std::vector<ImageLettree> table = {
        {"CoursCumulable", ImagesServeur_RS_LettreC, clBlack, 9, "CarreBlanc16"},
        {"CoursFixe", ImagesServeur_RS_LettreF, clWhite, 9, "CarreOrange16"},
        {"CoursMobile", ImagesServeur_RS_LettreM, clBlack, 9, "CarreBlanc16"},
        {"CoursVariable", ImagesServeur_RS_LettreV, clWhite, 9, "CarreMarron16"},
        {"JoursFeries", ImagesServeur_RS_LettreF, clRed, 7, "DiagFicheCoursBlanc"},
        {"PauseDejeuner", ImagesServeur_RS_LettreD, clWhite, 7, "DiagFicheCoursMarron"},
        {"Pauses", ImagesServeur_RS_LettreP, clWhite, 7, "DiagFicheCoursMarron"},
        {"IncompatibiliteMatiere", ImagesServeur_RS_LettreM, clBlack, 7, "DiagFicheCoursBleuClair"},
        {"Intercours", ImagesServeur_RS_LettreI, clWhite, 7, "DiagFicheCoursMarron"},
        {"IncompatibiliteSite", ImagesServeur_RS_LettreS, clWhite, 7, "DiagFicheCoursRose"},
        {"MaximumHoraireRessourceJour", ImagesServeur_RS_LettreJ, clBlack, 7, "DiagFicheCoursJaune"},
        {"MaximumHoraireMatiereJour", ImagesServeur_RS_LettreJ, clBlack, 7, "DiagFicheCoursBleuClair"},
        {"MaximumHoraireRessourceHebdo", ImagesServeur_RS_LettreH, clBlack, 7, "DiagFicheCoursJaune"},
        {"MaximumHoraireMatiereHebdo", ImagesServeur_RS_LettreH, clBlack, 7, "DiagFicheCoursBleuClair"},
        {"MaximumJoursParAn", ImagesServeur_RS_LettreA, clBlack, 7, "DiagFicheCoursMauve"},
        {"MaximumJoursParSemaine", ImagesServeur_RS_LettreH, clBlack, 7, "DiagFicheCoursMauve"},
        {"MaximumDemiJourParSemaine", ImagesServeur_RS_LettreH, clBlack, 7, "DiagFicheCoursMauveDemi"},
        {"GroupeSalle", ImagesServeur_RS_LettreG, clBlack, 9, "DiagFicheCoursBlanc"},
        {"CoursCumulable12Encadrer", ImagesServeur_RS_LettreC, clBlack, 8, "CarreBlanc12"},
        {"CoursFixe12Encadrer", ImagesServeur_RS_LettreF, clWhite, 8, "CarreOrange12"},
        {"CoursMobile12Encadrer", ImagesServeur_RS_LettreM, clBlack, 8, "CarreBlanc12"},
        {"CoursVariable12Encadrer", ImagesServeur_RS_LettreV, clWhite, 8, "CarreMarron12"},
        {"MotifAbsenceJustifie", ImagesServeur_RS_LettreJ, clWhite, 7, "AbsProfMotifVert"},
        {"MotifAbsenceInjustifie", ImagesServeur_RS_LettreI, clWhite, 7, "AbsProfMotifPersonnel"},
    };
    return table;
}

void EnregistrerImagesServeur() {
    Ref<IGestionCacheImages> cache = ExtensionCacheImages();
    if (!cache) return;
    // The returned picture is dropped; the request is made for its effect on the cache.
    for (const QString& nom : ImagesServeur()) cache->Image(TClasseGraphique::Png, nom, false);
    // Letters need the fonts of a GUI application; without one they are made on first request.
    const bool polices = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    for (const ImageLettree& i : ImagesLettrees()) {
        // The drawing step is attached before the picture is requested below; the other way round,
        // the request would reach the cache with no step under that key.
        cache->AjouterTraitement(cache->CleImage(i.Nom, TClasseGraphique::Png),
                                 std::make_unique<TTraitementImageEcriture>(
                                     TClasseGraphique::Png, i.Base, LoadResString(i.Lettre),
                                     QStringLiteral("Arial"), i.Taille, i.Couleur, QFont::Bold));
        if (polices) cache->Image(TClasseGraphique::Png, i.Nom, false);
    }
}

void DeclarerVariantesImagesServeur() {
    for (const QString& nom : ImagesServeur()) DeclarerVarianteDaltonien(TClasseGraphique::Png, nom);
}

}  // namespace orv
