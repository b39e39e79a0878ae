#include "model/users/BaseXiUtilisateurs.h"

#include "foundation/application/JournauxEvenements.h"
#include "foundation/runtime/Extensions.h"
#include "model/interfaces/ServicesBaseUtilisateurs.h"
#include "model/users/DroitsUtilisateurs.h"

namespace orv {

namespace {

// Finds the supervisor and the guest (the first user of each kind), makes them when the
// base may create its initial articles, and protects them.
class TUtilisateursInitiaux : public TGestionnaireArticlesInitiaux {
public:
    TUtilisateursInitiaux(TXiUtilisateur* ATable, const TBaseXiUtilisateurs* ABase)
        : FTable(ATable), FBase(ABase) {}

    void CreerArticlesInitiaux(bool ASansCreation) override {
        // A built-in row found elsewhere than before leaves its old number unprotected.
        // The supervisor may do everything: it is never made with an empty password. The
        // guest is made all the same, and the refusal is journaled and raised last.
        const QString motDePasse = FBase->MotDePasseSuperviseurInitial();
        const bool refuse =
            !ASansCreation && motDePasse.isEmpty() && FTable->PremierDuGenre(GU_SuperUtilisateur) == 0;
        const uint32_t superviseur = Trouver(GU_SuperUtilisateur, NomSuperviseur, LoginSuperviseur,
                                             ASansCreation || refuse, motDePasse);
        if (FTable->NumeroSuperviseur() != superviseur)
            FTable->RetirerProtection(FTable->NumeroSuperviseur());
        FTable->SetNumeroSuperviseur(superviseur);
        const uint32_t invite = Trouver(GU_Invite, NomInvite, LoginInvite, ASansCreation, QString());
        if (FTable->NumeroInvite() != invite) FTable->RetirerProtection(FTable->NumeroInvite());
        FTable->SetNumeroInvite(invite);
        if (refuse) {
            const QString texte = LoadResString(BaseXiUtilisateurs_RS_SuperviseurSansMotDePasse);
            Ref<IJournauxEvenements> journaux;
            if (JournauxEvenementsDisponibles(journaux))
                journaux->AjouterEvenement(LoadResString(IdBase), LoadResString(PrioriteErreur), texte,
                                           QString(), 1);
            throw Exception(texte);
        }
    }

private:
    uint32_t Trouver(TypeGenreUtilisateur AGenre, const char16_t* ANom, const char16_t* ALogin,
                     bool ASansCreation, const QString& AMotDePasse) {
        uint32_t n = FTable->PremierDuGenre(AGenre);
        if (n == 0 && !ASansCreation)
            n = Creer(AGenre, QString::fromUtf16(ANom), QString::fromUtf16(ALogin), AMotDePasse);
        if (n != 0) FTable->ProtegerArticle(n);
        return n;
    }

    // Through the users service when the base has one, its failure ignored: the row then
    // stays missing until a later load. A base without a list of services (a users file
    // loaded on its own) adds its rows itself, so that it is never left without them.
    uint32_t Creer(TypeGenreUtilisateur AGenre, const QString& ANom, const QString& ALogin,
                   const QString& AMotDePasse) {
        TypeLoginCrypte login;
        login.DepuisChaine(ALogin);
        Ref<IServiceUtilisateur> service;
        try {
            service = GetServiceUtilisateur(FBase->ProxiesServices());
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // No service: the record is written directly below.
        }
        if (!service) {
            TypeUtilisateur r;
            FTable->InitialiserArticle(&r);
            if (!AMotDePasse.isEmpty()) r.MotDePasse.SetValeur(AMotDePasse);
            r.GenreUtilisateur = AGenre;
            r.Nom = ANom;
            r.LoginUtilisateur = login;
            return FTable->AjouterArticle(r);
        }
        uint32_t cree = 0;
        try {
            service->Creer(QString(), ANom, QString(), login, AGenre, cree);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // A refused creation falls back to the first user of the kind.
            return FTable->PremierDuGenre(AGenre);
        }
        if (!AMotDePasse.isEmpty()) {
            TypeMotDePasseCrypte motDePasse;
            motDePasse.SetValeur(AMotDePasse);
            try {
                service->ModifierMotDePasse(cree, motDePasse);
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
                // The supervisor may do everything: one whose password could not be set
                // is taken away again and never designated.
                try {
                    service->Supprimer(cree);
                } catch (const std::bad_alloc&) {
                    throw;
                } catch (...) {
                    // Undoing the half-made user is best effort; 0 tells the failure.
                }
                return 0;
            }
        }
        return FTable->PremierDuGenre(AGenre);
    }

