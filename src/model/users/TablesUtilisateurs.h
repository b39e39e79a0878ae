// The five tables of the users base: online-service accounts, users, user groups (the
// usage profiles and their rights), server profiles (the plannings the server offers)
// and assignments (a user's group in a planning). Each derives straight from the
// client/server table of its record; its constructor declares the keys and keeps the
// tables it refers to, and the Boolean of the users base, which it only stores.
//
// The built-in rows (the supervisor, the guest and the administration group) are found
// or made by the base's initial-articles managers, which hand their numbers to the tables
// here so that they stay protected.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/runtime/EnsembleCardinal.h"
#include "foundation/types/LoginCrypte.h"
#include "foundation/types/MotDePasse.h"
#include "model/users/GenresUtilisateurs.h"
#include "xi/XiClientServeur.h"

namespace orv {

// --- records ---

struct TypeVilmoth {
    uint32_t Ident = 0;
    QString Email;
    TypeMotDePasseCrypte MotDePasse;
    QString Guid;  // the account at the online service
    TypeEtatVilmoth Etat = EVM_DemandeCreation;
    QString Details;  // of the last exchange with the service
    bool Synchronise = false;
};
ORV_RECORD(TypeVilmoth, ORV_CHAMP(Ident), ORV_CHAMP(Email), ORV_CHAMP(MotDePasse), ORV_CHAMP(Guid),
           ORV_CHAMP(Etat), ORV_CHAMP(Details), ORV_CHAMP(Synchronise));

struct TypeUtilisateur {
    uint32_t Ident = 0;
    TypeGenreUtilisateur GenreUtilisateur = GU_SuperUtilisateur;
    QString Civilite;
    QString Nom;
    QString Prenom;
    TypeLoginCrypte LoginUtilisateur;
    TypeMotDePasseCrypte MotDePasse;
    bool MDPModifiable = false;
    bool AdminPotentiel = false;
    QString Email;
    QString NumTelephoneFixe;
    QString NumTelephonePortable;
    QString IdentifiantLDAP;
    QString IdentifiantCAS;
    uint32_t NumeroVilmoth = 0;  // 0: no account
    bool Synchronise = false;
};
ORV_RECORD(TypeUtilisateur, ORV_CHAMP(Ident), ORV_CHAMP(GenreUtilisateur), ORV_CHAMP(Civilite),
           ORV_CHAMP(Nom), ORV_CHAMP(Prenom), ORV_CHAMP(LoginUtilisateur), ORV_CHAMP(MotDePasse),
           ORV_CHAMP(MDPModifiable), ORV_CHAMP(AdminPotentiel), ORV_CHAMP(Email), ORV_CHAMP(NumTelephoneFixe),
           ORV_CHAMP(NumTelephonePortable), ORV_CHAMP(IdentifiantLDAP), ORV_CHAMP(IdentifiantCAS),
           ORV_CHAMP(NumeroVilmoth), ORV_CHAMP(Synchronise));

struct TypeGroupeUtilisateurs {
    uint32_t Ident = 0;
    QString Nom;
    TypeGenreAutorisation Autorisations = GA_Admin;
    // The rights as stored: 32 bytes when set; an empty array is a set never written, and
    // its length is kept as it is (see ModifierDroitsGroupe).
    QByteArray Droits;
    bool DeconnexionAuto = false;
    uint32_t DelaiDeconnexion = 0;  // seconds
    bool Synchronise = false;
    uint32_t NumeroVilmoth = 0;
    QByteArray DroitsTarquo;  // carried for the sibling product, never read here
};
ORV_RECORD(TypeGroupeUtilisateurs, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(Autorisations),
           ORV_CHAMP(Droits), ORV_CHAMP(DeconnexionAuto), ORV_CHAMP(DelaiDeconnexion), ORV_CHAMP(Synchronise),
           ORV_CHAMP(NumeroVilmoth), ORV_CHAMP(DroitsTarquo));

// An IPv4 socket address as the system's record holds it: port and address in network
// byte order.
struct TypeAdresseIPv4 {
    uint16_t Famille = 0;
    uint16_t Port = 0;
    uint32_t Adresse = 0;
};
ORV_RECORD(TypeAdresseIPv4, ORV_CHAMP(Famille), ORV_CHAMP(Port), ORV_CHAMP(Adresse));

// Connected users of a planning by kind of connection, in NbUtilisateursLogues.
enum TypeGenreConnexionProfil : uint8_t {
    gcpServeur,
    gcpServeurHttp,
    gcpServiceWeb,
    gcpRelais,
    gcpModification,
    gcpConsultation,
    gcpModificationRestreinte,
    gcpAdministration,
    gcpInvite,
    gcpSuperviseur
};

struct TypeProfilServeur {
    uint32_t Ident = 0;
    QString Nom;
    QString PortTcpEcoute;
    QString BaseAssociee;
    QString PosteHote;
    TypeAdresseIPv4 AdresseHote;
    bool Charge = false;
    bool EnService = false;
    bool Iconifier = false;
    bool DemarrerEnService = false;
    std::array<int32_t, 10> NbUtilisateursLogues{};  // by TypeGenreConnexionProfil
    bool Synchronise = false;
};
ORV_RECORD(TypeProfilServeur, ORV_CHAMP(Ident), ORV_CHAMP(Nom), ORV_CHAMP(PortTcpEcoute),
           ORV_CHAMP(BaseAssociee), ORV_CHAMP(PosteHote), ORV_CHAMP(AdresseHote), ORV_CHAMP(Charge),
           ORV_CHAMP(EnService), ORV_CHAMP(Iconifier), ORV_CHAMP(DemarrerEnService),
           ORV_CHAMP(NbUtilisateursLogues), ORV_CHAMP(Synchronise));

struct TypeAffectationUtilisateur {
    uint32_t Ident = 0;
    uint32_t NumeroProfilServeur = 0;
    uint32_t NumeroGroupeUtilisateurs = 0;
    uint32_t NumeroUtilisateur = 0;
    bool Synchronise = false;
};
ORV_RECORD(TypeAffectationUtilisateur, ORV_CHAMP(Ident), ORV_CHAMP(NumeroProfilServeur),
           ORV_CHAMP(NumeroGroupeUtilisateurs), ORV_CHAMP(NumeroUtilisateur), ORV_CHAMP(Synchronise));

// --- the synchronisation steps every table offers for its own rows ---

template <class T>
class TXiUtilisateurs_ : public TXiClientServeur<T> {
    using TParent = TXiClientServeur<T>;
    ORV_CLASSE(TXiUtilisateurs_, TParent)
public:
    explicit TXiUtilisateurs_(bool AIndicateurBase) : FIndicateurBase(AIndicateurBase) {}

