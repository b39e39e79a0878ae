/*
 * Reads the users base from its two file formats: the current one, where the generic reader does
 * the work and the product name is checked afterwards, and the headerless older one, decoded here
 * by hand. For the older one, LireEnteteFichier resets the block counter, then each LireNetDonnee
 * call reads one block whole into memory, decodes its records by byte offset, inserts rows into
 * the matching table and checks the end marker. The order of the blocks matters: the profiles'
 * version decides how the users and groups are laid out, and the assignments are resolved against
 * the three tables filled before them. Errors in a block are raised, not returned as a result.
 */
#include "basefiles/FormatBaseUtilisateurs.h"

#include <QtEndian>
#include <cstring>

#include "model/users/BaseXiUtilisateurs.h"
#include "model/users/DroitsUtilisateurs.h"
#include "model/users/TablesUtilisateurs.h"
#include "network/users/NetBaseUtilisateurs.h"
#include "platform/CodePage.h"

namespace orv {

// --- the current format: the product named in the header ---

void TNetFormatterBaseUtilisateurs::LireEnteteFichier(Ref<IResultat>& AResultat) {
    // The inherited read comes first because it fills the header that the product check below
    // relies on. It has also given the base its identifier and version by then, so a refused
    // product raises with those already set.
    TNetDatabaseFormatter::LireEnteteFichier(AResultat);
    auto* base = dynamic_cast<TNetBaseUtilisateurs*>(BaseLiee());
    if (!base) return;
    const TypeVersion version = Entete().VersionBase.VersTypeVersion();
    if (!base->ApplicationAcceptee(version.NomApplication))
        throw EExceptionLectureStream(
            Ref<IResultat>(NouvelleErreur(LoadResString(FormatBaseUtilisateurs_RS_MauvaisProduit))));
    base->PrendreVersionLue(version);
}

// Both classes can read, but only the current one is declared for writing, so a base loaded from
// the older file is written back in the current format.
TListeNetFormatterClassBaseUtilisateurs::TListeNetFormatterClassBaseUtilisateurs(TypeVersion AVersionMax) {
    DeclarerClasse(ClasseNetFormatter<TNetFormatterBaseUtilisateurs>());
    DeclarerClasse(ClasseNetFormatter<TNetFormatterBaseUtilisateursAncienne>());
    DeclarerClasseEcriture(ClasseNetFormatter<TNetFormatterBaseUtilisateurs>());
    DeclarerVersionMax(std::move(AVersionMax));
}

// --- the older file ---

namespace {

constexpr uint32_t cFinBlocImpair = 555;  // after profiles and assignments
constexpr uint32_t cFinBlocPair = 666;    // after users and groups

// One fixed-size record of the older file.
struct TEnregistrementAncien {
    // Borrowed from the block's buffer, so a record must not outlive its TBlocAncien. None of the
    // accessors checks an offset: callers must stay within the record size of the version being
    // read.
    const char* P;

