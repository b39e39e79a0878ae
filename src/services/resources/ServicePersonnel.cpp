/*
 * Maintains the staff records and the links between ushers and rooms, and lets the server make the
 * same calls through free functions. Field changes go through Modifier, save for the login: it
 * checks the caller and the record, lets a lambda alter a copy, then writes the copy back. The
 * array methods repeat a single change per number, with a collector for the failures. The kind of
 * staff member matters in two places: an usher holds a password of their own and has rooms and
 * messages to detach before deletion, while the others get their password from the users base. The
 * functions ending in ParService wrap one call in a nested transaction and answer true or false.
 */
#include "services/resources/ServicePersonnel.h"

#include <new>
#include <utility>

#include "foundation/runtime/ListeObjet.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesRessources.h"
#include "model/planning/PublicationSurInternet.h"
#include "model/planning/RelationsRessource.h"
#include "model/planning/Ressource.h"
#include "model/queries/RequetesRessources.h"
#include "model/reference/ListesPersonnes.h"
#include "model/reference/Personnel.h"
#include "model/schema/BaseXiOV.h"
#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "services/documents/ServiceLettres.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/MotDePasseGenere.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/ResultatOperationTableau.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

// No right of the usage profile covers the staff: a caller whose profile only consults
// is refused every change, which the service would otherwise let any client make.

namespace {

// Raised as a plain Exception with this text, where the neighbouring refusals go through
// LeverRefus.
ORV_RESOURCESTRING(ServicePersonnel_RS_IdentifiantCASDejaRenseigne,
                   u"Modification de l'identifiant CAS interdite car une valeur est déjà renseignée");

// Bridges two forms of the same list: the relation table and the server's functions use vectors,
// the service's methods take arrays.
TCardinalDynArray NumerosEnTableau(const std::vector<uint32_t>& ANumeros) {
    return CreerTableauCardinal(std::span<const uint32_t>(ANumeros));
}

}  // namespace

// These three tables are required from the start. The user copies and the Internet publication are
// looked up at the time of use instead, and the code there copes with their absence.
TServicePersonnel::TServicePersonnel(TListeProxiesServicesInvocables* AListe, TNetBase* ANetBase,
                                     TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV),
      FPersonnels(ABaseOV->ObjetRequis<TXiPersonnel>()),
      FRelations(ABaseOV->ObjetRequis<TXiRelationLogisticienSalle>()),
      FRessources(ABaseOV->ObjetRequis<TXiRessource>()) {}

void TServicePersonnel::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServicePersonnel>();
    EnregistrerProxy(IServicePersonnel::IID, proxy, 4);
}

// ---------------------------------------------------------------------------
// Frames

template <class C>
void TServicePersonnel::Modifier(uint32_t ANumeroPersonnel, C&& AChanger) {
    // The order counts: the caller is checked first, then the record, and only then is the record
    // read.
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleModifiable(FPersonnels, ANumeroPersonnel);
    // The lambda works on a copy, so a refusal raised inside it leaves the stored record as it
    // was.
    TypePersonnel p = *FPersonnels->GetPointeurArticleExistant(ANumeroPersonnel);
    // A lambda that returns nothing has its record written whenever it ends without raising, even
    // through an early return. One that returns a value decides by it: false means no write.
    if constexpr (std::is_void_v<std::invoke_result_t<C&, TypePersonnel&>>) {
        AChanger(p);
        FPersonnels->ModifierArticle(ANumeroPersonnel, p);
    } else {
        if (AChanger(p)) FPersonnels->ModifierArticle(ANumeroPersonnel, p);
    }
}

template <class F>
Ref<IResultat> TServicePersonnel::ModifierTableau(const T& ATableau, O AOption, F&& AElement) {
    // No check of the caller is made here: it comes with each element, from the single method or
    // the Modifier that AElement calls.
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FPersonnels, ATableau, AOption, std::forward<F>(AElement));
}

