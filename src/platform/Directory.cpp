/*
 * Runs an LDAP session on one libldap handle held in TEtat. Connecter rebuilds the URL, sets the
 * handle's options, gets TLS where it can and binds. Rechercher then sends an asynchronous search,
 * and Suivante uses its message id to draw one entry per call until the end, a failure, the delay
 * or a stop. LireSchema reads the subschema entry over the same handle, fills the table of kinds
 * that TypeAttribut and Types answer from, and flattens class inheritance. Without a successful
 * Connecter, Rechercher and LireSchema fail with the server-down text.
 */
#include "platform/Directory.h"

// Must come before ldap.h: it hides the deprecated libldap calls, so that using one fails to
// compile.
#define LDAP_DEPRECATED 0
#include <ldap.h>
#include <ldap_schema.h>

#include <QUrl>
#include <set>

namespace orv::platform {

namespace {

QString TexteErreur(int ACode) {
    return QString::fromUtf8(ldap_err2string(ACode));
}

// libldap's own diagnostic, when the server or the TLS layer gave one.
QString TexteErreur(LDAP* ALdap, int ACode) {
    QString t = TexteErreur(ACode);
    char* diag = nullptr;
    // libldap hands over an allocated copy, freed below even when it is empty. With a null handle
    // the text is the code's alone.
    if (ALdap && ldap_get_option(ALdap, LDAP_OPT_DIAGNOSTIC_MESSAGE, &diag) == LDAP_OPT_SUCCESS && diag) {
        if (*diag) t += QStringLiteral(" (") + QString::fromUtf8(diag) + u')';
        ldap_memfree(diag);
    }
    return t;
}

// Owns one libldap message, so that each return, continue or end of scope frees it.
struct TLiberateurMessage {
    LDAPMessage* M = nullptr;
    ~TLiberateurMessage() {
        if (M) ldap_msgfree(M);
    }
};

// A schema description may carry no name: its OID then stands in, so that the result can still
// serve as a key.
QString PremierNom(char** ANoms, const char* AOid) {
    if (ANoms && ANoms[0]) return QString::fromUtf8(ANoms[0]);
    return QString::fromUtf8(AOid ? AOid : "");
}

}  // namespace

// The pointer leads into this entry's own map: it is lost once the entry is destroyed or filled
// again by Suivante.
const QList<QByteArray>* EntreeAnnuaire::Valeurs(const QString& ANom) const {
    const auto it = Attributs.find(ANom.toLower());
    return it == Attributs.end() ? nullptr : &it->second;
}

// The state the methods share. Ldap stays set after Connecter only when the bind succeeded; its
// failure paths leave it null.
struct Annuaire::TEtat {
    OptionsAnnuaire Options;
    LDAP* Ldap = nullptr;
    int IdRecherche = -1;  // message id of the search under way, -1 for none
    bool FinRecherche = false;
    std::map<QString, TypeValeurAnnuaire> Types;  // by lower-cased name

    // Unbinding also frees the handle, so the pointer is cleared at once: a second call, as from
    // the destructor after a failed Connecter, does nothing.
    void Fermer() {
        if (Ldap) ldap_unbind_ext_s(Ldap, nullptr, nullptr);
        Ldap = nullptr;
        IdRecherche = -1;
    }
    // Tells the server to stop sending a search nobody will read. It has to run before Fermer,
    // which frees the handle and forgets the id.
    void Abandonner() {
        if (Ldap && IdRecherche >= 0 && !FinRecherche) ldap_abandon_ext(Ldap, IdRecherche, nullptr, nullptr);
        IdRecherche = -1;
    }
    // Splits milliseconds into seconds and microseconds: 10500 gives 10 s and 500000 µs.
    timeval Delai() const {
        timeval t;
        t.tv_sec = Options.DelaiMs / 1000;
        t.tv_usec = (Options.DelaiMs % 1000) * 1000;
        return t;
    }
};

Annuaire::Annuaire(OptionsAnnuaire AOptions) : F(std::make_unique<TEtat>()) {
    F->Options = std::move(AOptions);
}

Annuaire::~Annuaire() {
    F->Abandonner();
    F->Fermer();
}

bool Annuaire::Connecte() const {
    return F->Ldap != nullptr;
}

bool Annuaire::Connecter(const QString& AUrl, const QString& ALogin, const QString& AMotDePasse,
                         bool AAnonyme, QString& AErreur) {
    F->Abandonner();
    F->Fermer();
    FArret = false;
    // libldap wants the scheme in lower case and no path: the root is the search's base.
    const QUrl url(AUrl.trimmed());
    const QString schema = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (schema != u"ldap" && schema != u"ldaps")) {
        AErreur = TexteErreur(LDAP_URL_ERR_BADURL);
        return false;
    }
    const bool ldaps = schema == u"ldaps";
    QString hote = url.host();
    // QUrl gives an IPv6 host without its brackets; they are put back, or its colons would be read
    // as the start of a port.
    if (hote.contains(u':')) hote = u'[' + hote + u']';
    // Without a port in the URL, url.port() is -1: nothing is added and libldap takes the scheme's
    // default.
    const QString uri = schema + QStringLiteral("://") + hote +
                        (url.port() > 0 ? QStringLiteral(":%1").arg(url.port()) : QString()) + u'/';

