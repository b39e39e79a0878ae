// A bench for the web entries of one kind, fed as the web front end sends them: a served
// generated planning, its web-entry service, one teacher, one secretary whose group holds
// chosen rights, and the documents they sign. Header only, over orv_services.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/IServicePointNet.h"
#include "model/planning/Ressource.h"
#include "model/users/CopieUtilisateur.h"
#include "model/users/DroitsUtilisateurs.h"
#include "model/values/HttpChaine.h"
#include "services/web/ResultatSaisieHttp.h"
#include "support/BaseUtilisateursFactice.h"
#include "support/PlanningServicesCours.h"

namespace orv::test {

class TBancSaisiesWeb {
public:
    explicit TBancSaisiesWeb(const TDescriptionPlanning& ADescription = TDescriptionPlanning::Minuscule())
        : S(ADescription) {
        Profil = Utilisateurs.Profil(u"Demo"_qs, u"49500"_qs);
        Utilisateurs.Enregistrer(Profil);
        Service = ServiceDeLaBase<IServicePointNet>(S.Liste());
        Professeur = S.P.Professeurs.front();
    }

    // A secretary: a users-base user in a group holding ADroits (positions of the rights
    // record, as TypeDroitGroupeUtilisateurs orders them), assigned to
    // the planning, and its copy in the planning under a copy of its group. The copy's ident,
    // which signs its entries.
    uint32_t Secretaire(std::initializer_list<uint32_t> ADroits) {
        TypeEnsembleDroits droits;
        droits.Inclure(DroitFormatCourant);
        for (const uint32_t d : ADroits) droits.Inclure(BitsDroits[d]);
        const QByteArray octets = DroitsEnOctets(droits);
        ++FSecretaires;
        const uint32_t groupe =
            Utilisateurs.Groupe(u"Secrétariat %1"_qs.arg(FSecretaires), GA_Modif, &octets);
        const uint32_t utilisateur = Utilisateurs.Utilisateur(u"SECR%1"_qs.arg(FSecretaires));
        Utilisateurs.Affecter(utilisateur, Profil, groupe);
        TXiCopieGroupeUtilisateur* groupes = S.Base().ObjetRequis<TXiCopieGroupeUtilisateur>();
        TypeCopieGroupeUtilisateur g;
        groupes->InitialiserArticle(&g);
        g.NoOriginal = groupe;
        g.Nom = u"Secrétariat %1"_qs.arg(FSecretaires);
        TXiCopieUtilisateur* copies = S.Base().ObjetRequis<TXiCopieUtilisateur>();
        TypeCopieUtilisateur c;
        copies->InitialiserArticle(&c);
        c.NoOriginal = utilisateur;
        c.Nom = u"Secr %1"_qs.arg(FSecretaires);
        c.NoCopieGroupe = groupes->AjouterArticle(g);
        CopieSecretaire = copies->AjouterArticle(c);
        return copies->IdentParNumero(CopieSecretaire);
    }

    uint32_t Ident(const TXiClientServeur_* AXi, uint32_t ANumero) const {
        return const_cast<TXiClientServeur_*>(AXi)->IdentParNumero(ANumero);
    }
    template <class X>
    uint32_t Ident(uint32_t ANumero) const {
        return S.Base().ObjetRequis<X>()->IdentParNumero(ANumero);
    }

    // The document of an entry of kind AGenre signed by ASignataire, with AData after the
    // signature.
    static QString Document(int AGenre, const QString& ASignataire, const QString& ADonnees) {
        return u"<Racine><_Signature_><Saisie G=\"%1\"/>"_qs.arg(AGenre) + ASignataire +
               u"</_Signature_>"_qs + ADonnees + u"</Racine>"_qs;
    }
    QString SignatureProfesseur(uint32_t AProfesseur = 0) const {
        return u"<Utilisateur G=\"0\" N=\"%1\"/><Espace G=\"0\"/>"_qs.arg(
            Ident<TXiRessource>(AProfesseur ? AProfesseur : Professeur));
    }
    static QString SignatureSecretaire(uint32_t AIdentCopie, const QString& ARecherche = {}) {
        return u"<Utilisateur G=\"6\" N=\"%1\"/><Espace G=\"7\"/>"_qs.arg(AIdentCopie) + ARecherche;
    }
    // Typed values as the web side writes them.
    static QString Cardinal(const char16_t* ANom, int64_t AValeur) {
        return u"<%1 T=\"1\">%2</%1>"_qs.arg(QString::fromUtf16(ANom)).arg(AValeur);
    }
    static QString Entier(const char16_t* ANom, int64_t AValeur) {
        return u"<%1 T=\"20\">%2</%1>"_qs.arg(QString::fromUtf16(ANom)).arg(AValeur);
    }
    static QString Booleen(const char16_t* ANom, bool AValeur) {
        return u"<%1 T=\"2\">%2</%1>"_qs.arg(QString::fromUtf16(ANom), THttpChaine::BooleanToString(AValeur));
    }
    static QString Texte(const char16_t* ANom, const QString& AValeur) {
        return u"<%1 T=\"3\">%2</%1>"_qs.arg(QString::fromUtf16(ANom), AValeur);
    }
    static QString Domaine(const char16_t* ANom, TypeDomaine AValeur) {
        return u"<%1 T=\"8\">%2</%1>"_qs.arg(QString::fromUtf16(ANom),
                                             THttpChaine::TypeDomaineToStringCourte(AValeur));
    }
    static QString Cellules(const char16_t* ANom, const TypeEnsembleCardinal& AValeur) {
        return u"<%1 T=\"11\">%2</%1>"_qs.arg(QString::fromUtf16(ANom),
                                              THttpChaine::EnsembleCardinalToString(AValeur));
    }
    static TypeDomaine Semaines(int ADebut, int AFin) {
        TypeDomaine d;
        d.AjouterIntervalle(ADebut, AFin);
        return d;
    }

    // The answer of the entry; a critical error is answered as the result it carries.
    Ref<IResultat> Envoyer(const QString& AXml) {
        try {
            return Service->TraiterSaisiesNet(AXml, nullptr);
        } catch (const EResultatSaisieHttp& e) {
            return e.GetResultat();
        }
    }
    // Every message of the answer, its own then its parts', depth first.
    static QStringList Messages(const Ref<IResultat>& AResultat) {
        QStringList m;
        if (!AResultat) return m;
        if (AResultat->NombreResultats() == 0) m << AResultat->GetMessage();
        for (const Ref<IResultat>& r : AResultat->GetResultats()) m << Messages(r);
        return m;
    }
    // The message of every single result of the answer, its kind tag and text.
    QStringList MessagesDe(const QString& AXml) { return Messages(Envoyer(AXml)); }

    TBaseUtilisateursEssai Utilisateurs;
    TPlanningServicesCours S;
    Ref<IServicePointNet> Service;
    uint32_t Profil = 0;
    uint32_t Professeur = 0;
    uint32_t CopieSecretaire = 0;

private:
    int FSecretaires = 0;
};

}  // namespace orv::test
