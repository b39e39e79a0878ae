/*
 * Serves messaging profiles to remote callers from a JSON file, which is the single store: no list
 * is kept in memory between calls. A change reads the whole file, edits the list and writes it all
 * back, so an edit made to the file by other means is seen at the next call. Refusals are
 * exceptions thrown before the write, which leaves the file as it was.
 */
#include "peers/controller/ProfilsMessagerieEssai.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include "foundation/runtime/Format.h"

namespace orv::test {

namespace {

// The keys must match those DeJson reads. The SMTP login has its own key, "Identifiant SMTP",
// because "Identifiant" already holds the profile's identifier and a JSON object keeps one value
// per key.
QJsonObject EnJson(const TypeProfilMessagerie& p) {
    const TypeParametresSmtp& s = p.Parametres;
    return QJsonObject{{u"Identifiant"_qs, p.Identifiant},
                       {u"Nom"_qs, p.Nom},
                       {u"NomServeur"_qs, s.NomServeur},
                       {u"PortIpServeur"_qs, int(s.PortIpServeur)},
                       {u"AvecAuthentification"_qs, s.AvecAuthentification},
                       {u"Identifiant SMTP"_qs, s.Identifiant},
                       {u"MotDePasse"_qs, s.MotDePasse},
                       {u"TLSImplicite"_qs, s.TLSImplicite},
                       {u"IgnorerStartTls"_qs, s.IgnorerStartTls},
                       {u"TimeOut"_qs, qint64(s.TimeOut)}};
}

// Missing keys are accepted: texts come back empty, booleans false, the port 25 and the timeout
// 10000.
TypeProfilMessagerie DeJson(const QJsonObject& o) {
    TypeProfilMessagerie p;
    p.Identifiant = o.value(u"Identifiant"_qs).toString();
    p.Nom = o.value(u"Nom"_qs).toString();
    TypeParametresSmtp& s = p.Parametres;
    s.NomServeur = o.value(u"NomServeur"_qs).toString();
    s.PortIpServeur = uint16_t(o.value(u"PortIpServeur"_qs).toInt(25));
    s.AvecAuthentification = o.value(u"AvecAuthentification"_qs).toBool();
    s.Identifiant = o.value(u"Identifiant SMTP"_qs).toString();
    s.MotDePasse = o.value(u"MotDePasse"_qs).toString();
    s.TLSImplicite = o.value(u"TLSImplicite"_qs).toBool();
    s.IgnorerStartTls = o.value(u"IgnorerStartTls"_qs).toBool();
    // Read and written as a 64-bit integer, since a uint32_t such as 3000000000 does not fit an
    // int.
    s.TimeOut = uint32_t(o.value(u"TimeOut"_qs).toInteger(10000));
    return p;
}

class TServiceProfilsMessagerieEssai : public TServiceInvocable, public virtual IServiceProfilsMessagerie {
    ORV_INTERFACES(TServiceInvocable, IServiceProfilsMessagerie)
public:
    TServiceProfilsMessagerieEssai(TListeProxiesServicesInvocables* AListe, QString AFichier,
                                   QStringList* AAppels)
        : TServiceInvocable(AListe), FFichier(std::move(AFichier)), FAppels(AAppels) {}
    void DeclarerProxies() override {
        EnregistrerProxy(IServiceProfilsMessagerie::IID, NouveauProxyGenerique<IServiceProfilsMessagerie>(),
                         0x7FFFFFFF);
    }
    TArrayProfilMessagerie RecupererListe() override {
        Noter(u"RecupererListe"_qs);
        return LireFichierProfilsMessagerie(FFichier);
    }
    // The call is noted before the name is checked, so a refused duplicate still appears in the
    // list of calls. Names are compared exactly, case included.
    void AjouterProfil(const TypeProfilMessagerie& AProfil) override {
        Noter(u"AjouterProfil "_qs + AProfil.Nom);
        TArrayProfilMessagerie profils = LireFichierProfilsMessagerie(FFichier);
        for (const TypeProfilMessagerie& p : profils)
            if (p.Nom == AProfil.Nom) throw Exception(Format(u"Le profil %s existe déjà"_qs, {AProfil.Nom}));
        TypeProfilMessagerie p = AProfil;
        // The identifier is made here, and one supplied by the caller is replaced.
        p.Identifiant = QUuid::createUuid().toString(QUuid::WithBraces);
        profils << p;
        Ecrire(profils);
    }
    void ModifierProfil(const QString& AIdentifiant, const TypeProfilMessagerie& AProfil) override {
        Noter(u"ModifierProfil "_qs + AIdentifiant);
        TArrayProfilMessagerie profils = LireFichierProfilsMessagerie(FFichier);
        profils[Chercher(profils, AIdentifiant)] = AProfil;
        profils[Chercher(profils, AIdentifiant)].Identifiant = AIdentifiant;
        Ecrire(profils);
    }
    void SupprimerProfil(const QString& AIdentifiant) override {
        Noter(u"SupprimerProfil "_qs + AIdentifiant);
        TArrayProfilMessagerie profils = LireFichierProfilsMessagerie(FFichier);
        profils.removeAt(Chercher(profils, AIdentifiant));
        Ecrire(profils);
    }

private:
    // Throws rather than returning -1, so callers can use the result as an index directly.
    static qsizetype Chercher(const TArrayProfilMessagerie& AProfils, const QString& AIdentifiant) {
        for (qsizetype i = 0; i < AProfils.size(); ++i)
            if (AProfils[i].Identifiant == AIdentifiant) return i;
        throw Exception(Format(u"Profil de messagerie %s inconnu"_qs, {AIdentifiant}));
    }
    void Noter(const QString& AAppel) {
        if (FAppels) FAppels->append(AAppel);
    }
    // Truncating matters when the list shrinks: without it the end of the longer old text would
    // remain after the new array.
    void Ecrire(const TArrayProfilMessagerie& AProfils) {
        QJsonArray a;
        for (const TypeProfilMessagerie& p : AProfils) a.append(EnJson(p));
        QFile f(FFichier);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(QJsonDocument(a).toJson()) < 0)
            throw Exception(Format(u"Écriture impossible de %s"_qs, {FFichier}));
    }
    QString FFichier;
    QStringList* FAppels;
};

}  // namespace

// A file that cannot be opened, or does not hold a JSON array, gives an empty list; the first
// profile added then creates a missing file.
TArrayProfilMessagerie LireFichierProfilsMessagerie(const QString& AFichier) {
    TArrayProfilMessagerie r;
    QFile f(AFichier);
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array()) r << DeJson(v.toObject());
    return r;
}

void DeclarerServiceProfilsMessagerieEssai(TListeProxiesServicesInvocables* AListe, const QString& AFichier,
                                           QStringList* AAppels) {
    CreerServiceInvocable<TServiceProfilsMessagerieEssai>(AListe, AFichier, AAppels);
}

}  // namespace orv::test