    TXiUtilisateur* FTable;
    const TBaseXiUtilisateurs* FBase;
};

// Finds the administration group (the first of level GA_Admin, else the one named
// "Administration"), makes it and the two other built-in profiles when allowed, and
// protects it.
class TGroupesInitiaux : public TGestionnaireArticlesInitiaux {
public:
    TGroupesInitiaux(TXiGroupeUtilisateurs* ATable, const TBaseXiUtilisateurs* ABase)
        : FTable(ATable), FBase(ABase) {}

    void CreerArticlesInitiaux(bool ASansCreation) override {
        uint32_t n = FTable->PremierDeNiveau(GA_Admin);
        if (n == 0) n = FTable->ChercherParNom(QString::fromUtf16(NomGroupeAdministration));
        if (n == 0 && !ASansCreation) n = Creer(NomGroupeAdministration, GA_Admin, TousLesDroits);
        if (!ASansCreation) {
            if (FTable->ChercherParNom(QString::fromUtf16(NomGroupeModification)) == 0)
                Creer(NomGroupeModification, GA_Modif, DroitsParDefautAutorisation(GA_Modif));
            if (FTable->ChercherParNom(QString::fromUtf16(NomGroupeConsultation)) == 0)
                Creer(NomGroupeConsultation, GA_Consult, DroitsParDefautAutorisation(GA_Consult));
        }
        if (FTable->NumeroGroupeAdministration() != n)
            FTable->RetirerProtection(FTable->NumeroGroupeAdministration());
        FTable->SetNumeroGroupeAdministration(n);
        if (n != 0) FTable->ProtegerArticle(n);
    }

private:
    // Through the user-groups service, its failure ignored; without a list of services, as
    // for the users, the row is added here.
    uint32_t Creer(const char16_t* ANom, TypeGenreAutorisation AAutorisation,
                   const TypeEnsembleDroits& ADroits) {
        const QString nom = QString::fromUtf16(ANom);
        Ref<IServiceGroupeUtilisateurs> service;
        try {
            service = GetServiceGroupeUtilisateurs(FBase->ProxiesServices());
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // No service: the record is written directly below.
        }
        if (!service) {
            TypeGroupeUtilisateurs r;
            FTable->InitialiserArticle(&r);
            r.Nom = nom;
            r.Autorisations = AAutorisation;
            r.Droits = DroitsEnOctets(ADroits);
            return FTable->AjouterArticle(r);
        }
        try {
            uint32_t cree = 0;
            service->Creer(AAutorisation, nom, DroitsEnOctets(ADroits), QByteArray(), cree);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            // A refused creation shows as no group found below.
        }
        return FTable->ChercherParNom(nom);
    }