    // Works at unaligned offsets, which some layouts need: the delay of a version 8 group starts
    // at byte 71.
    uint32_t U32(int AOffset) const { return qFromLittleEndian<uint32_t>(P + AOffset); }
    uint16_t U16(int AOffset) const { return qFromLittleEndian<uint16_t>(P + AOffset); }
    bool Booleen(int AOffset) const { return P[AOffset] != 0; }
    QByteArray Octets(int AOffset, int ANombre) const { return QByteArray(P + AOffset, ANombre); }
    // A short ANSI text of that capacity: length byte, then the characters; AValide
    // tells whether the length fits.
    QString Ansi(int AOffset, int ACapacite, bool* AValide = nullptr) const {
        // The cast to unsigned keeps a length byte above 127 from turning negative where char is
        // signed.
        const int n = uint8_t(P[AOffset]);
        if (AValide) *AValide = n <= ACapacite;
        // An overlong length is cut to the capacity, so the read never runs into the next field;
        // callers that care look at AValide.
        return DepuisAnsi(QByteArrayView(P + AOffset + 1, std::min(n, ACapacite)));
    }
    // A short UTF-16 text of that capacity: 16-bit length, then the units.
    QString Unicode(int AOffset, int ACapacite, bool* AValide = nullptr) const {
        // The length counts 16-bit units, not bytes, so a field takes 2 + 2 * capacity bytes: a
        // name of 32 units at offset 4 ends at 70, where the next field begins.
        const int n = U16(AOffset);
        if (AValide) *AValide = n <= ACapacite;
        QString s;
        for (int i = 0; i < std::min(n, ACapacite); ++i) s.append(QChar(U16(AOffset + 2 + 2 * i)));
        return s;
    }
    TypeAdresseIPv4 Adresse(int AOffset) const {
        TypeAdresseIPv4 a;
        a.Famille = U16(AOffset);
        std::memcpy(&a.Port, P + AOffset + 2, 2);  // kept in network order
        std::memcpy(&a.Adresse, P + AOffset + 4, 4);
        return a;
    }
};

// A block: version, count, identifier counter, the records, the end marker. The count
// must fit in what remains of the stream, else AErreur.
struct TBlocAncien {
    // The version the records are decoded as, which is 10 for a block marked 9 that follows
    // version 5 profiles.
    uint32_t Version = 0;
    uint32_t Compteur = 0;
    QByteArray Enregistrements;
    int32_t Nombre = 0;
    int32_t Taille = 0;