// ---------------------------------------------------------------------------
// Creation and deletion

void TServicePersonnel::Creer(const QString& ANom, const QString& APrenoms,
                              TNumero<TXiPersonnel>& ANumeroCree) {
    ExigerAppelantNonConsultant(Appelant());
    TypePersonnel p;
    // The record gets its initial values before the fields below are set; the other way round,
    // they could be overwritten.
    FPersonnels->InitialiserArticle(&p);
    p.Nom = ANom;
    p.Prenoms = APrenoms;
    // Creation makes ushers only. This kind is what later leads Supprimer to detach rooms and
    // messages, and MotDePasseEspace to read the password from the record itself.
    p.Genre = TypeGenrePersonnel::GP_Appariteur;
    p.NoTableExterne = 0;
    p.EspacePNet = TypeEspacePointNet::EPN_Appariteur;
    // The login is derived from the name alone, without the first names, and written straight into
    // the record.
    FPersonnels->GenererIdentifiantConnexion(ANom, p.IdentifiantConnexion);
    // The length asked for is the one ModifierMotDePasse later takes as its minimum.
    p.MotDePasse = MotDePasseGenere(LongueurMotDePasseGenere(*BaseOV()));
    ANumeroCree = FPersonnels->AjouterArticle(p);
}

void TServicePersonnel::Supprimer(TNumero<TXiPersonnel> ANumeroPersonnel) {
    // One transaction covers the rooms, the messages and the record: if the record cannot be
    // deleted in the end, its links come back.
    DansTransaction([&] {
        ExigerAppelantNonConsultant(Appelant());
        VerifierArticleSupprimable(FPersonnels, ANumeroPersonnel);
        if (FPersonnels->EstDuGenre(ANumeroPersonnel, TypeGenrePersonnel::GP_Appariteur)) {
            // The links go while the usher still exists, because EnleverLesSallesAssociees checks
            // the staff record itself. Its own transaction is nested in this one.
            EnleverLesSallesAssociees(
                ANumeroPersonnel, NumerosEnTableau(FRelations->ListerSallesDeLogisticien(ANumeroPersonnel)));
            // The letters and SMS sent to or about the usher keep their names, lose the number.
            GererSuppressionMessages(*Liste(), Appel(), TypeGenreIndividuMessage::GIM_Personnel,
                                     ANumeroPersonnel);
        }
        // Last, once nothing handled above refers to the number any more.
        FPersonnels->SupprimerArticle(ANumeroPersonnel);
    });
}

Ref<IResultat> TServicePersonnel::SupprimerTableau(const TTableauNumeros<TXiPersonnel>& ATableauPersonnels,
                                                   O AOption) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatSuppressionTableauPartielle(false, collecteur);
    return ExecuterOperationTableau(collecteur, FPersonnels, ATableauPersonnels, AOption,
                                    [&](uint32_t n) { Supprimer(n); });
}

// ---------------------------------------------------------------------------
// Personal data

void TServicePersonnel::ModifierCivilite(TNumero<TXiPersonnel> ANumeroPersonnel,
                                         TNumero<TXiCivilite> ANumeroCivilite) {
    // No reference check: the table's own checks apply when the record is written.
    Modifier(ANumeroPersonnel, [&](TypePersonnel& p) { p.NumeroCivilite = ANumeroCivilite; });
}

void TServicePersonnel::ModifierNom(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& ANom) {
    // Only the name changes: the login that Creer derived from the earlier name is not generated
    // again here.
    Modifier(ANumeroPersonnel, [&](TypePersonnel& p) { p.Nom = ANom; });
}

void TServicePersonnel::ModifierPrenoms(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& APrenoms) {
    Modifier(ANumeroPersonnel, [&](TypePersonnel& p) { p.Prenoms = APrenoms; });
}