    // The users base's Boolean, as its creator gave it.
    bool IndicateurBase() const { return FIndicateurBase; }

    // Synchronise False in every row, through the modification slot.
    void MarquerNonSynchronises() {
        for (uint32_t n : this->ListeNumeros()) {
            T r;
            this->LireArticle(n, r);
            r.Synchronise = false;
            this->Modifier(n, r);
        }
    }
    // Every row of ASource, references translated, overwrites the local row of the same
    // ident or is inserted under that ident. The ident counter then covers the inserted
    // idents, so that a later creation never hands one out again.
    //
    // A row a unique key refuses (a login another row still holds until its own turn
    // comes) is tried again once the others are in, for as long as that helps: left out,
    // it would be deleted as if the copy no longer had it.
    //
    // Mended fault: rows that hold each other's keys (two users who swapped logins) are
    // refused in every pass, one by one. After each pass, the refused rows stand aside
    // (EcarterAnneaux), so the next pass finds the keys of their ring free.
    void SynchroniserDepuis(const TXiUtilisateurs_& ASource) {
        std::vector<uint32_t> aFaire = ASource.ListeNumeros();
        std::vector<TRefus> refuses;
        std::vector<uint32_t> ecartees;
        while (!aFaire.empty()) {
            refuses.clear();
            for (uint32_t n : aFaire) {
                TRefus refus{n, T{}, nullptr};
                if (!CopierLigne(ASource, n, refus.Ligne)) {
                    refus.Index = this->HookRefus();
                    refuses.push_back(std::move(refus));
                }
            }
            const bool ecartes = EcarterAnneaux(refuses, ecartees);
            if (refuses.size() == aFaire.size() && !ecartes) break;
            aFaire.clear();
            for (const TRefus& r : refuses) aFaire.push_back(r.Source);
        }
    }
    // Deletes, through the deletion slot (no reference check), every row not synchronised.
    void SupprimerNonSynchronises() {
        for (uint32_t n : this->ListeNumeros()) {
            const T* r = this->GetPointeurArticleExistant(n);
            if (!r->Synchronise) this->Supprimer(n);
        }
    }

protected:
    virtual void TraduireReferences(T& ARecord, const TXiUtilisateurs_& ASource) {
        (void)ARecord;
        (void)ASource;
    }
    // Writes over the key of ARecord that AIndex holds a value that no row of the table can
    // hold otherwise, made from the row's ident; false for a table or an index without one.
    virtual bool EcarterCle(T& ARecord, const THookXi* AIndex) const {
        (void)ARecord;
        (void)AIndex;
        return false;
    }

private:
    // A row of the source that a key refused: its number there, the row as it was to be
    // written, the index that refused it (null for another refusal).
    struct TRefus {
        uint32_t Source;
        T Ligne;
        THookXi* Index;
    };

