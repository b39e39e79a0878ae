/*
 * Converts courses between their memory record and the net record, turning idents into table
 * numbers on reading and numbers into idents on writing. LireCours does the reading for the
 * current record and for its byte image; older forms are first rewritten as the current one and
 * then follow the same path. When the base options ask for a grid conversion, a course read also
 * has its duration adapted, its place kept in a shared block and its own place emptied.
 * AvantOperationArticle stamps author and date on a record about to be stored. The SQL description
 * of the fields and the registration of the forms complete the set.
 */
#include "netforms/NetCours.h"

#include <algorithm>

#include "foundation/runtime/DateHeure.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Matiere.h"
#include "model/planning/MemoCours.h"
#include "model/planning/ReferencesCours.h"
#include "model/reference/Site.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/CopieUtilisateur.h"
#include "netforms/DescriptionSQLNet.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/FormesNetTables.h"
#include "netforms/LectureDirecteNet.h"
#include "netforms/NetBaseOV.h"
#include "netforms/NetParametresOV.h"
#include "netforms/NetTablesPersonnes.h"
#include "placement/model/SupCours.h"

namespace orv {

// Older records number the states differently, so the raw byte is mapped by hand instead of being
// cast to the current enumeration. A byte of 2 gives Pose; 4 or above, even a value no state ever
// had, gives NonPlacable instead of an invalid enumeration value.
TypeEtatCours EtatCoursAvant10_0_0(uint8_t AEtat) {
    switch (AEtat) {
        case 0:
            return EnEchec;
        case 1:
            return Impose;
        case 2:
            return Pose;
        case 3:
            return APoser;
        default:
            return NonPlacable;
    }
}

// The pointer returned leads into the container itself. Adding another ident can resize the dense
// vector or rehash the table, so it must be used before the next addition and not kept.
const TypeInfosPositionCours* TDonneePourConversionGrilleHoraire::Trouver(uint32_t AIdent) const {
    // Small idents index a vector directly, and the presence flag tells a slot that was filled
    // from one that merely exists because the vector grew. An ident beyond the current size is
    // simply absent, and the size test has to come before the flag is read.
    if (AIdent < cIdentsDenses)
        return AIdent < FDenses.size() && FPresents[AIdent] ? &FDenses[AIdent] : nullptr;
    const auto i = FAutres.constFind(AIdent);
    return i == FAutres.constEnd() ? nullptr : &*i;
}

// Copies the entry out, so the caller holds nothing that a later addition could move. When the
// ident is unknown the result is false and AInfos keeps what it held before the call.
bool TDonneePourConversionGrilleHoraire::GetInfosDeReplacement(uint32_t AIdent,
                                                               TypeInfosPositionCours& AInfos) const {
    const TypeInfosPositionCours* infos = Trouver(AIdent);
    if (!infos) return false;
    AInfos = *infos;
    return true;
}

void TDonneePourConversionGrilleHoraire::AjouterInfos(uint32_t AIdent, const TypeInfosPositionCours& AInfos) {
    // Large idents go to the hash table, which keeps one very high ident from forcing a vector of
    // that length.
    if (AIdent >= cIdentsDenses) {
        // The count must be updated before the insertion, while the table can still tell a new
        // ident from one being replaced. Recording the same ident twice counts it once and keeps
        // the later values.
        if (!FAutres.contains(AIdent)) ++FNombre;
        FAutres.insert(AIdent, AInfos);
        return;
    }
    // Grows to at least double the size, so that idents arriving in rising order do not cause a
    // resize each time. With 100 slots, ident 120 asks for max(121, 200) = 200 slots; ident 450
    // asks for max(451, 200) = 451. The cap at cIdentsDenses still leaves room for AIdent, which
    // is below it here.
    if (AIdent >= FDenses.size()) {
        const size_t taille =
            std::min<size_t>(std::max<size_t>(size_t(AIdent) + 1, 2 * FDenses.size()), cIdentsDenses);
        FDenses.resize(taille);
        // Both vectors must keep the same length, since Trouver checks only the size of FDenses
        // before reading FPresents. The slots added start as not present.
        FPresents.resize(taille);
    }
    // The slot exists from here on, so the entry can be stored by the ordinary setter.
    SetInfosDeReplacement(AIdent, AInfos);
}

void ConvertirPlaceCours(TypeCours& ACours, const TGrilleHoraire& AAncien, const TGrilleHoraire& ANouveau,
                         TDonneePourConversionGrilleHoraire& AEnregistrement) {
    // This overload builds the conversion for a single course. For a series of courses between the
    // same two grids, build one TConversionGrille and call the other overload, as
    // ConvertirGrilleHoraire does.
    ConvertirPlaceCours(ACours, TConversionGrille(AAncien, ANouveau, false), AEnregistrement);
}

namespace {

// ConvertirPlaceCours through the conversion, inlined where a course is read: the fields
// it moves are then those just read, in registers, and no call is made per course.
[[gnu::always_inline]] inline void DeplacerCoursVersGrille(
    TypeCours& ACours, const TConversionGrille& AConversion,
    TDonneePourConversionGrilleHoraire& AEnregistrement) {
    const TGrilleHoraire& ancien = AConversion.Ancien();
    const TGrilleHoraire& nouveau = AConversion.Nouveau();
    // The state is kept as read, because Etat may become EnEchec below while the block must still
    // record what the course was before the conversion.
    const TypeEtatCours etatLu = ACours.Etat;
    // The duration is settled before the place, since ConvertirPlace tests whether the converted
    // duration fits at the new place. An old grid with no places per hour gives no ratio to
    // convert by, so the duration is then left as it is.
    if (ancien.PlacesParHeure > 0) ACours.Duree = AConversion.ConvertirDuree(ACours.Duree);
    // A course must last at least one place, and no more than one day of the new grid. With 10
    // places per day, a converted duration of 0 becomes 1 and one of 14 becomes 10.
    if (ACours.Duree == 0) ACours.Duree = 1;
    if (ACours.Duree > nouveau.PlacesParJour) ACours.Duree = nouveau.PlacesParJour;

    // A parent course is treated apart: it keeps its weeks when its place is lost, and its
    // undefined place is translated even though its state says it is placed.
    const bool pere = ACours.ParenteCours == TypeParenteCours::CoursPere;
    if (EtatCoursPlace(etatLu)) {
        // The undefined place is a marker that belongs to its grid, not a position, so it must not
        // go through the place conversion. It is compared with the old grid's marker, because the
        // course still holds old values here.
        if (ACours.Place != ancien.PlaceIndefinie) {
            int32_t nouvelle = 0;
            if (AConversion.ConvertirPlace(ACours.Place, ACours.Duree, nouvelle)) {
                ACours.Place = nouvelle;
            } else {
                // Its place no longer exists: a mobile course gives up its weeks too.
                if (ACours.CoursMobile && !pere) ACours.DomaineCours = TypeDomaine();
                ACours.Place = nouveau.PlaceIndefinie;
                ACours.Etat = EnEchec;
            }
        } else if (pere) {
            // The parent was placed without a position of its own, so only the marker changes from
            // one grid to the other and the state stays.
            ACours.Place = nouveau.PlaceIndefinie;
        }
    } else if (ACours.Place == ancien.PlaceIndefinie) {
        // A course that is not placed keeps its state; its undefined marker is just replaced by
        // that of the new grid.
        ACours.Place = nouveau.PlaceIndefinie;
    }
    // This must come after the place has been worked out and before it is cleared on the next
    // line. The block receives the new place and the weeks left, but the state as read. A course
    // that lost its place is thus recorded with the undefined place and its former state, while
    // the course itself is EnEchec.
    AEnregistrement.SetInfosDeReplacement(ACours.Ident, {ACours.Place, etatLu, ACours.DomaineCours});
    // Whatever happened above, the course leaves here without a place; its converted position
    // exists only in the block, under its ident.
    ACours.Place = nouveau.PlaceIndefinie;
}

}  // namespace

// The callable form of the inlined conversion, so that both ways in apply exactly the same rules.
void ConvertirPlaceCours(TypeCours& ACours, const TConversionGrille& AConversion,
                         TDonneePourConversionGrilleHoraire& AEnregistrement) {
    DeplacerCoursVersGrille(ACours, AConversion, AEnregistrement);
}

// ---------------------------------------------------------------------------

TNetCours_Base::TNetCours_Base(TObjetInterfacable* ANetBase, TBaseXi* ABase, TXiClientServeur_* ATable,
                               const QString& ATag, Ref<ISignalModificationNetXi> ASignal,
                               const QByteArray& AVersion)
    : TNetXiOVType(ANetBase, ABase, ATable, ATag, std::move(ASignal), AVersion),
      FCours(dynamic_cast<TXiCours*>(ATable)),
      FCopies(BaseOV()->Objet<TTableDe<&TypeCours::Proprietaire>>()),
      FMatieres(BaseOV()->Objet<TTableDe<&TypeCours::NumeroMatiere>>()),
      FPonderations(BaseOV()->Objet<TTableDe<&TypeCours::NumeroPonderation>>()),
      FTypologies(BaseOV()->Objet<TTableDe<&TypeCours::NumeroTypologie>>()),
      FRegroupements(BaseOV()->Objet<TTableDe<&TypeCours::NumeroRegroupement>>()),
      FMemos(BaseOV()->Objet<TTableDe<&TypeCours::NumeroMemo>>()),
      FRessources(BaseOV()->Objet<TTableDe<&TypeCours::NumeroRessourceEchec>>()),
      FSites(BaseOV()->Objet<TTableDe<&TypeCours::NumeroSite>>()),
      FIdentsCopies(FCopies),
      FIdentsMatieres(FMatieres),
      FIdentsPonderations(FPonderations),
      FIdentsTypologies(FTypologies),
      FIdentsRegroupements(FRegroupements),
      FIdentsMemos(FMemos),
      FIdentsRessources(FRessources),
      FIdentsSites(FSites) {}

// Creator and last modifier: a user copy or a resource by their genre; any other genre
// leaves the memory value as it was. Inlined where a course is read, twice per record.
[[gnu::always_inline]] inline uint32_t TNetCours_Base::Modifiant(TypeGenreModifiant AGenre, uint32_t AValeur,
                                                                 bool ADepuisIdent, Ref<IResultat>& AErreur,
                                                                 uint32_t AActuel, uint64_t ASerie) {
    // Nobody is read as nobody; written, a course must name its author: creator and last
    // modifier 0 are written as 0 with the conversion error (the server stamps its own
    // work with the supervisor's copy, so that a normal run never writes one).
    if (AValeur == 0 && ADepuisIdent) return 0;
    // The genre decides which table the value refers to. With dmRessource, a value of 12 is looked
    // up among the resources; with dmUtilisateur, the same 12 is looked up among the user copies.
    // Genre and value must therefore always be passed from the same pair of fields.
    TTableReferencee* table = nullptr;
    if (AGenre == TypeGenreModifiant::dmUtilisateur)
        table = &FIdentsCopies;
    else if (AGenre == TypeGenreModifiant::dmRessource)
        table = &FIdentsRessources;
    else
        return AActuel;
    // Reading goes through the referenced-table wrapper and the series number; writing goes
    // straight to the table behind it and needs no series, which is why the writing calls leave
    // that argument out.
    return ADepuisIdent ? NumeroDepuisIdent(*table, ASerie, AValeur, true, 0, true, AErreur, Table())
                        : IdentDepuisNumero(table->Table(), AValeur, true, 0, false, AErreur, Table());
}

// Slow path of the grid conversion: it makes sure that the block and the conversion exist and are
// current, then converts the course. LireCours relies on both being ready for the later records of
// the same series.
void TNetCours_Base::ConvertirGrilleHoraire(TypeCours& ACours) {
    if (!FEnregistrementGrille)
        FEnregistrementGrille = BaseOV()->ObjetRequis<TDonneePourConversionGrilleHoraire>();
    // Either grid may change between two records read alone. The block is looked up each
    // time, where a read beside others is checked against what it declared.
    const TGrilleHoraire& ancien = AncienneGrilleHoraire();
    // The new grid is built from the time parameters of the base at each call, so that a change
    // made to them between two records is seen.
    const TGrilleHoraire nouveau =
        TGrilleHoraire::DepuisParametres(*BaseOV()->ObjetRequis<TParametresTemps>());
    // The conversion is rebuilt only when one of its two grids differs from the one it was built
    // with; otherwise the one at hand serves again. The test for an empty value must come first,
    // as the other two dereference it.
    if (!FConversionGrille || FConversionGrille->Ancien() != ancien ||
        FConversionGrille->Nouveau() != nouveau)
        FConversionGrille.emplace(ancien, nouveau);
    ConvertirPlaceCours(ACours, *FConversionGrille, *FEnregistrementGrille);
}

// Inlined in its one caller for each kind of net record, which spares a call per course.
template <class TChamps>
[[gnu::always_inline]] inline void TNetCours_Base::LireCours(TChamps ANet, TypeCours& AArticle,
                                                             Ref<IResultat>& AErreur) {
    using N = TypeNetCours;
    TypeCours& c = AArticle;
    TXiClientServeur_* moi = Table();
    // The same series number serves all the lookups of the record and the grid decision at the
    // end. Zero stands for a record read outside any series.
    const uint64_t serie = TPorteeResolutionsIdents::SerieCourante();  // once per record
    c.Ident = ANet(&N::Ident);
    c.ParenteCours = ANet(&N::ParenteCours);
    c.Etat = ANet(&N::Etat);
    c.DomaineCours = ANet(&N::DomaineCours);
    c.DomainePotentiel = ANet(&N::DomainePotentiel);
    c.CoursMobile = ANet(&N::CoursMobile);
    c.Compactabilite = ANet(&N::Compactabilite);
    c.Fractionnement = ANet(&N::Fractionnement);
    c.Place = ANet(&N::Place);
    c.Duree = ANet(&N::Duree);
    c.NombreSemaines = ANet(&N::NombreSemaines);
    // The net record carries idents while the memory record holds table numbers, so each link is
    // resolved here. A lookup that goes wrong reports through AErreur and the reading of the other
    // fields goes on.
    c.NumeroMatiere =
        NumeroDepuisIdent(FIdentsMatieres, serie, ANet(&N::IdentMatiere), true, 0, true, AErreur, moi);
    // The weighting table may be missing from the base, so its default is asked for only when it
    // is there; without it the default is 0. Both weightings of the course share this value, and
    // the typology below is protected in the same way.
    const uint32_t ponderation = FPonderations ? FPonderations->PonderationParDefaut() : 0;
    c.NumeroPonderation = NumeroDepuisIdent(FIdentsPonderations, serie, ANet(&N::IdentPonderation), true,
                                            ponderation, true, AErreur, moi);
    c.NumeroPonderationT2 = NumeroDepuisIdent(FIdentsPonderations, serie, ANet(&N::IdentPonderationT2), true,
                                              ponderation, true, AErreur, moi);
    c.NumeroTypologie =
        NumeroDepuisIdent(FIdentsTypologies, serie, ANet(&N::IdentTypologie), false,
                          FTypologies ? FTypologies->TypologieParDefaut() : 0, true, AErreur, moi);
    c.NumeroRegroupement = NumeroDepuisIdent(FIdentsRegroupements, serie, ANet(&N::IdentRegroupement), false,
                                             0, true, AErreur, moi);
    ANet(&N::RaisonEchec);  // never carried
    c.Couleur = ANet(&N::Couleur);
    c.Protection = ANet(&N::Protection);
    c.Proprietaire =
        NumeroDepuisIdent(FIdentsCopies, serie, ANet(&N::IdentProprietaire), true, 0, true, AErreur, moi);
    const uint32_t memo = ANet(&N::IdentMemo);
    // An ident of 0 means that the course has no memo, and the lookup is skipped altogether.
    c.NumeroMemo = memo ? NumeroDepuisIdent(FIdentsMemos, serie, memo, false, 0, false, AErreur, moi) : 0;
    c.EffectifCours = ANet(&N::EffectifCours);
    c.GenreCreateur = ANet(&N::GenreCreateur);
    // The genre must already be in the course at this point, as it selects the table. The current
    // Createur is passed too, because it is what comes back when the genre is neither user nor
    // resource.
    c.Createur = Modifiant(c.GenreCreateur, ANet(&N::IdentCreateur), true, AErreur, c.Createur, serie);
    c.GenreDernierModifiant = ANet(&N::GenreDernierModifiant);
    c.DernierModifiant = Modifiant(c.GenreDernierModifiant, ANet(&N::IdentDernierModifiant), true, AErreur,
                                   c.DernierModifiant, serie);
    c.DateModif = ANet(&N::DateModif);
    c.DerniereModif = ANet(&N::DerniereModif);
    c.NumeroSite = NumeroDepuisIdent(FIdentsSites, serie, ANet(&N::IdentSite), false, 0, false, AErreur, moi);
    c.StatusExportationSemravel = ANet(&N::StatusExportationSemravel);
    c.RespecterPauses = ANet(&N::RespecterPauses);
    c.AppelOblig = ANet(&N::AppelOblig);
    // The net record carries neither of these two fields, so they are set here rather than left
    // with what the memory record held. A course that was read belongs to the base, which also
    // lets ConvertirArticleEnNet write it again.
    c.Persistance = TypePersistance::epBase;
    c.NumeroCoursCopie = 0;

    // Fast path for the second and later records of a series. The first record of series 7 finds
    // another value in FSerieGrille and goes through DeciderGrilleHoraire, which stores 7; the
    // following ones only test FAvecGrille. When that flag is set, the first record has already
    // filled FConversionGrille and FEnregistrementGrille, so dereferencing them is valid here.
    if (serie == FSerieGrille) [[likely]] {
        if (FAvecGrille) DeplacerCoursVersGrille(c, *FConversionGrille, *FEnregistrementGrille);
    } else {
        // This call also converts the current record when the option is on, so the course must not
        // be converted again afterwards: a second pass would treat new values as old ones.
        DeciderGrilleHoraire(c, serie);
    }
}

void TNetCours_Base::DeciderGrilleHoraire(TypeCours& ACours, uint64_t ASerie) {
    // Without net base information there are no options to consult, and no conversion takes place.
    FAvecGrille = InfosNetBase() && (InfosNetBase()->GetOptions() & cOptionNetBaseConversionGrille);
    if (FAvecGrille) ConvertirGrilleHoraire(ACours);
    // Neither the options nor either grid change while one table is read; a record read
    // alone decides again.
    FSerieGrille = ASerie ? ASerie : cSerieAucune;
}

void TNetCours_Base::ConvertirNetEnArticle(const TypeNetCours& ANet, TypeCours& AArticle,
                                           Ref<IResultat>& AErreur, bool) {
    LireCours(TChampsNet<TypeNetCours>(ANet), AArticle, AErreur);
}

// Declares the tables that reading a course consults, one for each kind of link resolved in
// LireCours. A link added there to another table must be added to this list as well.
bool TNetCours::DeclarerLecture(TDeclarationLecture& ALecture) {
    // With the grid conversion on, reading a course also uses the time parameters and fills the
    // shared replacement block, which the list below does not cover, so the declaration is
    // declined.
    if (InfosNetBase() && (InfosNetBase()->GetOptions() & cOptionNetBaseConversionGrille)) return false;
    using C = TypeCours;
    return Consulter<TTableDe<&C::Proprietaire>, TTableDe<&C::NumeroMatiere>, TTableDe<&C::NumeroPonderation>,
                     TTableDe<&C::NumeroTypologie>, TTableDe<&C::NumeroRegroupement>,
                     TTableDe<&C::NumeroMemo>, TTableDe<&C::NumeroRessourceEchec>, TTableDe<&C::NumeroSite>>(
        ALecture);
}

void TNetCours_Base::ConvertirArticleEnNet(const TypeCours& AArticle, TypeNetCours& ANet,
                                           Ref<IResultat>& AErreur, uint32_t, bool) {
    const TypeCours& c = AArticle;
    // A local course stays with the client that made it: the writer leaves the
    // not-written canary in its place.
    if (c.Persistance == TypePersistance::epLocale)
        throw EExceptionSerialisationArticle(LoadResString(NetCours_RS_CoursLocal));
    // Plain values are copied first and links are resolved after them. The local course has been
    // refused above, before ANet is touched, so that nothing of it reaches the net record.
    ANet.Ident = c.Ident;
    ANet.ParenteCours = c.ParenteCours;
    ANet.Etat = c.Etat;
    ANet.DomaineCours = c.DomaineCours;
    ANet.DomainePotentiel = c.DomainePotentiel;
    ANet.CoursMobile = c.CoursMobile;
    ANet.Compactabilite = c.Compactabilite;
    ANet.Fractionnement = c.Fractionnement;
    ANet.Place = c.Place;
    ANet.Duree = c.Duree;
    ANet.NombreSemaines = c.NombreSemaines;
    // The reason of a failure is not kept in the memory record, so a fixed value is written;
    // LireCours discards the field on the way back.
    ANet.RaisonEchec = TypeRaisonEchec::Indetermine;
    ANet.Couleur = c.Couleur;
    ANet.Protection = c.Protection;
    ANet.EffectifCours = c.EffectifCours;
    ANet.GenreCreateur = c.GenreCreateur;
    ANet.GenreDernierModifiant = c.GenreDernierModifiant;
    ANet.DateModif = c.DateModif;
    ANet.DerniereModif = c.DerniereModif;
    ANet.StatusExportationSemravel = c.StatusExportationSemravel;
    ANet.RespecterPauses = c.RespecterPauses;
    ANet.AppelOblig = c.AppelOblig;

    TXiClientServeur_* moi = Table();
    // The reverse of the lookups in LireCours: each table number becomes the ident that the
    // receiving side can resolve in its own tables. The default passed is 0 throughout, whereas
    // reading passes the default weighting and typology.
    ANet.IdentMatiere = IdentDepuisNumero(FMatieres, c.NumeroMatiere, true, 0, false, AErreur, moi);
    ANet.IdentPonderation =
        IdentDepuisNumero(FPonderations, c.NumeroPonderation, true, 0, false, AErreur, moi);
    ANet.IdentPonderationT2 =
        IdentDepuisNumero(FPonderations, c.NumeroPonderationT2, true, 0, false, AErreur, moi);
    ANet.IdentTypologie = IdentDepuisNumero(FTypologies, c.NumeroTypologie, false, 0, false, AErreur, moi);
    ANet.IdentRegroupement =
        IdentDepuisNumero(FRegroupements, c.NumeroRegroupement, false, 0, false, AErreur, moi);
    ANet.IdentProprietaire = IdentDepuisNumero(FCopies, c.Proprietaire, false, 0, false, AErreur, moi);
    ANet.IdentMemo =
        c.NumeroMemo ? IdentDepuisNumero(FMemos, c.NumeroMemo, false, 0, false, AErreur, moi) : 0;
    // The last argument is the value returned for a genre that is neither user nor resource, so
    // such an author is written as 0.
    ANet.IdentCreateur = Modifiant(c.GenreCreateur, c.Createur, false, AErreur, 0);
    ANet.IdentDernierModifiant = Modifiant(c.GenreDernierModifiant, c.DernierModifiant, false, AErreur, 0);
    ANet.IdentSite = IdentDepuisNumero(FSites, c.NumeroSite, false, 0, false, AErreur, moi);
}

// ---------------------------------------------------------------------------

[[gnu::always_inline]] inline void TNetCours::ConvertirLu(const void* ANet, void* AArticle,
                                                          Ref<IResultat>& AErreur, bool AMode) {
    // Two ways lead to LireCours. When the native record does not match the byte image, the base
    // class converts it as usual; otherwise the fields are taken directly from the bytes, without
    // building a TypeNetCours first. A field added to LireCours is therefore read by both.
    if (!NatifEnImageOctets()) return TNetCours_Base::NetVersArticle(ANet, AArticle, AErreur, AMode);
    LireCours(TChampsImageNet<TypeNetCours>(ANet), *static_cast<TypeCours*>(AArticle), AErreur);
}

void TNetCours::NetVersArticle(const void* ANet, void* AArticle, Ref<IResultat>& AErreur, bool AMode) {
    ConvertirLu(ANet, AArticle, AErreur, AMode);
}

bool TNetCours::LireEtConvertirEnPlace(void* ARecord, IFormatter* AFormatter, Ref<IResultat>& AErreur) {
    return LireEtConvertirEnPlaceDe<TNetCours>(ARecord, AFormatter, AErreur);
}

// Puts date, author and operation on a course just before it is added or changed. A deletion, a
// null record or blocked time stamping leaves the record as it is, but the base class is called in
// every case.
void TNetCours::AvantOperationArticle(int32_t AOperation, uint32_t ANumero, const void* ARecord) {
    if (AOperation != cOperationNetXiSuppression && ARecord && !HorodatageCoursBloque()) {
        auto* net = dynamic_cast<TNetBaseTrans*>(Proprietaire());
        // While the net base is busy the record keeps the author and date it came with, as
        // stamping would replace them with those of the local operation. If the owner is not a
        // TNetBaseTrans there is nothing to be busy, and the course is stamped. Cours() is null
        // when the table is not a TXiCours.
        if (!(net && net->EstOccupee()) && Cours()) {
            // The record about to be stored: stamping it here is what gets written.
            auto* c = static_cast<TypeCours*>(const_cast<void*>(ARecord));
            c->DateModif = Now();
            c->GenreDernierModifiant = Cours()->GenreAuteurOperation();
            c->DernierModifiant = Cours()->NumeroAuteurOperation();
            // A change outside any user's operation is the work of whoever is connected,
            // or of the server itself.
            auto* copies = BaseOV()->Objet<TXiCopieUtilisateur>();
            // Genre and number are replaced together, because the number has a meaning only in the
            // table that the genre designates. This second author is used only when the operation
            // gave 0 and the table of user copies exists.
            if (c->DernierModifiant == 0 && copies) {
                c->GenreDernierModifiant = TypeGenreModifiant::dmUtilisateur;
                c->DernierModifiant = copies->NumeroCopieUtilisateurConnecte();
            }
            c->DerniereModif = uint32_t(Cours()->OperationEnCours());
        }
    }
    TNetCours_Base::AvantOperationArticle(AOperation, ANumero, ARecord);
}

// The column names and their order match those of LigneSQLDeclaree, and the two lists must change
// together when a field is added. IDENTCREATEUR and IDENTDERNIERMODIFIANT have no foreign key:
// depending on the genre stored beside them they designate a user copy or a resource, which a
// single key could not express.
bool TNetCours::DeclarerStructureSQL(const TypeStructuresTables& AStructures, TStructureTable& ATable) {
    DeclarerTableSQLNet({u"ORV_COURS"_qs,
                         {{u"IDENT"_qs, TypeColonneSQLNet::Cardinal, 0, true},
                          {u"PARENTECOURS"_qs, TypeColonneSQLNet::Chaine, 50},
                          {u"ETAT"_qs, TypeColonneSQLNet::Chaine, 50},
                          {u"DOMAINECOURS"_qs, TypeColonneSQLNet::Domaine},
                          {u"DOMAINEPOTENTIEL"_qs, TypeColonneSQLNet::Domaine},
                          {u"COURSMOBILE"_qs, TypeColonneSQLNet::Booleen},
                          {u"COMPACTABILITE"_qs, TypeColonneSQLNet::Chaine, 255},
                          {u"FRACTIONNEMENT"_qs, TypeColonneSQLNet::Chaine, 50},
                          {u"PLACE"_qs, TypeColonneSQLNet::Integer},
                          {u"DUREE"_qs, TypeColonneSQLNet::Integer},
                          {u"NOMBRESEMAINES"_qs, TypeColonneSQLNet::Integer},
                          {u"IDENTMATIERE"_qs, TypeColonneSQLNet::Reference, 0, true},
                          {u"IDENTPONDERATION"_qs, TypeColonneSQLNet::Reference, 0, true},
                          {u"IDENTPONDERATIONT2"_qs, TypeColonneSQLNet::Reference, 0, true},
                          {u"IDENTTYPOLOGIE"_qs, TypeColonneSQLNet::Reference, 0, true},
                          {u"IDENTREGROUPEMENT"_qs, TypeColonneSQLNet::Reference},
                          {u"RAISONECHEC"_qs, TypeColonneSQLNet::Chaine, 50},
                          {u"COULEUR"_qs, TypeColonneSQLNet::Couleur},
                          {u"PROTECTION"_qs, TypeColonneSQLNet::Chaine, 50},
                          {u"IDENTPROPRIETAIRE"_qs, TypeColonneSQLNet::Reference},
                          {u"IDENTMEMO"_qs, TypeColonneSQLNet::Reference},
                          {u"EFFECTIFCOURS"_qs, TypeColonneSQLNet::Cardinal},
                          {u"GENRECREATEUR"_qs, TypeColonneSQLNet::Chaine, 50},
                          {u"IDENTDERNIERMODIFIANT"_qs, TypeColonneSQLNet::Reference},
                          {u"GENREDERNIERMODIFIANT"_qs, TypeColonneSQLNet::Chaine, 50},
                          {u"IDENTCREATEUR"_qs, TypeColonneSQLNet::Reference},
                          {u"DATEMODIF"_qs, TypeColonneSQLNet::Date},
                          {u"DERNIEREMODIF"_qs, TypeColonneSQLNet::Cardinal},
                          {u"IDENTSITE"_qs, TypeColonneSQLNet::Reference},
                          {u"STATUSEXPORTATIONSemravel"_qs, TypeColonneSQLNet::Chaine, 50},
                          {u"RESPECTERPAUSES"_qs, TypeColonneSQLNet::Booleen},
                          {u"APPELOBLIG"_qs, TypeColonneSQLNet::Booleen}},
                         {{u"FK_COURSMATIERE"_qs, u"IDENTMATIERE"_qs, u"TXiMatiere"_qs},
                          {u"FK_COURSPONDERATION"_qs, u"IDENTPONDERATION"_qs, u"TXiPonderation"_qs},
                          {u"FK_COURSPONDERATIONT2"_qs, u"IDENTPONDERATIONT2"_qs, u"TXiPonderation"_qs},
                          {u"FK_COURSTYPOLOGIE"_qs, u"IDENTTYPOLOGIE"_qs, u"TXiTypologieCours"_qs},
                          {u"FK_COURSREGROUPEMENT"_qs, u"IDENTREGROUPEMENT"_qs, u"TXiRegroupementCours"_qs},
                          {u"FK_COURSMEMO"_qs, u"IDENTMEMO"_qs, u"TXiMemoCours"_qs},
                          {u"FK_COURSSITE"_qs, u"IDENTSITE"_qs, u"TXiSite"_qs},
                          {u"FK_COURSPROPRIETAIRE"_qs, u"IDENTPROPRIETAIRE"_qs, u"TXiCopieUtilisateur"_qs}},
                         {},
                         u"PK_ORV_COURS"_qs},
                        AStructures, ATable);
    return true;
}

namespace {
// A column of the enumeration field AChamp, holding its text (empty when out of range).
template <auto AEnChaine, class E>
QString TexteSQLNetCours(E AValeur) {
    QString t;
    AEnChaine(AValeur, t);
    return t;
}
// The conversion function is a template argument, so each enumeration column gets a plain function
// pointer of its own and the description carries no state. E is deduced from the field, which
// makes a converter for another enumeration fail to compile.
template <auto AEnChaine, class E>
forme::TColonneDeclaree ColonneEnChaine(const char16_t* ANom, E TypeNetCours::*AChamp) {
    return ColonneTexte<TypeNetCours>(ANom, AChamp, 0, &TexteSQLNetCours<AEnChaine, E>);
}
}  // namespace

// The row's fields as a declared row, which the export writes straight from the record.
const TDescriptionSQLDeclaree* TNetCours::LigneSQLDeclaree() const {
    using N = TypeNetCours;
    // Built once, at the first call, and kept until the program ends, so callers may hold the
    // pointer returned. Each entry ties a column name to a member of the net record.
    static const TDescriptionSQLDeclaree d{
        u"ORV_COURS",
        {Colonne<N>(u"IDENT", &N::Ident),
         ColonneEnChaine<&ParenteCoursEnChaine>(u"PARENTECOURS", &N::ParenteCours),
         ColonneEnChaine<&EtatCoursEnChaine>(u"ETAT", &N::Etat),
         Colonne<N>(u"DOMAINECOURS", &N::DomaineCours),
         Colonne<N>(u"DOMAINEPOTENTIEL", &N::DomainePotentiel),
         Colonne<N>(u"COURSMOBILE", &N::CoursMobile),
         ColonneEnChaine<&EnsembleCompactabiliteEnChaine>(u"COMPACTABILITE", &N::Compactabilite),
         ColonneEnChaine<&GenreFractionnementEnChaine>(u"FRACTIONNEMENT", &N::Fractionnement),
         Colonne<N>(u"PLACE", &N::Place),
         Colonne<N>(u"DUREE", &N::Duree),
         Colonne<N>(u"NOMBRESEMAINES", &N::NombreSemaines),
         Colonne<N>(u"IDENTMATIERE", &N::IdentMatiere),
         Colonne<N>(u"IDENTPONDERATION", &N::IdentPonderation),
         Colonne<N>(u"IDENTPONDERATIONT2", &N::IdentPonderationT2),
         Colonne<N>(u"IDENTTYPOLOGIE", &N::IdentTypologie),
         Colonne<N>(u"IDENTREGROUPEMENT", &N::IdentRegroupement),
         ColonneEnChaine<&RaisonEchecEnChaine>(u"RAISONECHEC", &N::RaisonEchec),
         ColonneCouleur<N>(u"COULEUR", &N::Couleur),
         ColonneEnChaine<&ProtectionAccesEnChaine>(u"PROTECTION", &N::Protection),
         Colonne<N>(u"IDENTPROPRIETAIRE", &N::IdentProprietaire),
         Colonne<N>(u"IDENTMEMO", &N::IdentMemo),
         Colonne<N>(u"EFFECTIFCOURS", &N::EffectifCours),
         ColonneEnChaine<&GenreModifiantEnChaine>(u"GENRECREATEUR", &N::GenreCreateur),
         Colonne<N>(u"IDENTDERNIERMODIFIANT", &N::IdentDernierModifiant),
         ColonneEnChaine<&GenreModifiantEnChaine>(u"GENREDERNIERMODIFIANT", &N::GenreDernierModifiant),
         Colonne<N>(u"IDENTCREATEUR", &N::IdentCreateur),
         ColonneDate<N>(u"DATEMODIF", &N::DateModif),
         Colonne<N>(u"DERNIEREMODIF", &N::DerniereModif),
         Colonne<N>(u"IDENTSITE", &N::IdentSite),
         ColonneEnChaine<&StatusExportationSemravelEnChaine>(u"STATUSEXPORTATIONSemravel",
                                                             &N::StatusExportationSemravel),
         Colonne<N>(u"RESPECTERPAUSES", &N::RespecterPauses),
         Colonne<N>(u"APPELOBLIG", &N::AppelOblig)}};
    return &d;
}

void TNetCours::RemplirLigneSQL(TDictionnaireStructureChamp& AChamps, const void* ANet) {
    // Fills the row from the same description that the direct export uses, so the two ways cannot
    // name or convert a column differently.
    forme::RemplirLigneSQLDeclaree(*LigneSQLDeclaree(), AChamps, ANet);
}

// ---------------------------------------------------------------------------
// Older forms

namespace {

// The fields the older forms share with the current one, at their own places.
template <class TAncien>
void CopierChampsCommunsNetCours(const TAncien& A, TypeNetCours& N) {
    // Owner, creator, last modifier and AppelOblig are left out on purpose of this common part:
    // the forms differ on them, and each conversion below sets them itself.
    N.Ident = A.Ident;
    N.ParenteCours = A.ParenteCours;
    // The only field here whose values change meaning between forms; a direct copy would give a
    // wrong state.
    N.Etat = EtatCoursAvant10_0_0(uint8_t(A.Etat));
    N.DomaineCours = A.DomaineCours;
    N.DomainePotentiel = A.DomainePotentiel;
    N.CoursMobile = A.CoursMobile;
    N.Compactabilite = A.Compactabilite;
    N.Fractionnement = A.Fractionnement;
    N.Place = A.Place;
    N.Duree = A.Duree;
    N.NombreSemaines = int32_t(A.NombreSemaines);
    N.IdentMatiere = A.IdentMatiere;
    N.IdentPonderation = A.IdentPonderation;
    N.IdentPonderationT2 = A.IdentPonderationT2;
    N.IdentTypologie = A.IdentTypologie;
    N.IdentRegroupement = A.IdentRegroupement;
    N.Couleur = A.Couleur;
    N.Protection = A.Protection;
    N.IdentMemo = A.IdentMemo;
    N.EffectifCours = A.EffectifCours;
    N.DateModif = A.DateModif;
    N.DerniereModif = A.DerniereModif;
    N.IdentSite = A.IdentSite;
    N.StatusExportationSemravel = A.StatusExportationSemravel;
    N.RespecterPauses = A.RespecterPauses;
}

}  // namespace

// This form already has every author field, so they are copied as they are and only the state
// needs translating, which the common copy does.
template <>
void TNetCoursAncienType<TypeNetCoursAvant10_0_0>::ConvertirNetEnArticle(const TypeNetCoursAvant10_0_0& ANet,
                                                                         TypeCours& AArticle,
                                                                         Ref<IResultat>& AErreur,
                                                                         bool AMode) {
    TypeNetCours n;
    CopierChampsCommunsNetCours(ANet, n);
    n.IdentProprietaire = ANet.IdentProprietaire;
    n.GenreCreateur = ANet.GenreCreateur;
    n.IdentCreateur = ANet.IdentCreateur;
    n.GenreDernierModifiant = ANet.GenreDernierModifiant;
    n.IdentDernierModifiant = ANet.IdentDernierModifiant;
    n.AppelOblig = ANet.AppelOblig;
    TNetCours_Base::ConvertirNetEnArticle(n, AArticle, AErreur, AMode);
}

template <>
void TNetCoursAncienType<TypeNetCoursAvant9_0_0>::ConvertirNetEnArticle(const TypeNetCoursAvant9_0_0& ANet,
                                                                        TypeCours& AArticle,
                                                                        Ref<IResultat>& AErreur, bool AMode) {
    TypeNetCours n;
    CopierChampsCommunsNetCours(ANet, n);
    // No creator yet: the owner created the course; both are user copies.
    n.IdentProprietaire = ANet.IdentProprietaire;
    // The genre has to be set along with the ident, since Modifiant uses it to choose the table of
    // user copies. With owner 35, the course gets creator 35 of genre dmUtilisateur.
    n.GenreCreateur = TypeGenreModifiant::dmUtilisateur;
    n.IdentCreateur = ANet.IdentProprietaire;
    n.GenreDernierModifiant = TypeGenreModifiant::dmUtilisateur;
    n.IdentDernierModifiant = ANet.IdentDernierModifiant;
    n.AppelOblig = ANet.AppelOblig;
    TNetCours_Base::ConvertirNetEnArticle(n, AArticle, AErreur, AMode);
}

template <>
void TNetCoursAncienType<TypeNetCoursAvant8_0_0>::ConvertirNetEnArticle(const TypeNetCoursAvant8_0_0& ANet,
                                                                        TypeCours& AArticle,
                                                                        Ref<IResultat>& AErreur, bool AMode) {
    TypeNetCours n;
    CopierChampsCommunsNetCours(ANet, n);
    // This form has no idents for the people, only logins. The genres are set here, and the
    // numbers are filled in after the conversion.
    n.GenreCreateur = TypeGenreModifiant::dmUtilisateur;
    n.GenreDernierModifiant = TypeGenreModifiant::dmUtilisateur;
    n.AppelOblig = false;
    TNetCours_Base::ConvertirNetEnArticle(n, AArticle, AErreur, AMode);
    // Owner and last modifier were encrypted logins: the copies of those users, found or
    // added; the owner also created the course.
    const auto login = [](const std::array<uint8_t, 36>& AOctets) {
        // A view on the 36 bytes of the net record, not a copy: it covers the whole array,
        // whatever its content, and is valid only as long as ANet is.
        return QByteArrayView(reinterpret_cast<const char*>(AOctets.data()), qsizetype(AOctets.size()));
    };
    // This must follow the base conversion, which itself writes these three fields from the idents
    // of the intermediate record and would overwrite the numbers found here.
    AArticle.Proprietaire = NumeroCopieUtilisateurDepuisLogin(*BaseOV(), login(ANet.LoginProprietaire));
    AArticle.Createur = AArticle.Proprietaire;
    AArticle.DernierModifiant =
        NumeroCopieUtilisateurDepuisLogin(*BaseOV(), login(ANet.LoginDernierModifiant));
}

// These instantiations have to stay below the specialisations: the language does not allow a
// member to be specialised once its class template has been instantiated with it.
template class TNetCoursAncienType<TypeNetCoursAvant10_0_0>;
template class TNetCoursAncienType<TypeNetCoursAvant9_0_0>;
template class TNetCoursAncienType<TypeNetCoursAvant8_0_0>;

// ---------------------------------------------------------------------------

// The hourly costs: two plain fields.
template <>
struct TCorrespondance<TypeCoutHoraire, TypeNetCoutHoraire> {
    using A = TypeCoutHoraire;
    using N = TypeNetCoutHoraire;
    // Pairs each memory field with its net field for copying. A field added to the hourly costs
    // needs an entry here and a column in SQL().
    static constexpr auto Champs = Liste(Copie(&A::Ident, &N::Ident), Copie(&A::Valeur, &N::Valeur));
    static TDescriptionSQLDeclaree SQL() {
        return {u"ORV_CoutHoraire",
                {Colonne<N>(u"IDENT", &N::Ident, 0, true), Colonne<N>(u"VALEUR", &N::Valeur)},
                {},
                {{u"IX_ORV_COUTHORAIRE"_qs, true, {u"VALEUR"_qs}}},
                u"PK_ORV_COUTHORAIRE"_qs};
    }
};

namespace {
ORV_FORME_DECLAREE(TNetCoutHoraire, TypeCoutHoraire, TypeNetCoutHoraire);
}  // namespace

// Must run before a base looks for the form of either table, since it is what makes them known
// under their tags.
void DeclarerFormesNetCours() {
    DeclarerFormeNetTableOV(u"COURS"_qs, [](TNetBaseOV&, const TypeVersion& AVersion) {
        const QString tag = u"COURS"_qs;
        // The current form is given first, then the older ones with their version bounds in rising
        // order. A new older form needs its entry here and its own ConvertirNetEnArticle. All of
        // them share one tag, as they are forms of the same table.
        return ChoisirFormeNetTableOV(AVersion, InstanciateurNetXiOV<TNetCours>(tag),
                                      {{{8, 0, 0}, InstanciateurNetXiOV<TNetCoursAvant8_0_0>(tag)},
                                       {{9, 0, 0}, InstanciateurNetXiOV<TNetCoursAvant9_0_0>(tag)},
                                       {{10, 0, 0}, InstanciateurNetXiOV<TNetCoursAvant10_0_0>(tag)}});
    });
    // The declared form is checked before it is registered.
    VerifierFormeDeclaree<TNetCoutHoraire>();
    // The hourly costs have a single form, so the version asked for is ignored.
    DeclarerFormeNetTableOV(u"COUTHORAIRE"_qs, [](TNetBaseOV&, const TypeVersion&) {
        return InstanciateurNetXiOV<TNetCoutHoraire>(u"COUTHORAIRE"_qs, QByteArrayLiteral("10.0.0.0"));
    });
}

}  // namespace orv