void TServicePersonnel::ModifierEmail(TNumero<TXiPersonnel> ANumeroPersonnel, const QString& AEmail) {
    Modifier(ANumeroPersonnel, [&](TypePersonnel& p) { p.Email = AEmail; });
}

void TServicePersonnel::ModifierTelephoneFixe(TNumero<TXiPersonnel> ANumeroPersonnel,
                                              const QString& ATelephoneFixe) {
    Modifier(ANumeroPersonnel, [&](TypePersonnel& p) { p.TelephoneFixe = ATelephoneFixe; });
}

void TServicePersonnel::ModifierTelephonePortableIndicatif(TNumero<TXiPersonnel> ANumeroPersonnel,
                                                           const QString& ATelephonePortableIndicatif) {
    // The dialling code and the number are two parts of one field, changed by separate calls. As
    // the whole record is copied, the part not given keeps its value.
    Modifier(ANumeroPersonnel,
             [&](TypePersonnel& p) { p.TelephonePortable.Indicatif = ATelephonePortableIndicatif; });
}

void TServicePersonnel::ModifierTelephonePortableNumero(TNumero<TXiPersonnel> ANumeroPersonnel,
                                                        const QString& ATelephonePortableNumero) {
    Modifier(ANumeroPersonnel,
             [&](TypePersonnel& p) { p.TelephonePortable.Numero = ATelephonePortableNumero; });
}

// ---------------------------------------------------------------------------
// Web space

void TServicePersonnel::ModifierIdentifiantConnexion(TNumero<TXiPersonnel> ANumeroPersonnel,
                                                     const QString& AIdentifiant) {
    // Written out instead of going through Modifier, whose lambda comes after the record check
    // and, returning nothing, always leads to a write; here an unchanged login returns without
    // one.
    ExigerAppelantNonConsultant(Appelant());
    TypePersonnel p = *FPersonnels->GetPointeurArticleExistant(ANumeroPersonnel);
    // Takes out every space, inner ones included: "jean dupont" becomes "jeandupont". Other
    // blanks, such as tabs, stay.
    const QString login = QString(AIdentifiant).remove(u' ');
    // An empty login is not searched for and counts as held by nobody, so several staff members
    // may be without one.
    const uint32_t titulaire = login.isEmpty() ? 0 : FPersonnels->ChercherParIdentifiantConnexion(login);
    // Must come before the refusal below: otherwise sending a staff member's own login again would
    // be refused as already taken.
    if (titulaire == ANumeroPersonnel) return;
    if (titulaire != 0) LeverRefus<TResultatBaseModificationElementImpossible>();
    p.IdentifiantConnexion = login;
    FPersonnels->ModifierArticle(ANumeroPersonnel, p);
}

void TServicePersonnel::ModifierMotDePasse(TNumero<TXiPersonnel> ANumeroPersonnel,
                                           const QString& AMotDePasse) {
    Modifier(ANumeroPersonnel, [&](TypePersonnel& p) {
        // A password of exactly the required length passes: if that length is 8, then 7 characters
        // are refused and 8 accepted. The refusal comes before the assignment, and the record is
        // not written.
        if (AMotDePasse.size() < LongueurMotDePasseGenere(*BaseOV()))
            LeverRefus<TResultatBaseModificationElementImpossible>();
        p.MotDePasse = AMotDePasse;
    });
}

Ref<IResultat> TServicePersonnel::ModifierMotDePasseDuTableau(
    const TTableauNumeros<TXiPersonnel>& ATableauPersonnels, const QString& AMotDePasse, O AOption) {
    return ModifierTableau(ATableauPersonnels, AOption,
                           [&](uint32_t n) { ModifierMotDePasse(n, AMotDePasse); });
}