    // False when a key refused the row; ALigne receives the row as it was to be written.
    bool CopierLigne(const TXiUtilisateurs_& ASource, uint32_t ANumero, T& ALigne) {
        ASource.LireArticle(ANumero, ALigne);
        TraduireReferences(ALigne, ASource);
        const uint32_t locale = this->NumeroParIdent(ALigne.Ident);
        if (locale != 0) return this->Modifier(locale, ALigne);
        if (this->Inserer(ALigne) == 0) return false;
        if (ALigne.Ident > this->DernierIdent()) this->SetDernierIdent(ALigne.Ident);
        return true;
    }

    // The refused rows that change a local row stand aside under a key of their own
    // (EcarterCle), which frees the key each held: rows that wait on one another (a swap,
    // or a longer ring of them) then all find their keys free at the next pass. True when
    // one stood aside. A row whose key another row keeps stays aside with its mark of a row
    // not synchronised, and goes with the rows the copy lost, as it would have without
    // standing aside.
    // AEcartees: the local rows that stood aside in this merge, each once at most.
    bool EcarterAnneaux(const std::vector<TRefus>& ARefuses, std::vector<uint32_t>& AEcartees) {
        bool ecarte = false;
        for (const TRefus& refus : ARefuses) {
            const uint32_t locale = this->NumeroParIdent(refus.Ligne.Ident);
            if (locale == 0 || !refus.Index) continue;  // an insertion waits
            if (std::find(AEcartees.begin(), AEcartees.end(), locale) != AEcartees.end()) continue;
            T r;
            this->LireArticle(locale, r);
            if (!EcarterCle(r, refus.Index) || !this->Modifier(locale, r)) continue;
            AEcartees.push_back(locale);
            ecarte = true;
        }
        return ecarte;
    }

    bool FIndicateurBase;
};

// The local number of the row that ASourceNumero names in ASource (0 for 0 or no row).
uint32_t TraduireNumeroParIdent(const TXiClientServeur_& ASource, uint32_t ASourceNumero,
                                TXiClientServeur_& ALocale);

// --- the tables ---

// Also a table of the planning base, which makes it without the users base's Boolean.
class TXiVilmoth : public TXiUtilisateurs_<TypeVilmoth> {
    ORV_CLASSE(TXiVilmoth, TXiUtilisateurs_<TypeVilmoth>)
public:
    explicit TXiVilmoth(bool AIndicateurBase = false);
    void RemplirValeursParDefaut(TypeVilmoth& ARecord) override;

private:
    TIndexComparaison<TypeVilmoth>* FCleEtat;
};

class TXiUtilisateur : public TXiUtilisateurs_<TypeUtilisateur> {
    ORV_CLASSE(TXiUtilisateur, TXiUtilisateurs_<TypeUtilisateur>)
public:
    TXiUtilisateur(bool AIndicateurBase, TXiVilmoth* AVilmoth);

    void DeclarerReferences() override;
    void RemplirValeursParDefaut(TypeUtilisateur& ARecord) override;
    bool EstModifiable(uint32_t n) override { return !FProteges.Contains(n); }
    bool EstSupprimable(uint32_t n) override { return !FProteges.Contains(n); }

    void ProtegerArticle(uint32_t n) {
        AvantChangementEtat();
        FProteges.Add(n);
    }
    void RetirerProtection(uint32_t n) {
        AvantChangementEtat();
        FProteges.Remove(n);
    }
    static bool EstSuperUtilisateur(const TypeUtilisateur& ARecord) {
        return ARecord.GenreUtilisateur == GU_SuperUtilisateur;
    }
    bool EstAdminPotentiel(uint32_t n) const;
    // 0 when none.
    uint32_t ChercherParLogin(const TypeLoginCrypte& ALogin);
    // The first user of that kind in number order; 0 when none.
    uint32_t PremierDuGenre(TypeGenreUtilisateur AGenre);
    // Every row in login order (a row's rank is its place here, from 1).
    std::vector<uint32_t> NumerosParLogin() const {
        std::vector<uint32_t> r;
        FCleLogin->ListeNumeros(r);
        return r;
    }
    // The empty login when n is not a row.
    TypeLoginCrypte LireLogin(uint32_t n) const;
    TypeLoginCrypte LoginParIdent(uint32_t AIdent);
    // "Civilite Nom Prenom" trimmed, the clear login when Nom is empty; empty when n is
    // not a row.
    QString LibelleUtilisateur(uint32_t n) const;

