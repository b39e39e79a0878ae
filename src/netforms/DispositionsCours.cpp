/*
 * Describes two older course records as buffer layouts, for the generic decoder and encoder of
 * dispositions. Both start from the same list of leading fields, to which each form adds its own
 * tail. The fields are packed without padding, so an offset is the previous offset plus the
 * previous size, and a change to one entry moves those after it as well as the total size.
 */
#include "netforms/DispositionsCours.h"

namespace orv {

namespace {
using G = TypeChampDisposition;

// Fields 0 to 57, common to both forms; from 37 the older form has one more ident.
std::vector<TChampDisposition> DebutDispositionCours() {
    // Integers may sit at odd offsets: Place follows the single byte at 24 and so starts at 25.
    // The last ident here covers 49 to 52, which is why both tails begin at 53.
    return {{u"Ident", G::cdCardinal, 0},
            {u"ParenteCours", G::cdOctet, 4},
            {u"Etat", G::cdOctet, 5},
            {u"DomaineCours.0", G::cdCardinal, 6},
            {u"DomaineCours.1", G::cdCardinal, 10},
            {u"DomainePotentiel.0", G::cdCardinal, 14},
            {u"DomainePotentiel.1", G::cdCardinal, 18},
            {u"CoursMobile", G::cdBooleen, 22},
            {u"Compactabilite", G::cdOctet, 23},
            {u"Fractionnement", G::cdOctet, 24},
            {u"Place", G::cdEntier, 25},
            {u"Duree", G::cdEntier, 29},
            {u"NombreSemaines", G::cdEntier, 33},
            {u"IdentMatiere", G::cdCardinal, 37},
            {u"IdentPonderation", G::cdCardinal, 41},
            {u"IdentPonderationT2", G::cdCardinal, 45},
            {u"IdentTypologie", G::cdCardinal, 49}};
}
}  // namespace

const TDispositionForme& DispositionCoursAvant9() {
    // Built by the first call and kept until the program ends, so the returned reference can be
    // held.
    static const TDispositionForme f = [] {
        TDispositionForme d{u"TypeNetCoursAvant9_0_0", 98, DebutDispositionCours()};
        // The tail ends with a one-byte flag at 97, which gives the 98 bytes declared above.
        d.Champs.insert(d.Champs.end(), {{u"IdentRegroupement", G::cdCardinal, 53},
                                         {u"RaisonEchec", G::cdOctet, 57},
                                         {u"Couleur", G::cdEntier, 58},
                                         {u"Protection", G::cdOctet, 62},
                                         {u"IdentProprietaire", G::cdCardinal, 63},
                                         {u"IdentMemo", G::cdCardinal, 67},
                                         {u"EffectifCours", G::cdCardinal, 71},
                                         {u"IdentDernierModifiant", G::cdCardinal, 75},
                                         {u"DateModif.0", G::cdCardinal, 79},
                                         {u"DateModif.1", G::cdCardinal, 83},
                                         {u"DerniereModif", G::cdCardinal, 87},
                                         {u"IdentSite", G::cdCardinal, 91},
                                         {u"StatusExportationSemravel", G::cdOctet, 95},
                                         {u"RespecterPauses", G::cdBooleen, 96},
                                         {u"AppelOblig", G::cdBooleen, 97}});
        return d;
    }();
    return f;
}

const TDispositionForme& DispositionCoursAvant8() {
    static const TDispositionForme f = [] {
        TDispositionForme d{u"TypeNetCoursAvant8_0_0", 166, DebutDispositionCours()};
        // IdentFamille takes 53 to 56 and pushes IdentRegroupement to 57; the Familles byte then
        // shifts Protection by one more, to 67 instead of 62. The two logins are filler of 36
        // bytes (68 + 36 = 104, 112 + 36 = 148): decoding gives no entry for them and encoding
        // leaves zeros. The last flag, at 165, closes the 166 bytes.
        d.Champs.insert(d.Champs.end(), {{u"IdentFamille", G::cdCardinal, 53},
                                         {u"IdentRegroupement", G::cdCardinal, 57},
                                         {u"RaisonEchec", G::cdOctet, 61},
                                         {u"Couleur", G::cdEntier, 62},
                                         {u"Familles", G::cdOctet, 66},
                                         {u"Protection", G::cdOctet, 67},
                                         {u"LoginProprietaire", G::cdRemplissage, 68, 36},
                                         {u"IdentMemo", G::cdCardinal, 104},
                                         {u"EffectifCours", G::cdCardinal, 108},
                                         {u"LoginDernierModifiant", G::cdRemplissage, 112, 36},
                                         {u"DateModif.0", G::cdCardinal, 148},
                                         {u"DateModif.1", G::cdCardinal, 152},
                                         {u"DerniereModif", G::cdCardinal, 156},
                                         {u"IdentSite", G::cdCardinal, 160},
                                         {u"StatusExportationSemravel", G::cdOctet, 164},
                                         {u"RespecterPauses", G::cdBooleen, 165}});
        return d;
    }();
    return f;
}

}  // namespace orv