// Gives the password by reference and returns whether the staff member may have a web space. An
// usher's is in the record and the answer is always true. For the others the path runs from
// NoTableExterne to the base's copy of the user, then by NoOriginal to the user in the users base.
// A break anywhere on that path gives an empty password and false.
bool TServicePersonnel::MotDePasseEspace(const TypePersonnel& APersonnel, QString& AMotDePasse) const {
    AMotDePasse.clear();
    if (APersonnel.Genre == TypeGenrePersonnel::GP_Appariteur) {
        AMotDePasse = APersonnel.MotDePasse;
        return true;
    }
    // Both the table of copies and the users base may be null, so each step below tests the one
    // before it.
    auto* copies = BaseOV()->Objet<TXiCopieUtilisateur>();
    TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    // The Nul mode asks for a null pointer when the record is absent, which the next step then
    // tests.
    const TypeCopieUtilisateur* copie =
        copies ? copies->GetPointeurArticle(APersonnel.NoTableExterne, TModeArticleAbsent::Nul) : nullptr;
    const TypeUtilisateur* utilisateur =
        copie && base ? base->Utilisateurs()->GetPointeurArticle(copie->NoOriginal, TModeArticleAbsent::Nul)
                      : nullptr;
    if (utilisateur) AMotDePasse = utilisateur->MotDePasse.GetValeur();
    // The 0 only fills the constructor when no user was found: the return tests utilisateur first,
    // so the profile is not consulted for it.
    const TypeAppelant appelant(utilisateur ? utilisateur->Ident : 0, AutoriseModif);
    // A user the users base no longer holds only consults.
    return utilisateur && AutorisationAppelant(appelant) != GA_Consult;
}

void TServicePersonnel::ModifierEspacePNet(TNumero<TXiPersonnel> ANumeroPersonnel,
                                           TypeEspacePointNet AEspacePNet) {
    Modifier(ANumeroPersonnel, [&](TypePersonnel& p) {
        QString motDePasse;
        // The password comes back even when the answer is false, so both conditions are worked out
        // before a single refusal covers them.
        const bool autorise = MotDePasseEspace(p, motDePasse);
        auto* publication = BaseOV()->Objet<TXiPublicationSurInternet>();
        // Without the publication table no minimum is known: the length falls to 0 and any
        // password is long enough.
        const qsizetype longueur = publication ? qsizetype(publication->GetLongueurMotDePasse()) : 0;
        const bool assezLong = motDePasse.size() >= longueur;
        motDePasse.fill(QChar(u'\0'));
        // A consulting user or a short password used to leave the space as it was without a
        // word: the client then believed it given. Refused instead.
        if (!autorise || !assezLong) LeverRefus<TResultatBaseModificationElementImpossible>();
        p.EspacePNet = AEspacePNet;
    });
}

Ref<IResultat> TServicePersonnel::ModifierEspacePNetDuTableau(
    const TTableauNumeros<TXiPersonnel>& ATableauPersonnels, TypeEspacePointNet AEspacePNet, O AOption) {
    return ModifierTableau(ATableauPersonnels, AOption,
                           [&](uint32_t n) { ModifierEspacePNet(n, AEspacePNet); });
}

Ref<IResultat> TServicePersonnel::GenererAutomatiquementMotDePasseTableau(
    const TTableauNumeros<TXiPersonnel>& ATableau, int32_t ANbCaracteres, O AOption) {
    return ModifierTableau(ATableau, AOption, [&](uint32_t n) {
        // The password is drawn inside the step for one number, so each staff member gets a draw
        // of their own. The length is the one the caller gives.
        Modifier(n, [&](TypePersonnel& p) { p.MotDePasse = MotDePasseGenere(ANbCaracteres); });
    });
}