    uint32_t NumeroSuperviseur() const { return FNumeroSuperviseur; }
    uint32_t NumeroInvite() const { return FNumeroInvite; }
    void SetNumeroSuperviseur(uint32_t n) {
        AvantChangementEtat();
        FNumeroSuperviseur = n;
    }
    void SetNumeroInvite(uint32_t n) {
        AvantChangementEtat();
        FNumeroInvite = n;
    }
    const TypeEnsembleCardinal& Proteges() const { return FProteges; }

    void Vider() override;
    std::unique_ptr<TEtatXi> CreerEtat() const override;
    void SauverEtat(TEtatXi& ADestination) const override;
    void CopierEtat(const TEtatXi& ASource) override;

protected:
    void TraduireReferences(TypeUtilisateur& ARecord, const TXiUtilisateurs_& ASource) override;
    // The login or the name and first name, as the index says.
    bool EcarterCle(TypeUtilisateur& ARecord, const THookXi* AIndex) const override;

private:
    TXiVilmoth* FVilmoth;
    // Logins are stored scrambled with a key of their own: ordering two of them means
    // unscrambling both. The key orders by the clear login's sort prefix, computed once
    // per entry, and unscrambles only when two prefixes cannot tell.
    struct ChampLogin {
        template <class T>
        static int32_t Comparer(const T& a, const T& b) {
            return a.LoginUtilisateur.ComparerAvec(b.LoginUtilisateur);
        }
        template <class T>
        static constexpr bool APrefixe = true;
        template <class T>
        static uint64_t Prefixe(const T& r) {
            return PrefixeTri(r.LoginUtilisateur.VersChaine());
        }
        template <class T>
        static const TInfoChamp* InfoChamp(const TInfosChamps* infos) {
            return Champ<&T::LoginUtilisateur>::template InfoChamp<T>(infos);
        }
    };
    using CleLogin = TCle<ChampLogin>;
    TIndexComparaison<TypeUtilisateur, CleLogin>* FCleLogin;
    TIndexComparaison<TypeUtilisateur>* FCleNomPrenom;
    TIndexComparaison<TypeUtilisateur>* FCleGenre;
    TIndexComparaison<TypeUtilisateur>* FCleVilmoth;
    TIndexComparaison<TypeUtilisateur>* FCleCAS;
    uint32_t FNumeroSuperviseur = 0;
    uint32_t FNumeroInvite = 0;
    TypeEnsembleCardinal FProteges;
};

class TXiGroupeUtilisateurs : public TXiUtilisateurs_<TypeGroupeUtilisateurs> {
    ORV_CLASSE(TXiGroupeUtilisateurs, TXiUtilisateurs_<TypeGroupeUtilisateurs>)
public:
    TXiGroupeUtilisateurs(bool AIndicateurBase, TXiVilmoth* AVilmoth);

    void DeclarerReferences() override;
    void RemplirValeursParDefaut(TypeGroupeUtilisateurs& ARecord) override;
    bool EstModifiable(uint32_t n) override { return !FProteges.Contains(n); }
    bool EstSupprimable(uint32_t n) override { return !FProteges.Contains(n); }

    void ProtegerArticle(uint32_t n) {
        AvantChangementEtat();
        FProteges.Add(n);
    }
    void RetirerProtection(uint32_t n) {
        AvantChangementEtat();
        FProteges.Remove(n);
    }
    // Raises EExceptionArticleInexistant when n is not a row.
    bool EstGroupeAdministration(uint32_t n) const;
    uint32_t ChercherParNom(const QString& ANom);
    // The first group of that level in number order; 0 when none.
    uint32_t PremierDeNiveau(TypeGenreAutorisation AAutorisation);

    uint32_t NumeroGroupeAdministration() const { return FNumeroGroupeAdministration; }
    void SetNumeroGroupeAdministration(uint32_t n) {
        AvantChangementEtat();
        FNumeroGroupeAdministration = n;
    }
    const TypeEnsembleCardinal& Proteges() const { return FProteges; }

