/*
 * Adapts a planning base to its life as a file: choosing a save name, accepting or refusing an
 * older version, converting after reading, and carrying external files to a new name. The
 * overrides of loading steps call TNetBaseOV first and then add their own work. The save-name
 * question goes through a callback shared by the bases of the process.
 * DeplacerFichiersUtilisateursAnciens stands apart: it works on the folder beside a base path and
 * needs no open base.
 */
#include "basefiles/NetBaseClientServeurOV.h"

#include "basefiles/FormatsAnciensOV.h"
#include "basefiles/ParametresNetBaseOV.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/InformationApplication.h"
#include "foundation/runtime/Progression.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/planning/FichierExterne.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetRessource.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

// The local static is created on first use, so the callback can be set or read whatever the
// initialisation order of other globals.
TNetBaseClientServeurOV::TDemandeNomEnregistrement& DemandeNomEnregistrement() {
    static TNetBaseClientServeurOV::TDemandeNomEnregistrement demande;
    return demande;
}

}  // namespace

void TNetBaseClientServeurOV::DefinirDemandeNomEnregistrement(TDemandeNomEnregistrement ADemande) {
    DemandeNomEnregistrement() = std::move(ADemande);
}

bool TNetBaseClientServeurOV::DemanderNomEnregistrement(const QString& ARepertoireInitial,
                                                        QString& ANomFichier, bool& ASupprimerResiduels) {
    ASupprimerResiduels = false;
    ANomFichier.clear();
    const TDemandeNomEnregistrement& demande = DemandeNomEnregistrement();
    // Without a callback nobody can be asked: the result is false and the name stays empty.
    if (!demande) return false;
    const QString nom = TPath::NomFichier(GetChemin());
    // Only the last extension is replaced: "site.nord.xyz" is proposed as "site.nord.orv". A base
    // without a path proposes nothing.
    const QString propose = nom.isEmpty() ? QString() : TPath::NomSansDerniereExtension(nom) + u".orv"_qs;
    return demande(ARepertoireInitial, propose, ANomFichier);
}

// True goes with a refusal: the last line returns it when VerifierVersionLisibleOV gives -1. The
// inherited check comes first and its true ends the matter; a non-zero code or another kind of
// format list adds no refusal here.
bool TNetBaseClientServeurOV::VerifierVersionLisible(IListeNetFormatterClass* AListeFormats, int32_t ACode,
                                                     Ref<IErreur>& AResultat, uint8_t AIdentifiantFormat,
                                                     const TypeVersion& AVersion, uint32_t AInfo) {
    if (TNetBaseOV::VerifierVersionLisible(AListeFormats, ACode, AResultat, AIdentifiantFormat, AVersion,
                                           AInfo))
        return true;
    auto* liste = dynamic_cast<TListeNetFormatterClassOV*>(AListeFormats);
    if (ACode != 0 || !liste) return false;
    TypeDemandeLectureVersion demande;
    demande.Classe = liste->ClasseTestee();
    demande.VersionFichier = AVersion;
    demande.VersionProgramme = GetVersionEcriture();
    if (Ref<IInformationApplication> info = InformationApplication())
        demande.NomProgramme = info->NomProduitGenre();
    demande.AdministrateurEnModification =
        TypeVersion(AVersion, 3) < TypeVersion(demande.VersionProgramme, 3) && AdministrateurEnModification();
    return VerifierVersionLisibleOV(demande, AResultat) < 0;
}

void TNetBaseClientServeurOV::ApresLectureVersion(IProgression* AProgression, Ref<IErreur>& AResultat) {
    TNetBaseOV::ApresLectureVersion(AProgression, AResultat);
    // The version the file was read with decides: 7.9.4 is converted, 8.0.0 with any fourth number
    // is not.
    if (!(TypeVersion(GetVersionOrigine(), 3) < TypeVersion{8, 0, 0})) return;
    const auto& lignes = Lignes();
    for (int i = 0; i < cNombreNetTables; ++i)
        if (QStringView(lignes[size_t(i)].Tag) == u"RESSOURCE") {
            if (TNetXi* ressources = NetTableOV(i)) ConvertirIdentPartitionEnRelationPartition(ressources);
            break;
        }
}

void TNetBaseClientServeurOV::InitialiserApresChargement() {
    TNetBaseOV::InitialiserApresChargement();
    CompleterParametresApresChargement(BaseXiOV(), (GetOptions() & cOptionNetBaseConversionGrille) != 0);
}

bool TNetBaseClientServeurOV::AdministrateurEnModification() {
    // Whoever reads the base names himself on it (the base-file manager, its user).
    return orv::AdministrateurEnModification(AppelantDe(BaseXiOV()));
}