void TServicePersonnel::ModifierIdentifiantCAS(TNumero<TXiPersonnel> ANumeroPersonnel,
                                               const QString& AIdentifiantCAS) {
    Modifier(ANumeroPersonnel, [&](TypePersonnel& p) {
        // A stored identifier is never replaced directly by another. With "a" stored, "b" raises,
        // "a" passes and an empty value clears it; to go from "a" to "b", a client must clear
        // first, then set.
        if (!p.IdentifiantCAS.isEmpty() && !AIdentifiantCAS.isEmpty() && p.IdentifiantCAS != AIdentifiantCAS)
            throw Exception(LoadResString(ServicePersonnel_RS_IdentifiantCASDejaRenseigne));
        if (AIdentifiantCAS.isEmpty()) {
            p.IdentifiantCAS.clear();
            // Leaves the lambda only: Modifier still writes the record, now without its
            // identifier. The search below is skipped, as an empty identifier belongs to nobody.
            return;
        }
        // 0 means nobody holds it. Finding the staff member themselves is accepted, which lets the
        // same value be sent twice.
        const uint32_t titulaire = FPersonnels->ChercherParIdentifiantCAS(AIdentifiantCAS);
        // An identifier another staff member holds used to be dropped without a word:
        // refused instead, so that the client knows it was not stored.
        if (titulaire != 0 && titulaire != ANumeroPersonnel)
            LeverRefus<TResultatBaseModificationElementImpossible>();
        p.IdentifiantCAS = AIdentifiantCAS;
    });
}

Ref<IResultat> TServicePersonnel::EffacerIdentifiantCASTableau(const TTableauNumeros<TXiPersonnel>& ATableau,
                                                               O AOption) {
    // The empty string takes the clearing branch of ModifierIdentifiantCAS, which passes whether
    // or not an identifier was stored.
    return ModifierTableau(ATableau, AOption, [&](uint32_t n) { ModifierIdentifiantCAS(n, QString()); });
}

// ---------------------------------------------------------------------------
// An usher's rooms

void TServicePersonnel::AssocierLesSalles(TNumero<TXiPersonnel> ANumeroPersonnel,
                                          const TTableauNumeros<TXiRessource>& ATableauSalle) {
    // Each call in a transaction of its own: a room that fails would otherwise leave the
    // links made before it.
    DansTransaction([&] {
        ExigerAppelantNonConsultant(Appelant());
        VerifierArticleModifiable(FPersonnels, ANumeroPersonnel);
        for (const uint32_t r : ATableauSalle) {
            // The number is checked before the record is read. A bad number raises, and the
            // transaction takes back the links already made in this call.
            FRessources->VerifierArticle(r, false);
            // Groups of rooms and rooms already linked are passed over without an error. A room
            // given twice is linked once: with 5, 5 the second pass finds the link made by the
            // first.
            if (TRequetesSalles::EstGroupeDeSalles(*FRessources->GetPointeurArticleExistant(r)) ||
                FRelations->ChercherRelation(ANumeroPersonnel, r) != 0)
                continue;
            // A new record for each room, so nothing carries over from the one before.
            TypeRelationLogisticienSalle lien;
            FRelations->InitialiserArticle(&lien);
            lien.NumeroLogisticien = ANumeroPersonnel;
            lien.NumeroSalle = r;
            FRelations->AjouterArticle(lien);
        }
    });
}

void TServicePersonnel::EnleverLesSallesAssociees(TNumero<TXiPersonnel> ANumeroPersonnel,
                                                  const TTableauNumeros<TXiRessource>& ATableauSalle) {
    // The caller and the staff record are checked before the transaction opens, so a refusal here
    // has nothing to undo.
    ExigerAppelantNonConsultant(Appelant());
    VerifierArticleSupprimable(FPersonnels, ANumeroPersonnel);
    DansTransaction([&] {
        for (const uint32_t r : ATableauSalle) {
            const uint32_t lien = FRelations->ChercherRelation(ANumeroPersonnel, r);
            // A room without a link to this usher is ignored, so removing the same room twice does
            // no more than removing it once.
            if (lien == 0) continue;
            // The link is a record with a check of its own. If it may not be deleted, the
            // transaction restores the links removed before it.
            VerifierArticleSupprimable(FRelations, lien);
            FRelations->SupprimerArticle(lien);
        }
    });
}