    // The protected set outlives both: only the administration group's number goes.
    void Vider() override;
    std::unique_ptr<TEtatXi> CreerEtat() const override;
    void SauverEtat(TEtatXi& ADestination) const override;
    void CopierEtat(const TEtatXi& ASource) override;

protected:
    void TraduireReferences(TypeGroupeUtilisateurs& ARecord, const TXiUtilisateurs_& ASource) override;

private:
    TXiVilmoth* FVilmoth;
    TIndexComparaison<TypeGroupeUtilisateurs>* FCleNom;
    TIndexComparaison<TypeGroupeUtilisateurs>* FCleAutorisations;
    TIndexComparaison<TypeGroupeUtilisateurs>* FCleVilmoth;
    uint32_t FNumeroGroupeAdministration = 0;
    TypeEnsembleCardinal FProteges;
};

class TXiProfilServeur : public TXiUtilisateurs_<TypeProfilServeur> {
    ORV_CLASSE(TXiProfilServeur, TXiUtilisateurs_<TypeProfilServeur>)
public:
    explicit TXiProfilServeur(bool AIndicateurBase);
    void RemplirValeursParDefaut(TypeProfilServeur& ARecord) override;
    uint32_t ChercherParNom(const QString& ANom);
    // The profiles in the order of their names.
    std::vector<uint32_t> ParNom() { return FCleNom->ListeNumeros(); }

private:
    TIndexComparaison<TypeProfilServeur>* FCleNom;
    TIndexComparaison<TypeProfilServeur>* FClePort;
    TIndexComparaison<TypeProfilServeur>* FCleEtat;
};

class TXiAffectationUtilisateur : public TXiUtilisateurs_<TypeAffectationUtilisateur> {
    ORV_CLASSE(TXiAffectationUtilisateur, TXiUtilisateurs_<TypeAffectationUtilisateur>)
public:
    TXiAffectationUtilisateur(bool AIndicateurBase, TXiGroupeUtilisateurs* AGroupes,
                              TXiUtilisateur* AUtilisateurs, TXiProfilServeur* AProfils);

    void DeclarerReferences() override;
    void RemplirValeursParDefaut(TypeAffectationUtilisateur& ARecord) override;

    std::vector<uint32_t> AffectationsDuGroupe(uint32_t AGroupe);
    std::vector<uint32_t> AffectationsDuProfilServeur(uint32_t AProfil);
    std::vector<uint32_t> AffectationsDeUtilisateur(uint32_t AUtilisateur);
    // 0 when none; when found, ARecord receives the row.
    uint32_t ChercherAffectation(uint32_t AUtilisateur, uint32_t AProfil,
                                 TypeAffectationUtilisateur& ARecord);
    // The administration group for the supervisor (who needs no assignment); else the
    // group of the user's assignment in that planning; 0 when none.
    uint32_t GroupeUtilisateur(uint32_t AUtilisateur, uint32_t AProfil);
    // GroupeUtilisateur's row into AGroupe (left empty for 0); raises
    // EExceptionArticleInexistant when that number is not a row.
    uint32_t LireGroupeUtilisateur(uint32_t AUtilisateur, uint32_t AProfil, TypeGroupeUtilisateurs& AGroupe);
    bool GroupeSansAffectation(uint32_t AGroupe);
    TypeGenreAutorisation AutorisationUtilisateur(uint32_t AUtilisateur, uint32_t AProfil);
    // Never the guest; always the supervisor.
    bool EstAdministrateur(uint32_t AUtilisateur, uint32_t AProfil);
    bool EstAdministrateurDUnProfil(uint32_t AUtilisateur);
    bool EstAutoriseDansProfil(uint32_t AUtilisateur, uint32_t AProfil);
    // 0 or 1.
    int32_t EstAffecte(uint32_t AUtilisateur);

    TXiGroupeUtilisateurs* Groupes() const { return FGroupes; }
    TXiUtilisateur* Utilisateurs() const { return FUtilisateurs; }
    TXiProfilServeur* Profils() const { return FProfils; }

protected:
    void TraduireReferences(TypeAffectationUtilisateur& ARecord, const TXiUtilisateurs_& ASource) override;

private:
    TXiGroupeUtilisateurs* FGroupes;
    TXiUtilisateur* FUtilisateurs;
    TXiProfilServeur* FProfils;
    TIndexComparaison<TypeAffectationUtilisateur>* FCleProfilUtilisateur;
    TIndexComparaison<TypeAffectationUtilisateur>* FCleGroupe;
    TIndexComparaison<TypeAffectationUtilisateur>* FCleUtilisateur;
};

}  // namespace orv