    LDAP* ldap = nullptr;
    // This only prepares the handle. The network is first used by StartTLS or the bind, so the
    // options below are set in time to apply to it.
    int rc = ldap_initialize(&ldap, uri.toUtf8().constData());
    if (rc != LDAP_SUCCESS) {
        AErreur = TexteErreur(rc);
        return false;
    }
    F->Ldap = ldap;
    const int version = LDAP_VERSION3;
    ldap_set_option(ldap, LDAP_OPT_PROTOCOL_VERSION, &version);
    // Keeps libldap from following referrals to other servers by itself; Suivante passes over the
    // references a search returns.
    ldap_set_option(ldap, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
    const timeval delai = F->Delai();
    ldap_set_option(ldap, LDAP_OPT_NETWORK_TIMEOUT, &delai);
    ldap_set_option(ldap, LDAP_OPT_TIMEOUT, &delai);
    // The certificate is checked, and its name against the URL's host, whatever ldap.conf says.
    const int exiger = LDAP_OPT_X_TLS_HARD;
    ldap_set_option(ldap, LDAP_OPT_X_TLS_REQUIRE_CERT, &exiger);
    if (!F->Options.FichierAC.isEmpty())
        ldap_set_option(ldap, LDAP_OPT_X_TLS_CACERTFILE, F->Options.FichierAC.toUtf8().constData());
    // The TLS options take effect on this handle only when a new context is built from them, so
    // this stays after the certificate settings. Zero asks for a client context.
    const int nouveau = 0;
    ldap_set_option(ldap, LDAP_OPT_X_TLS_NEWCTX, &nouveau);

    // With ldaps the TLS handshake happens when the connection opens, during the bind, so a
    // refused certificate shows up there as a bind failure.
    bool chiffre = ldaps;
    if (!ldaps) {
        rc = ldap_start_tls_s(ldap, nullptr, nullptr);
        chiffre = rc == LDAP_SUCCESS;
        // A named bind without AutoriserLiaisonEnClair stops here, before the password has been
        // sent. An anonymous one, or one with the option, goes on below.
        if (!chiffre && (!AAnonyme && !F->Options.AutoriserLiaisonEnClair)) {
            AErreur = TexteErreur(ldap, rc);
            F->Fermer();
            return false;
        }
        if (!chiffre) {
            // StartTLS failed midway leaves the handle unusable: start again in clear, which
            // only an anonymous bind or the explicit option reaches.
            ldap_unbind_ext_s(ldap, nullptr, nullptr);
            // Cleared before the second attempt, so that a failure there leaves no pointer to the
            // freed handle and Connecte answers false.
            F->Ldap = nullptr;
            rc = ldap_initialize(&ldap, uri.toUtf8().constData());
            if (rc != LDAP_SUCCESS) {
                AErreur = TexteErreur(rc);
                return false;
            }
            F->Ldap = ldap;
            // The new handle has none of the earlier settings. The TLS ones are not repeated
            // because this connection stays in clear.
            ldap_set_option(ldap, LDAP_OPT_PROTOCOL_VERSION, &version);
            ldap_set_option(ldap, LDAP_OPT_REFERRALS, LDAP_OPT_OFF);
            ldap_set_option(ldap, LDAP_OPT_NETWORK_TIMEOUT, &delai);
            ldap_set_option(ldap, LDAP_OPT_TIMEOUT, &delai);
        }
    }
    QByteArray dn, mdp;
    // An anonymous bind sends an empty name and an empty password, whatever ALogin and AMotDePasse
    // hold.
    if (!AAnonyme) {
        dn = ALogin.toUtf8();
        mdp = AMotDePasse.toUtf8();
    }
    // cred points into mdp without copying it, so mdp may be wiped only after the bind has
    // returned.
    berval cred{ber_len_t(mdp.size()), mdp.data()};
    rc = ldap_sasl_bind_s(ldap, AAnonyme ? "" : dn.constData(), LDAP_SASL_SIMPLE, &cred, nullptr, nullptr,
                          nullptr);
    // The password's copy is not left lying in memory longer than the bind.
    mdp.fill('\0');
    if (rc != LDAP_SUCCESS) {
        // The diagnostic lives in the handle: it has to be read before Fermer frees it.
        AErreur = TexteErreur(ldap, rc);
        F->Fermer();
        return false;
    }
    return true;
}

bool Annuaire::Rechercher(const QString& ABase, const QString& AFiltre, const QStringList& AAttributs,
                          int ALimite, QString& AErreur) {
    // Forgets the former search first, so that if this one cannot start, Suivante answers 0 rather
    // than reading old results.
    F->Abandonner();
    FArret = false;
    if (!F->Ldap) {
        AErreur = TexteErreur(LDAP_SERVER_DOWN);
        return false;
    }
    std::vector<QByteArray> noms;
    std::vector<char*> attributs;
    for (const QString& a : AAttributs) noms.push_back(a.toUtf8());
    // The pointers are taken in a second pass, once noms is complete. They lead into its byte
    // arrays, which must outlive the search call, and libldap needs the closing null to find the
    // list's end.
    for (QByteArray& n : noms) attributs.push_back(n.data());
    attributs.push_back(nullptr);
    const QByteArray base = ABase.toUtf8();
    const QByteArray filtre = AFiltre.toUtf8();
    int id = -1;
    // Returns once the request is sent, with its id; results are left to Suivante. A null filter
    // makes libldap use (objectClass=*), and a null attribute list asks for all user attributes.
    const int rc = ldap_search_ext(F->Ldap, base.constData(), LDAP_SCOPE_SUBTREE,
                                   filtre.isEmpty() ? nullptr : filtre.constData(),
                                   AAttributs.isEmpty() ? nullptr : attributs.data(), 0, nullptr, nullptr,
                                   nullptr, ALimite > 0 ? ALimite : 0, &id);
    if (rc != LDAP_SUCCESS) {
        AErreur = TexteErreur(F->Ldap, rc);
        return false;
    }
    F->IdRecherche = id;
    F->FinRecherche = false;
    return true;
}

int Annuaire::Suivante(EntreeAnnuaire& AEntree, QString& AErreur) {
    if (!F->Ldap || F->IdRecherche < 0) return 0;
    if (F->FinRecherche) return 0;
    // Waits in short slices so that a stop asked from elsewhere is seen soon.
    int attendu = 0;
    for (;;) {
        if (FArret) {
            F->Abandonner();
            AErreur = TexteErreur(LDAP_USER_CANCELLED);
            return -1;
        }
        // Declared inside the loop so that each message is freed before the next is awaited.
        TLiberateurMessage m;
        timeval tranche{0, 100000};
        const int type = ldap_result(F->Ldap, F->IdRecherche, LDAP_MSG_ONE, &tranche, &m.M);
        if (type == 0) {
            attendu += 100;
            if (attendu >= F->Options.DelaiMs) {
                F->Abandonner();
                AErreur = TexteErreur(LDAP_TIMEOUT);
                return -1;
            }
            continue;
        }
        if (type < 0) {
            // Stands when libldap cannot say which error it met.
            int code = LDAP_OTHER;
            ldap_get_option(F->Ldap, LDAP_OPT_RESULT_CODE, &code);
            AErreur = TexteErreur(F->Ldap, code);
            F->IdRecherche = -1;
            return -1;
        }
        if (type == LDAP_RES_SEARCH_ENTRY) {
            // Starts from an empty entry, so nothing of the previous one remains when the caller
            // reuses its object.
            AEntree = EntreeAnnuaire{};
            char* dn = ldap_get_dn(F->Ldap, m.M);
            if (dn) {
                AEntree.Dn = QString::fromUtf8(dn);
                ldap_memfree(dn);
            }
            BerElement* ber = nullptr;
            for (char* a = ldap_first_attribute(F->Ldap, m.M, &ber); a;
                 a = ldap_next_attribute(F->Ldap, m.M, ber)) {
                // The lower-cased key is what Valeurs looks up. The entry is made even when the
                // attribute comes without values, which gives an empty list rather than null.
                QList<QByteArray>& valeurs = AEntree.Attributs[QString::fromUtf8(a).toLower()];
                if (berval** v = ldap_get_values_len(F->Ldap, m.M, a)) {
                    // Values are copied by length, not as C strings, so binary ones keep their
                    // zero bytes.
                    for (berval** p = v; *p; ++p)
                        valeurs.append(QByteArray((*p)->bv_val, qsizetype((*p)->bv_len)));
                    ldap_value_free_len(v);
                }
                ldap_memfree(a);
            }
            // The 0 frees the cursor alone: its buffer belongs to the message, which m releases.
            if (ber) ber_free(ber, 0);
            return 1;
        }
        if (type == LDAP_RES_SEARCH_RESULT) {
            F->FinRecherche = true;
            int code = LDAP_SUCCESS;
            char* diag = nullptr;
            // The final 0 leaves the message to m; freeing it here as well would release it twice.
            ldap_parse_result(F->Ldap, m.M, &code, nullptr, &diag, nullptr, nullptr, 0);
            QString texte = diag && *diag ? QString::fromUtf8(diag) : QString();
            if (diag) ldap_memfree(diag);
            // The server has finished with this id: later calls answer 0 and Abandonner has
            // nothing to send.
            F->IdRecherche = -1;
            if (code == LDAP_SUCCESS || code == LDAP_SIZELIMIT_EXCEEDED) return 0;
            AErreur = TexteErreur(code) + (texte.isEmpty() ? QString() : QStringLiteral(" (") + texte + u')');
            return -1;
        }
        // References and intermediate answers carry no entry: wait for the next message.
    }
}

TypeValeurAnnuaire Annuaire::TypeDeSyntaxe(const QString& AOid) {
    // Built once, at the first call, then only read. The suffix "27", for instance, completes the
    // common prefix and gives Entier.
    static const std::map<QString, TypeValeurAnnuaire> t = [] {
        std::map<QString, TypeValeurAnnuaire> m;
        const auto p = [&](const char* suffixe, TypeValeurAnnuaire type) {
            m[QStringLiteral("1.3.6.1.4.1.1466.115.121.1.") + QString::fromLatin1(suffixe)] = type;
        };
        using T = TypeValeurAnnuaire;
        for (const char* s :
             {"11", "12", "15", "22", "26", "34", "36", "38", "39", "41", "44", "50", "52", "58"})
            p(s, T::Chaine);
        p("7", T::Booleen);
        p("27", T::Entier);
        for (const char* s : {"5", "8", "9", "10", "28", "40", "49"}) p(s, T::Octets);
        p("24", T::TempsGeneral);
        p("53", T::TempsGeneral);
        return m;
    }();
    // A syntax may carry a length bound: "…15{32768}".
    QString oid = AOid;
    if (const qsizetype accolade = oid.indexOf(u'{'); accolade >= 0) oid.truncate(accolade);
    // An empty OID, as left by an attribute whose syntax was not found, is not in the table and
    // gives Autre.
    const auto it = t.find(oid.trimmed());
    return it == t.end() ? TypeValeurAnnuaire::Autre : it->second;
}

bool Annuaire::LireSchema(std::vector<ClasseAnnuaire>& AClasses, QString& AErreur) {
    // Emptied before anything can fail. The kinds in F->Types are replaced only once the entry has
    // been read, so a failed read keeps the former ones.
    AClasses.clear();
    if (!F->Ldap) {
        AErreur = TexteErreur(LDAP_SERVER_DOWN);
        return false;
    }
    // The subschema entry the root DSE names (RFC 4512), else the usual one.
    QByteArray dnSchema = "cn=Subschema";
    {
        // Operational attributes are returned only when asked for by name. A failure in this block
        // is not reported: the usual DN simply stays.
        char attribut[] = "subschemaSubentry";
        char* attributs[] = {attribut, nullptr};
        TLiberateurMessage m;
        timeval delai = F->Delai();
        if (ldap_search_ext_s(F->Ldap, "", LDAP_SCOPE_BASE, "(objectClass=*)", attributs, 0, nullptr, nullptr,
                              &delai, 0, &m.M) == LDAP_SUCCESS) {
            if (LDAPMessage* e = ldap_first_entry(F->Ldap, m.M)) {
                if (berval** v = ldap_get_values_len(F->Ldap, e, attribut)) {
                    if (v[0]) dnSchema = QByteArray(v[0]->bv_val, qsizetype(v[0]->bv_len));
                    ldap_value_free_len(v);
                }
            }
        }
    }
    char aClasses[] = "objectClasses";
    char aTypes[] = "attributeTypes";
    char* attributs[] = {aClasses, aTypes, nullptr};
    TLiberateurMessage m;
    timeval delai = F->Delai();
    const int rc =
        ldap_search_ext_s(F->Ldap, dnSchema.constData(), LDAP_SCOPE_BASE, "(objectClass=subschema)",
                          attributs, 0, nullptr, nullptr, &delai, 0, &m.M);
    LDAPMessage* e = rc == LDAP_SUCCESS ? ldap_first_entry(F->Ldap, m.M) : nullptr;
    if (!e) {
        // A search may succeed and return no entry; its own code would then read as success, so
        // "no such object" is given instead.
        AErreur = TexteErreur(F->Ldap, rc == LDAP_SUCCESS ? LDAP_NO_SUCH_OBJECT : rc);
        return false;
    }

    // Attribute types: the syntax of each, by every name and OID, following SUP.
    struct TType {
        QString Syntaxe;
        // Lower-cased, since it serves as a key into types.
        QString Sup;
        QString Nom;  // the first name
    };
    // One description is stored under its OID and under each of its names, because SUP and the
    // class lists may use either.
    std::map<QString, TType> types;  // lower-cased name or OID
    if (berval** v = ldap_get_values_len(F->Ldap, e, aTypes)) {
        for (berval** p = v; *p; ++p) {
            // The copy adds the closing zero that libldap's parser relies on; a berval promises
            // none.
            const QByteArray texte((*p)->bv_val, qsizetype((*p)->bv_len));
            int code = 0;
            const char* fin = nullptr;
            LDAPAttributeType* at =
                ldap_str2attributetype(texte.constData(), &code, &fin, LDAP_SCHEMA_ALLOW_ALL);
            if (!at) continue;  // a description libldap cannot read offers no attribute
            TType t{QString::fromUtf8(at->at_syntax_oid ? at->at_syntax_oid : ""),
                    QString::fromUtf8(at->at_sup_oid ? at->at_sup_oid : "").toLower(),
                    PremierNom(at->at_names, at->at_oid)};
            types[QString::fromUtf8(at->at_oid).toLower()] = t;
            for (char** n = at->at_names; n && *n; ++n) types[QString::fromUtf8(*n).toLower()] = t;
            ldap_attributetype_free(at);
        }
        ldap_value_free_len(v);
    }
    F->Types.clear();
    for (const auto& [nom, t] : types) {
        QString syntaxe = t.Syntaxe;
        QString sup = t.Sup;
        // Climbs until a syntax is found: if cn has none and names name as SUP, one turn takes the
        // syntax of name. The limit of 16 turns ends a loop of types naming each other, which
        // leaves Autre.
        for (int garde = 0; syntaxe.isEmpty() && !sup.isEmpty() && garde < 16; ++garde) {
            const auto it = types.find(sup);
            if (it == types.end()) break;
            syntaxe = it->second.Syntaxe;
            sup = it->second.Sup;
        }
        F->Types[nom] = TypeDeSyntaxe(syntaxe);
    }
    // Brings an OID or a second name to the type's first name, so that an attribute spelt
    // differently by two classes is recognised as one. An unknown name is kept as written.
    const auto nomAttribut = [&](const char* AOid) {
        const auto it = types.find(QString::fromUtf8(AOid).toLower());
        return it == types.end() ? QString::fromUtf8(AOid) : it->second.Nom;
    };

    // Object classes, each with its superclasses' attributes.
    struct TClasse {
        QString Nom;
        QStringList Sup, Must, May;
    };
    std::map<QString, TClasse> classes;  // lower-cased name or OID
    // Keeps the server's order with one key per description, where the map is sorted and holds a
    // class under several keys.
    std::vector<QString> ordre;
    if (berval** v = ldap_get_values_len(F->Ldap, e, aClasses)) {
        for (berval** p = v; *p; ++p) {
            const QByteArray texte((*p)->bv_val, qsizetype((*p)->bv_len));
            int code = 0;
            const char* fin = nullptr;
            LDAPObjectClass* oc = ldap_str2objectclass(texte.constData(), &code, &fin, LDAP_SCHEMA_ALLOW_ALL);
            if (!oc) continue;
            TClasse c;
            c.Nom = PremierNom(oc->oc_names, oc->oc_oid);
            for (char** s = oc->oc_sup_oids; s && *s; ++s) c.Sup << QString::fromUtf8(*s).toLower();
            for (char** s = oc->oc_at_oids_must; s && *s; ++s) c.Must << nomAttribut(*s);
            for (char** s = oc->oc_at_oids_may; s && *s; ++s) c.May << nomAttribut(*s);
            ordre.push_back(c.Nom.toLower());
            classes[QString::fromUtf8(oc->oc_oid).toLower()] = c;
            for (char** n = oc->oc_names; n && *n; ++n) classes[QString::fromUtf8(*n).toLower()] = c;
            ldap_objectclass_free(oc);
        }
        ldap_value_free_len(v);
    }
    for (const QString& cle : ordre) {
        // The key is always present: Nom is the first name or, failing that, the OID, and both
        // were stored above.
        const TClasse& c = classes[cle];
        ClasseAnnuaire r;
        r.Nom = c.Nom;
        // Shared by the two passes below: an attribute one class requires and another in the chain
        // allows is listed once, as required, because the MUST pass runs first.
        std::set<QString> vus;
        // Stops a superclass reached by two paths, or a loop of classes, from being walked twice.
        std::set<QString> parcourues;
        // The class first, then its superclasses, so its own attributes lead.
        std::vector<QString> aVoir{cle};
        std::vector<const TClasse*> chaine;
        // Goes level by level: for C with superclasses A and B, where A has top, the chain is C,
        // A, B, top. A superclass the schema does not describe is skipped.
        while (!aVoir.empty()) {
            const QString k = aVoir.front();
            aVoir.erase(aVoir.begin());
            if (!parcourues.insert(k).second) continue;
            const auto it = classes.find(k);
            if (it == classes.end()) continue;
            chaine.push_back(&it->second);
            for (const QString& s : it->second.Sup) aVoir.push_back(s);
        }
        for (const TClasse* x : chaine)
            for (const QString& a : x->Must)
                if (vus.insert(a.toLower()).second) r.Obligatoires << a;
        for (const TClasse* x : chaine)
            for (const QString& a : x->May)
                if (vus.insert(a.toLower()).second) r.Facultatifs << a;
        AClasses.push_back(std::move(r));
    }
    return true;
}

TypeValeurAnnuaire Annuaire::TypeAttribut(const QString& ANom) const {
    const auto it = F->Types.find(ANom.toLower());
    return it == F->Types.end() ? TypeValeurAnnuaire::Autre : it->second;
}

// A reference to the live table: the next LireSchema or DefinirTypes changes what it shows, so a
// caller that keeps it longer needs a copy.
const Annuaire::TypesAttributs& Annuaire::Types() const {
    return F->Types;
}

// Replaces the whole table. The keys must already be lower-cased, as TypeAttribut looks them up in
// that form.
void Annuaire::DefinirTypes(TypesAttributs ATypes) {
    F->Types = std::move(ATypes);
}

}  // namespace orv::platform