namespace {

// The array twins of the room links: failures go to a collector, raised under
// OOT_AnnulerSiErreur; no success is recorded and no result given.
template <class F>
void PourChaqueLogisticien(TXiPersonnel* APersonnels, const TCardinalDynArray& ALogisticiens,
                           TypeOptionOperationTableau AOption, F&& AElement) {
    Ref<IEditionResultatOperationTableau> collecteur;
    CreerResultatModificationTableauPartielle(false, collecteur);
    // Tells the collector which table the numbers of the failures belong to.
    collecteur->SetTable(APersonnels);
    // Each usher is handled apart: the transaction inside AElement is already undone when its
    // exception arrives here, and ushers done earlier are not touched by it.
    for (const uint32_t n : ALogisticiens) {
        try {
            AElement(n);
        } catch (const Exception& e) {
            // An exception recognised as the collector's own refusal goes straight on, instead of
            // being recorded again as the failure of usher n.
            if (EstRefusDuCollecteur(e, collecteur.get())) throw;
            collecteur->AjouterExceptionArticle(e, n, AOption);
        }
    }
}

}  // namespace

void TServicePersonnel::AssocierLesSallesPourTableau(
    const TTableauNumeros<TXiPersonnel>& ATableauLogisticiens,
    const TTableauNumeros<TXiRessource>& ATableauSalle, O AOption) {
    // The same rooms are given to each usher in turn. If one room fails for an usher, that usher
    // gets none of this call's links, by the transaction in AssocierLesSalles.
    PourChaqueLogisticien(FPersonnels, ATableauLogisticiens, AOption,
                          [&](uint32_t n) { AssocierLesSalles(n, ATableauSalle); });
}

void TServicePersonnel::EnleverLesSallesAssocieesPourTableau(
    const TTableauNumeros<TXiPersonnel>& ATableauLogisticiens,
    const TTableauNumeros<TXiRessource>& ATableauSalle, O AOption) {
    // A failure costs one usher only: the others still lose their links when the option lets the
    // loop continue.
    PourChaqueLogisticien(FPersonnels, ATableauLogisticiens, AOption,
                          [&](uint32_t n) { EnleverLesSallesAssociees(n, ATableauSalle); });
}

// ---------------------------------------------------------------------------
// Calls by the server

namespace {

// AAppel on the staff service of ABase, for the call AContexte, inside a nested transaction: rolled back when
// it raises. False then, or when the base has no such service.
template <class F>
bool AppelPersonnel(const TContexteAppel& AContexte, TBaseXiOV& ABase, F&& AAppel) {
    // Declared outside the try so that the handler can reach it. Null there means that the failure
    // came before the transaction was opened.
    Ref<ITransactionBase> transaction;
    try {
        const TServiceLocal<IServicePersonnel> service =
            ServiceLocal<IServicePersonnel>(ABase.ProxiesServices(), AContexte);
        // Tested before the transaction opens, so this way out leaves nothing to close.
        if (!service) return false;
        ABase.DebuterTransaction(false, transaction);
        AAppel(*service);
        // True is returned only after this commit. If the commit itself raises, the handler below
        // tries to roll back and the answer is false.
        transaction->Valider();
        return true;
    } catch (const std::bad_alloc&) {
        // Lack of memory is not an answer from the service: it goes on to the caller instead of
        // becoming false, here and during the rollback.
        throw;
    } catch (...) {
        // Whatever the service raised is a plain no; what it did goes.
        if (transaction) {
            // The rollback may raise in turn; that must not escape, since the caller expects a
            // plain false.
            try {
                transaction->Annuler();
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                // Already closed on the way: nothing of it is left to undo.
            }
        }
        return false;
    }
}

}  // namespace