    TXiGroupeUtilisateurs* FTable;
    const TBaseXiUtilisateurs* FBase;
};

}  // namespace

TBaseXiUtilisateurs::TBaseXiUtilisateurs(int32_t ANumero, bool AIndicateurBase)
    : TBaseXi(ANumero), FIndicateurBase(AIndicateurBase) {}

void TBaseXiUtilisateurs::DeclarerTables() {
    FVilmoth = AjouterTable(std::make_unique<TXiVilmoth>(FIndicateurBase));
    FUtilisateurs = AjouterTable(std::make_unique<TXiUtilisateur>(FIndicateurBase, FVilmoth));
    FGroupes = AjouterTable(std::make_unique<TXiGroupeUtilisateurs>(FIndicateurBase, FVilmoth));
    FProfils = AjouterTable(std::make_unique<TXiProfilServeur>(FIndicateurBase));
    FAffectations = AjouterTable(
        std::make_unique<TXiAffectationUtilisateur>(FIndicateurBase, FGroupes, FUtilisateurs, FProfils));
    DeclarerGestionnaireArticlesInitiaux(
        FUtilisateurs->ClasseTable(),
        Ref<IGestionnaireArticlesInitiaux>(::orv::Creer<TUtilisateursInitiaux>(FUtilisateurs, this)));
    DeclarerGestionnaireArticlesInitiaux(
        FGroupes->ClasseTable(),
        Ref<IGestionnaireArticlesInitiaux>(::orv::Creer<TGroupesInitiaux>(FGroupes, this)));
}

QString TBaseXiUtilisateurs::MotDePasseSuperviseurInitial() const {
    Ref<ISourceMotDePasseSuperviseur> source = FSourceMotDePasse;
    if (!source) source = ExtensionEnregistree<ISourceMotDePasseSuperviseur>();
    return source ? source->MotDePasseSuperviseur() : QString();
}

void TBaseXiUtilisateurs::MarquerNonSynchronises() {
    FVilmoth->MarquerNonSynchronises();
    FUtilisateurs->MarquerNonSynchronises();
    FGroupes->MarquerNonSynchronises();
    FProfils->MarquerNonSynchronises();
    FAffectations->MarquerNonSynchronises();
}

void TBaseXiUtilisateurs::SynchroniserDepuis(const TBaseXiUtilisateurs& ASource) {
    FVilmoth->SynchroniserDepuis(*ASource.FVilmoth);
    FUtilisateurs->SynchroniserDepuis(*ASource.FUtilisateurs);
    FGroupes->SynchroniserDepuis(*ASource.FGroupes);
    FProfils->SynchroniserDepuis(*ASource.FProfils);
    FAffectations->SynchroniserDepuis(*ASource.FAffectations);
}

void TBaseXiUtilisateurs::SupprimerNonSynchronises() {
    FVilmoth->SupprimerNonSynchronises();
    FUtilisateurs->SupprimerNonSynchronises();
    FGroupes->SupprimerNonSynchronises();
    FProfils->SupprimerNonSynchronises();
    FAffectations->SupprimerNonSynchronises();
}

void SynchroniserBaseUtilisateurs(TBaseXiUtilisateurs& ALocale, const TBaseXiUtilisateurs& ACopie) {
    ALocale.MarquerNonSynchronises();
    ALocale.SynchroniserDepuis(ACopie);
    ALocale.CreerArticlesInitiaux(nullptr, true);
    ALocale.SupprimerNonSynchronises();
    // A built-in row found at step 3 may have been a local one that the copy no longer
    // has: looked up again, the numbers never name a deleted row.
    ALocale.CreerArticlesInitiaux(nullptr, true);
}

// --- accessors ---

namespace {

template <class X>
X* TableCourante(X* (TBaseXiUtilisateurs::*ATable)() const) {
    try {
        const TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
        return base ? (base->*ATable)() : nullptr;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        // No users' base: callers get no table.
        return nullptr;
    }
}

}  // namespace

TXiProfilServeur* GetXiProfilServeur() {
    return TableCourante(&TBaseXiUtilisateurs::ProfilsServeur);
}
TXiGroupeUtilisateurs* GetXiGroupeUtilisateurs() {
    return TableCourante(&TBaseXiUtilisateurs::Groupes);
}
TXiUtilisateur* GetXiUtilisateur() {
    return TableCourante(&TBaseXiUtilisateurs::Utilisateurs);
}
TXiAffectationUtilisateur* GetXiAffectationUtilisateur() {
    return TableCourante(&TBaseXiUtilisateurs::Affectations);
}
TXiVilmoth* GetXiVilmoth() {
    return TableCourante(&TBaseXiUtilisateurs::Vilmoth);
}

bool EssayerGetXiProfilServeur(TXiProfilServeur*& ATable) {
    const TBaseXiUtilisateurs* base = GetBaseXiUtilisateurs();
    if (!base) return false;
    TXiProfilServeur* table = base->ProfilsServeur();
    if (!table) return false;
    ATable = table;
    return true;
}

}  // namespace orv