bool TNetBaseClientServeurOV::TextesAbandonLecture(TypeCauseAbandonLecture ACause, const TypeVersion&,
                                                   QString& ATexte, QString& ATexteDetail) {
    ATexte.clear();
    ATexteDetail.clear();
    // Silence returns false with both texts empty; for other causes only the detail is filled.
    if (ACause == TypeCauseAbandonLecture::ResterSilencieux) return false;
    ATexteDetail = TexteCauseAbandon(ACause);
    return true;
}

void TNetBaseClientServeurOV::ApresEnregistrementSous(const QString& AAncienChemin,
                                                      IProgression* AProgression) {
    const QString source = CheminSansExtension(AAncienChemin);
    const QString cible = CheminSansExtension(GetChemin());
    // External files live in a folder named like the base without its extension. If only the
    // extension changed, source and target are the same folder, and going on could delete the very
    // files to be copied.
    if (source.isEmpty() || cible.isEmpty() || TPath::Canonique(source) == TPath::Canonique(cible)) return;
    // A folder of the new name that is not already this base's external files belongs to
    // someone else: it is never deleted.
    TXiFichierExterne* table = BaseXiOV() ? BaseXiOV()->Objet<TXiFichierExterne>() : nullptr;
    const QString principal = table ? table->RepertoireRacinePrincipal() : QString();
    if (!principal.isEmpty() && TPath::Canonique(principal) == TPath::Canonique(cible))
        TDirectory::Delete(cible, true);
    if (!TDirectory::Exists(source)) return;
    if (AProgression) {
        AProgression->ChangerTexte(LoadResString(NetBaseClientServeurOV_RS_CopieFichiersExternes));
        AProgression->SetValeur(0);
        AProgression->SetValeurMin(0);
        AProgression->SetValeurMax(uint32_t(TDirectory::AllFilesCount(source, u"*.*", true)));
        AProgression->Afficher();
    }
    TDirectory::CopyDirectory(source, cible, true, [AProgression] {
        if (AProgression) AProgression->Avancer();
    });
}

// Moves old user files, named after the base plus a login, to the names NomFichierUtilisateur
// gives, and returns how many were handled. A file that cannot be moved is skipped without
// stopping the others.
int32_t DeplacerFichiersUtilisateursAnciens(const QString& ACheminBase,
                                            const TypeChercheurLogin& AChercheur) {
    const QString sansExtension = CheminSansExtension(ACheminBase);
    const QString dossier = TPath::Dossier(sansExtension);
    // The dot belongs to the prefix: for base "Plan", "Plan.AB" matches and "Planning.AB" does
    // not.
    const QString prefixe = TPath::NomFichier(sansExtension) + u'.';
    std::vector<platform::EntreeDossier> entrees;
    platform::SystemeFichiers::Courant().Lister(TPath::VersDisque(dossier.isEmpty() ? u"."_qs : dossier),
                                                entrees);
    int32_t deplaces = 0;
    for (const platform::EntreeDossier& e : entrees) {
        if (e.Genre != platform::GenreEntreeDossier::Fichier || !e.Nom.startsWith(prefixe)) continue;
        // What follows the prefix must be two characters, or SPR in any case. "Plan.AB" and
        // "Plan.spr" pass; "Plan.orv" fails on length and "Plan.AB.bak" on its second dot.
        const QString login = e.Nom.mid(prefixe.size());
        if (login.contains(u'.') || (login.size() != 2 && login.compare(u"SPR", Qt::CaseInsensitive) != 0))
            continue;
        uint8_t genre = 0;
        uint32_t ident = 0;
        // Without a searcher, or for a login it does not find, the file stays where it is.
        if (!AChercheur || !AChercheur(login, genre, ident)) continue;
        const QString ancien = TPath::Make(dossier, e.Nom);
        const QString nouveau = NomFichierUtilisateur(ACheminBase, genre, ident);
        const QString parent = TPath::Dossier(nouveau);
        if (!TDirectory::Exists(parent) && !TDirectory::CreateDirectory(parent)) continue;
        // A file already under the new name wins; the old one is neither copied over it nor
        // deleted.
        if (TFile::Exists(nouveau)) continue;
        int erreur = 0;
        if (!platform::SystemeFichiers::Courant().Copier(TPath::VersDisque(ancien),
                                                         TPath::VersDisque(nouveau), erreur)) {
            // A partial copy left here would pass the existence test above on a later call and
            // keep the intact old file from being moved.
            platform::SystemeFichiers::Courant().Supprimer(TPath::VersDisque(nouveau), erreur);
            continue;
        }
        // The old file goes only once its copy has succeeded, so a failed copy loses nothing.
        TFile::Delete(ancien);
        ++deplaces;
    }
    return deplaces;
}

}  // namespace orv