bool CreerPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase, const QString& ANom,
                              const QString& APrenoms, uint32_t& ANumeroCree) {
    // Set to 0 at once and given the number only after the commit. The service fills the local
    // variable instead, so a creation that is rolled back never hands out the number of a record
    // that is gone.
    ANumeroCree = 0;
    TNumero<TXiPersonnel> cree;
    const bool ok =
        AppelPersonnel(AAppel, ABase, [&](IServicePersonnel& s) { s.Creer(ANom, APrenoms, cree); });
    if (ok) ANumeroCree = cree;
    return ok;
}

bool ModifierCivilitePersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t APersonnel,
                                         uint32_t ACivilite) {
    return AppelPersonnel(AAppel, ABase,
                          [&](IServicePersonnel& s) { s.ModifierCivilite(APersonnel, ACivilite); });
}

bool ModifierEmailPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t APersonnel,
                                      const QString& AEmail) {
    // The false given here carries no reason: a consulting caller, a record that cannot be
    // modified and a missing service all look the same.
    return AppelPersonnel(AAppel, ABase, [&](IServicePersonnel& s) { s.ModifierEmail(APersonnel, AEmail); });
}

bool ModifierTelephoneFixePersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                              uint32_t APersonnel, const QString& ATelephone) {
    return AppelPersonnel(AAppel, ABase,
                          [&](IServicePersonnel& s) { s.ModifierTelephoneFixe(APersonnel, ATelephone); });
}

bool ModifierTelephonePortableIndicatifPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                                           uint32_t APersonnel, const QString& AIndicatif) {
    return AppelPersonnel(AAppel, ABase, [&](IServicePersonnel& s) {
        s.ModifierTelephonePortableIndicatif(APersonnel, AIndicatif);
    });
}

bool ModifierTelephonePortableNumeroPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                                        uint32_t APersonnel, const QString& ANumero) {
    return AppelPersonnel(
        AAppel, ABase, [&](IServicePersonnel& s) { s.ModifierTelephonePortableNumero(APersonnel, ANumero); });
}

bool ModifierMotDePassePersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                           uint32_t APersonnel, const QString& AMotDePasse) {
    // A password below the minimum length comes back as false, like any other refusal of
    // ModifierMotDePasse.
    return AppelPersonnel(AAppel, ABase,
                          [&](IServicePersonnel& s) { s.ModifierMotDePasse(APersonnel, AMotDePasse); });
}

bool AssocierLesSallesPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase, uint32_t APersonnel,
                                          const std::vector<uint32_t>& ASalles) {
    // All or nothing for the list: one bad room gives false and no new link.
    return AppelPersonnel(AAppel, ABase, [&](IServicePersonnel& s) {
        s.AssocierLesSalles(APersonnel, NumerosEnTableau(ASalles));
    });
}

bool EnleverLesSallesAssocieesPourTableauParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                                    const std::vector<uint32_t>& APersonnels,
                                                    const std::vector<uint32_t>& ASalles) {
    // With no staff there is nothing to remove: true at once, without looking for the service, so
    // even a base that lacks it gives true.
    if (APersonnels.empty()) return true;
    return AppelPersonnel(AAppel, ABase, [&](IServicePersonnel& s) {
        // With this option a failure for one usher is kept by a collector that is not handed back.
        // True therefore means that the call ran to its end, not that every link was removed.
        s.EnleverLesSallesAssocieesPourTableau(NumerosEnTableau(APersonnels), NumerosEnTableau(ASalles),
                                               TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
}

bool ModifierIdentifiantCASPersonnelParService(const TContexteAppel& AAppel, TBaseXiOV& ABase,
                                               uint32_t APersonnel, const QString& AIdentifiantCAS) {
    // False also when another identifier is already stored or when someone else holds this one; an
    // empty value clears it.
    return AppelPersonnel(
        AAppel, ABase, [&](IServicePersonnel& s) { s.ModifierIdentifiantCAS(APersonnel, AIdentifiantCAS); });
}

}  // namespace orv
