// The users file (".profils"): its file object, with an empty parameter content, its
// readable formats, and the reader of the older users file, which has no header and no
// sections but four blocks of fixed-size records: server profiles, users, user groups,
// assignments of users to groups and profiles.
#pragma once

#include "basefiles/FichierNetBase.h"
#include "basefiles/FormatNetBase.h"

namespace orv {

ORV_RESOURCESTRING(FormatBaseUtilisateurs_RS_MauvaisProduit, u"Fichier profils avec mauvais nom de produit");
ORV_RESOURCESTRING(FormatBaseUtilisateurs_RS_VersionProfil, u"Version ProfilServeur inconnue");
ORV_RESOURCESTRING(FormatBaseUtilisateurs_RS_LectureProfils,
                   u"Un problème est survenu lors de la lecture des profils serveur !");
ORV_RESOURCESTRING(FormatBaseUtilisateurs_RS_VersionUtilisateurs, u"Version Utilisateurs inconnue");
ORV_RESOURCESTRING(FormatBaseUtilisateurs_RS_LectureUtilisateurs,
                   u"Un problème est survenu lors de la lecture des utilisateurs !");
ORV_RESOURCESTRING(FormatBaseUtilisateurs_RS_VersionGroupes, u"Version groupe utilisateurs inconnue");
ORV_RESOURCESTRING(FormatBaseUtilisateurs_RS_LectureGroupes, u"Problème de lecture des groupes utilisateurs");
ORV_RESOURCESTRING(FormatBaseUtilisateurs_RS_LectureAffectations,
                   u"Problème de lecture de l'affectation utilisateur");

// Writes and reads an empty parameter content.
class TNetFichierParametresUtilisateurs : public TFichierNetBase {
public:
    TNetFichierParametresUtilisateurs() : TFichierNetBase(QStringLiteral(".profils")) {}
};

// The older users file. Every signature but the current format's is taken for it, so it
// comes last in the list. Each block raises a plain Exception with its message on an
// unknown record version, a wrong end marker or a count that the file cannot hold.
class TNetFormatterBaseUtilisateursAncienne final : public TNetDatabaseFormatter {
    ORV_CLASSE(TNetFormatterBaseUtilisateursAncienne, TNetDatabaseFormatter)
public:
    using TNetDatabaseFormatter::TNetDatabaseFormatter;
    static uint8_t GenreProduit() { return PKX_BASEUTILISATEUR; }
    static bool AccepteFormat(uint16_t AFormat, const QString&, TBinaryFormatter*) {
        return AFormat != TNetFormatterBaseUtilisateurs::Signature();
    }
    static int32_t GenreBaseFormat() { return GenreProduit(); }
    uint16_t SignatureFormat() const override { return 0; }
    uint8_t GenreProduitFormat() const override { return GenreProduit(); }

    // Version 1 of the users base.
    int32_t LireVersion(TypeVersion& AVersion, int32_t& AGenreBase) override;
    // Nothing to read: starts the blocks over.
    void LireEnteteFichier(Ref<IResultat>& AResultat) override;
    bool NetDonneeSuivante() override { return FBlocsLus < 4; }
    // The next block into its table; ADonnee is that table's net form.
    void LireNetDonnee(TCustomNetDonnee*& ADonnee, Ref<IResultat>& AResultat) override;
    bool CommandeSuivante() override { return false; }

private:
    void LireProfils();
    void LireUtilisateurs();
    void LireGroupes();
    void LireAffectations();

    int32_t FBlocsLus = 0;
    uint32_t FVersionProfils = 0;
};

// The users file's formats: the current one, written, then the older one.
class TListeNetFormatterClassBaseUtilisateurs : public TListeNetFormatterClass {
public:
    explicit TListeNetFormatterClassBaseUtilisateurs(TypeVersion AVersionMax);
};

}  // namespace orv