    // The index is widened before the multiplication, and the result points into Enregistrements,
    // so the block must stay alive and unchanged while the record is used.
    TEnregistrementAncien Enregistrement(int32_t i) const {
        return {Enregistrements.constData() + qsizetype(i) * Taille};
    }
};

// A short read raises the message of the block being read, so the user learns which part of the
// file failed.
uint32_t LireU32Ancien(TStream* AFlux, const TResourceString& AErreur) {
    uint8_t o[4];
    if (AFlux->Read(o, 4) != 4) throw Exception(AErreur);
    return qFromLittleEndian<uint32_t>(o);
}

// Reads the version and the count; ATaille maps the version to the record size (0:
// unknown, AInconnue raised). After a profiles block of version 5, a users or groups
// block of version 9 (AVersion9Est10) has the layout of version 10 and is read as such.
template <class F>
TBlocAncien LireBlocAncien(TStream* AFlux, F ATaille, const TResourceString& AInconnue,
                           const TResourceString& AErreur, bool AVersion9Est10 = false) {
    TBlocAncien b;
    b.Version = LireU32Ancien(AFlux, AErreur);
    // Must come before ATaille is called: it changes the record size from 91 to 168 bytes for
    // users, and from 75 to 108 for groups.
    if (AVersion9Est10 && b.Version == 9) b.Version = 10;
    b.Nombre = int32_t(LireU32Ancien(AFlux, AErreur));
    b.Compteur = LireU32Ancien(AFlux, AErreur);
    b.Taille = ATaille(b.Version);
    if (b.Taille == 0) throw Exception(AInconnue);
    // Checked before the buffer is allocated, so a damaged count cannot ask for a huge one. The 4
    // extra bytes are the end marker: 10 records of 80 bytes need 804 bytes left. The product is
    // computed in 64 bits so that it cannot overflow, and a stored count above the int32_t range
    // arrives negative and is refused.
    if (b.Nombre < 0 || int64_t(b.Nombre) * b.Taille + 4 > AFlux->Reste()) throw Exception(AErreur);
    b.Enregistrements.resize(qsizetype(b.Nombre) * b.Taille);
    AFlux->ReadBuffer(b.Enregistrements.data(), b.Enregistrements.size());
    return b;
}

// Catches a record size that does not match the file, since the marker would then be read from the
// wrong place. The block readers call it after inserting their rows, so a failure here leaves the
// table already filled.
void FinBlocAncien(TStream* AFlux, uint32_t AMarqueur, const TResourceString& AErreur) {
    if (LireU32Ancien(AFlux, AErreur) != AMarqueur) throw Exception(AErreur);
}

// The older records carry no user kind, so it is derived from four reserved logins. The match is
// exact and case-sensitive; any other text, empty included, gives GU_Standard.
TypeGenreUtilisateur GenreDuLogin(const QString& ALogin) {
    if (ALogin == u"SPR"_qs) return GU_SuperUtilisateur;
    if (ALogin == u"INV"_qs) return GU_Invite;
    if (ALogin == u"ENT"_qs) return GU_ENT;
    if (ALogin == u"SSO"_qs) return GU_SSO;
    return GU_Standard;
}

template <size_t N>
QString HexaDe(const QByteArray& AOctets) {
    return QString::fromLatin1(AOctets.left(qsizetype(N)).toHex().toUpper());
}

}  // namespace

// Answers without touching the stream, as there is no header to probe. The return value 1 is the
// inherited method's success code, where -1 means failure.
int32_t TNetFormatterBaseUtilisateursAncienne::LireVersion(TypeVersion& AVersion, int32_t& AGenreBase) {
    AVersion = TypeVersion{1};
    AGenreBase = GenreProduit();
    return 1;
}

void TNetFormatterBaseUtilisateursAncienne::LireEnteteFichier(Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    FBlocsLus = 0;
    FVersionProfils = 0;
}

// Call it only after NetDonneeSuivante has answered true: cTags has four entries and FBlocsLus
// stays at 4 once the last block is read. The order of the tags must match the cases of the
// switch, since the same counter drives both.
void TNetFormatterBaseUtilisateursAncienne::LireNetDonnee(TCustomNetDonnee*& ADonnee,
                                                          Ref<IResultat>& AResultat) {
    AResultat = nullptr;
    static constexpr const char16_t* cTags[] = {cTagProfilServeur, cTagUtilisateur, cTagGroupeUtilisateurs,
                                                cTagAffectationUtilisateur};
    ADonnee = BaseLiee() ? BaseLiee()->GetNetDonneeParNom(QString::fromUtf16(cTags[FBlocsLus])) : nullptr;
    // The counter moves on before the block is read, so a block that raises still counts as read.
    switch (FBlocsLus++) {
        case 0:
            LireProfils();
            break;
        case 1:
            LireUtilisateurs();
            break;
        case 2:
            LireGroupes();
            break;
        default:
            LireAffectations();
            break;
    }
}

namespace {
// A missing base and a base of another type both raise here, so the block readers can use the
// reference without testing it.
TBaseXiUtilisateurs& BaseUtilisateursLue(TNetBase* ABase) {
    auto* base = ABase ? dynamic_cast<TBaseXiUtilisateurs*>(ABase->BaseXi()) : nullptr;
    if (!base) throw Exception(QStringLiteral("Base utilisateurs absente"));
    return *base;
}
}  // namespace

void TNetFormatterBaseUtilisateursAncienne::LireProfils() {
    TXiProfilServeur* table = BaseUtilisateursLue(BaseLiee()).ProfilsServeur();
    const auto taille = [](uint32_t v) {
        switch (v) {
            case 1:
                return 372;
            case 2:
                return 420;
            case 3:
                return 448;
            case 4:
                return 456;
            case 5:
                return 808;
            default:
                return 0;
        }
    };
    const TBlocAncien b = LireBlocAncien(GetStream(), taille, FormatBaseUtilisateurs_RS_VersionProfil,
                                         FormatBaseUtilisateurs_RS_LectureProfils);
    // Kept for the two blocks that follow: only the value 5 changes how their version 9 is read.
    FVersionProfils = b.Version;
    // The identifier counter comes from the file as it stands and is not recomputed from the rows.
    table->SetDernierIdent(b.Compteur);
    for (int32_t i = 0; i < b.Nombre; ++i) {
        const TEnregistrementAncien e = b.Enregistrement(i);
        TypeProfilServeur p;
        table->InitialiserArticle(&p);
        bool nomValide = true;
        // Version 5 stores UTF-16 texts one after the other: the name fills 4 to 69, the port 70
        // to 131, the base 132 to 643 and the host 644 to 705, and the address starts at 708.
        if (b.Version == 5) {
            p.Ident = e.U32(0);
            p.Nom = e.Unicode(4, 32);
            p.PortTcpEcoute = e.Unicode(70, 30);
            p.BaseAssociee = e.Unicode(132, 255);
            p.PosteHote = e.Unicode(644, 30);
            p.AdresseHote = e.Adresse(708);
            p.Iconifier = e.Booleen(806);
            p.DemarrerEnService = e.Booleen(807);
        } else {
            const QString nom = e.Ansi(4, 32, &nomValide);
            // Up to version 4, a record with identifier 0 or an overlong name gives none of its
            // fields to the row, which is inserted below with its initial values.
            if (e.U32(0) != 0 && nomValide) {
                p.Ident = e.U32(0);
                p.Nom = nom;
                // Versions 1 and 2 hold the port as a 16-bit number, turned into decimal text
                // here; later versions hold it as text, which shifts the fields after it.
                if (b.Version <= 2) {
                    p.PortTcpEcoute = QString::number(e.U16(38));
                    p.BaseAssociee = e.Ansi(40, 255);
                    p.PosteHote = e.Ansi(296, 30);
                    p.AdresseHote = e.Adresse(328);
                    // Versions 1 and 2 differ here only in where the two final flags sit, after a
                    // tail of another length.
                    const int fin = b.Version == 1 ? 368 : 418;
                    p.Iconifier = e.Booleen(fin);
                    p.DemarrerEnService = e.Booleen(fin + 1);
                } else {
                    p.PortTcpEcoute = e.Ansi(37, 30);
                    p.BaseAssociee = e.Ansi(68, 255);
                    p.PosteHote = e.Ansi(324, 30);
                    p.AdresseHote = e.Adresse(356);
                    const int fin = b.Version == 3 ? 446 : 454;
                    p.Iconifier = e.Booleen(fin);
                    p.DemarrerEnService = e.Booleen(fin + 1);
                }
            }
        }
        table->Inserer(&p);
    }
    FinBlocAncien(GetStream(), cFinBlocImpair, FormatBaseUtilisateurs_RS_LectureProfils);
}

void TNetFormatterBaseUtilisateursAncienne::LireUtilisateurs() {
    TXiUtilisateur* table = BaseUtilisateursLue(BaseLiee()).Utilisateurs();
    const auto taille = [](uint32_t v) {
        switch (v) {
            case 1:
                return 80;
            case 2:
            case 7:
                return 112;
            case 9:
                return 91;
            case 10:
                return 168;
            default:
                return 0;
        }
    };
    const TBlocAncien b = LireBlocAncien(GetStream(), taille, FormatBaseUtilisateurs_RS_VersionUtilisateurs,
                                         FormatBaseUtilisateurs_RS_LectureUtilisateurs, FVersionProfils == 5);
    table->SetDernierIdent(b.Compteur);
    for (int32_t i = 0; i < b.Nombre; ++i) {
        const TEnregistrementAncien e = b.Enregistrement(i);
        TypeUtilisateur u;
        table->InitialiserArticle(&u);
        u.Ident = e.U32(0);
        bool nomValide = true;
        // Only version 10 has a UTF-16 name. The validity flag matters here: an overlong name is
        // replaced by the login further down rather than kept cut.
        const QString nom = b.Version == 10 ? e.Unicode(4, 32, &nomValide) : e.Ansi(4, 32, &nomValide);
        int offsetMotDePasse = 0, offsetDrapeaux = 0, offsetAdmin = 0;
        QString login;
        // Each case sets the login and the offsets of the two flags; all but version 10 also set
        // the offset of a 16-byte password. In version 1, the login at 37 takes 1 + 3 bytes, the
        // password runs from 41 to 56 and the first flag is at 57.
        switch (b.Version) {
            case 1:
            case 2:
            case 7:
                login = e.Ansi(37, 3);
                u.LoginUtilisateur.DepuisChaine(login);
                offsetMotDePasse = b.Version == 1 ? 41 : 72;
                offsetDrapeaux = b.Version == 1 ? 57 : 88;
                offsetAdmin = b.Version == 1 ? 79 : 110;
                break;
            case 9:
                u.LoginUtilisateur.DepuisTableauOctets(QByteArrayView(e.P + 37, 36));
                // Read back as text because the fallback name and the user kind below are both
                // derived from it.
                login = u.LoginUtilisateur.VersChaine();
                offsetMotDePasse = 73;
                offsetDrapeaux = 89;
                offsetAdmin = 90;
                break;
            default:  // 10: the encrypted forms, copied as they are
                u.LoginUtilisateur.DepuisHexa(
                    HexaDe<TypeLoginCrypte::Taille>(e.Octets(70, TypeLoginCrypte::Taille)));
                login = u.LoginUtilisateur.VersChaine();
                u.MotDePasse.SetValeurHexa(
                    HexaDe<TypeMotDePasseCrypte::Taille>(e.Octets(138, TypeMotDePasseCrypte::Taille)));
                offsetDrapeaux = 166;
                offsetAdmin = 167;
                break;
        }
        // Version 10 has already set its password in the switch. The last argument is true only
        // for the ENT and SSO logins of versions 1, 2 and 7, so the login must be decoded before
        // this point.
        if (b.Version != 10) {
            const bool garderCasse = b.Version != 9 && (login == u"ENT"_qs || login == u"SSO"_qs);
            u.MotDePasse.DepuisTableauOctets(reinterpret_cast<const uint8_t*>(e.P + offsetMotDePasse), 16,
                                             garderCasse);
        }
        u.Nom = nomValide ? nom : login;
        u.MDPModifiable = e.Booleen(offsetDrapeaux);
        u.AdminPotentiel = e.Booleen(offsetAdmin);
        u.GenreUtilisateur = GenreDuLogin(login);
        table->Inserer(&u);
    }
    FinBlocAncien(GetStream(), cFinBlocPair, FormatBaseUtilisateurs_RS_LectureUtilisateurs);
}

void TNetFormatterBaseUtilisateursAncienne::LireGroupes() {
    TXiGroupeUtilisateurs* table = BaseUtilisateursLue(BaseLiee()).Groupes();
    const auto taille = [](uint32_t v) {
        if (v >= 1 && v <= 6) return 72;
        switch (v) {
            case 7:
                return 76;
            case 8:
            case 9:
                return 75;
            case 10:
                return 108;
            default:
                return 0;
        }
    };
    const TBlocAncien b = LireBlocAncien(GetStream(), taille, FormatBaseUtilisateurs_RS_VersionGroupes,
                                         FormatBaseUtilisateurs_RS_LectureGroupes, FVersionProfils == 5);
    table->SetDernierIdent(b.Compteur);
    // The groups block's version is the version the users base was written in.
    const TypeVersion origine{1, 0, 0, uint8_t(b.Version)};
    BaseLiee()->SetVersionOrigine(origine);
    // Rights stored before the users base's own version use an older numbering: they are
    // stored in the current one, so that the file written next holds what the profiles
    // give. The profile records have no such update of their own.
    const bool mettreAJourDroits = origine < BaseLiee()->GetVersionEcriture();
    for (int32_t i = 0; i < b.Nombre; ++i) {
        const TEnregistrementAncien e = b.Enregistrement(i);
        TypeGroupeUtilisateurs g;
        table->InitialiserArticle(&g);
        g.Ident = e.U32(0);
        const bool unicode = b.Version == 10;
        g.Nom = unicode ? e.Unicode(4, 32) : e.Ansi(4, 32);
        // The name ends at 4 + 1 + 32 = 37 in ANSI and at 4 + 2 + 64 = 70 in UTF-16.
        const int o = unicode ? 70 : 37;  // authorisation, then the 32 bytes of rights
        uint8_t autorisation = uint8_t(e.P[o]);
        g.Droits = e.Octets(o + 1, 32);
        if (mettreAJourDroits) g.Droits = DroitsEnOctets(MettreAuFormatCourant(OctetsEnDroits(g.Droits)));
        g.DroitsTarquo.clear();
        if (b.Version <= 6) {
            // Versions 1 to 6 hold no disconnection fields, so these values stand in for them.
            g.DeconnexionAuto = false;
            g.DelaiDeconnexion = 900;
            // Versions 1 and 2 number the levels differently: 0 and 1 become GA_Admin, 2 becomes
            // GA_Modif and anything else GA_Consult.
            if (b.Version <= 2)
                autorisation = autorisation <= 1 ? GA_Admin : autorisation == 2 ? GA_Modif : GA_Consult;
        } else if (b.Version == 7) {
            // Version 7 leaves a gap after the flag, with the delay at 72; later versions put it
            // right behind, at 71 or, in version 10, at 104.
            g.DeconnexionAuto = e.Booleen(70);
            g.DelaiDeconnexion = e.U32(72);
        } else {
            g.DeconnexionAuto = e.Booleen(o + 33);
            g.DelaiDeconnexion = e.U32(o + 34);
        }
        // The fallback depends on the version: a value above GA_Consult becomes GA_Modif up to
        // version 8, but GA_Consult from version 9 on, through the bound below.
        if (b.Version <= 8 && autorisation != GA_Admin && autorisation != GA_Modif &&
            autorisation != GA_Consult)
            autorisation = GA_Modif;
        // Anything beyond the known levels is not a level.
        g.Autorisations = autorisation <= GA_Consult ? TypeGenreAutorisation(autorisation) : GA_Consult;
        // A group without identifier or name is not inserted, so an assignment that names it finds
        // no row later and is dropped too.
        if (g.Ident == 0 || g.Nom.isEmpty()) continue;
        table->Inserer(&g);
    }
    FinBlocAncien(GetStream(), cFinBlocPair, FormatBaseUtilisateurs_RS_LectureGroupes);
}

void TNetFormatterBaseUtilisateursAncienne::LireAffectations() {
    TBaseXiUtilisateurs& base = BaseUtilisateursLue(BaseLiee());
    TXiAffectationUtilisateur* table = base.Affectations();
    // The record size is 16 whatever the version, so no version is refused here: four 32-bit
    // identifiers, for the assignment, the profile, the group and the user.
    const TBlocAncien b = LireBlocAncien(
        GetStream(), [](uint32_t) { return 16; }, FormatBaseUtilisateurs_RS_LectureAffectations,
        FormatBaseUtilisateurs_RS_LectureAffectations);
    table->SetDernierIdent(b.Compteur);
    for (int32_t i = 0; i < b.Nombre; ++i) {
        const TEnregistrementAncien e = b.Enregistrement(i);
        TypeAffectationUtilisateur a;
        table->InitialiserArticle(&a);
        a.Ident = e.U32(0);
        // The file links rows by identifier while the table links them by row number, so the other
        // three tables must be filled before this lookup.
        a.NumeroProfilServeur = base.ProfilsServeur()->NumeroParIdent(e.U32(4));
        a.NumeroGroupeUtilisateurs = base.Groupes()->NumeroParIdent(e.U32(8));
        a.NumeroUtilisateur = base.Utilisateurs()->NumeroParIdent(e.U32(12));
        // An assignment naming a row the file does not hold is dropped.
        if (a.NumeroProfilServeur && a.NumeroGroupeUtilisateurs && a.NumeroUtilisateur) table->Inserer(&a);
    }
    FinBlocAncien(GetStream(), cFinBlocImpair, FormatBaseUtilisateurs_RS_LectureAffectations);
}

}  // namespace orv
